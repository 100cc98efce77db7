// Decodes each sample into the type generated for it and encodes it again.
// The types must take every member of their own sample (unknown members are
// refused) and give all of it back; null members may come back absent, since
// nullable members are left out when empty, and a date-time may come back
// written otherwise (time.Time writes +00:00 as Z and drops a fraction's
// trailing zeros), so date-times compare as instants.
package main

import (
	"bytes"
	"encoding/json"
	"fmt"
	"math/big"
	"os"
	"reflect"
	"strconv"
	"strings"
	"time"
)

type check struct {
	name   string
	sample string
	run    func(sample []byte) error
}

func roundTrip[T any](sample []byte) error {
	decoder := json.NewDecoder(bytes.NewReader(sample))
	decoder.DisallowUnknownFields()
	var value T
	if err := decoder.Decode(&value); err != nil {
		return fmt.Errorf("decoding the sample: %v", err)
	}
	encoded, err := json.Marshal(value)
	if err != nil {
		return fmt.Errorf("encoding the value: %v", err)
	}
	want, err := plainJSON(sample)
	if err != nil {
		return fmt.Errorf("reading the sample: %v", err)
	}
	got, err := plainJSON(encoded)
	if err != nil {
		return fmt.Errorf("reading the encoding: %v", err)
	}
	if !reflect.DeepEqual(want, got) {
		return fmt.Errorf("the encoding differs from the sample\n  sample:   %s\n  encoding: %s", show(want), show(got))
	}
	return nil
}

// plainJSON reads JSON into plain values without its null members, with
// numbers as exact rationals so that 1e3 equals 1000 and no digit of a large
// integer is lost to float64.
func plainJSON(text []byte) (interface{}, error) {
	decoder := json.NewDecoder(bytes.NewReader(text))
	decoder.UseNumber()
	var value interface{}
	if err := decoder.Decode(&value); err != nil {
		return nil, err
	}
	return normalise(value)
}

func normalise(value interface{}) (interface{}, error) {
	switch v := value.(type) {
	case map[string]interface{}:
		out := map[string]interface{}{}
		for key, member := range v {
			if member == nil {
				continue
			}
			n, err := normalise(member)
			if err != nil {
				return nil, err
			}
			out[key] = n
		}
		return out, nil
	case []interface{}:
		out := make([]interface{}, len(v))
		for i, element := range v {
			n, err := normalise(element)
			if err != nil {
				return nil, err
			}
			out[i] = n
		}
		return out, nil
	case json.Number:
		exact, ok := new(big.Rat).SetString(v.String())
		if !ok {
			return nil, fmt.Errorf("unreadable number %s", v)
		}
		return exactNumber(exact.RatString()), nil
	case string:
		if moment, err := time.Parse(time.RFC3339Nano, v); err == nil {
			return instant(moment.UTC().Format(time.RFC3339Nano)), nil
		}
		return v, nil
	default:
		return v, nil
	}
}

// instant keeps a date-time apart from strings when values are compared.
type instant string

// exactNumber keeps numbers apart from strings when values are compared.
type exactNumber string

// MarshalJSON shows the number as JSON again when a difference is printed.
func (n exactNumber) MarshalJSON() ([]byte, error) {
	exact, _ := new(big.Rat).SetString(string(n))
	if exact.IsInt() {
		return []byte(exact.Num().String()), nil
	}
	approximate, _ := exact.Float64()
	return []byte(strconv.FormatFloat(approximate, 'g', -1, 64)), nil
}

func show(value interface{}) string {
	text, err := json.Marshal(value)
	if err != nil {
		return fmt.Sprint(value)
	}
	return string(text)
}

func main() {
	failed := false
	for _, c := range checks {
		sample, err := os.ReadFile(c.sample)
		if err == nil {
			err = c.run(sample)
		}
		if err != nil {
			failed = true
			fmt.Printf("FAIL %s: %s\n", c.name, strings.ReplaceAll(err.Error(), "\n", "\n  "))
		}
	}
	if failed {
		os.Exit(1)
	}
}
