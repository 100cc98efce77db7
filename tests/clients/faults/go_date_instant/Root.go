package models

import (
	"encoding/json"
	"time"
)

// Writes the date-time back a half second early: another instant, however
// it is spelled.
type Stamp struct{ time.Time }

func (s Stamp) MarshalJSON() ([]byte, error) { return json.Marshal(s.Time.Truncate(time.Second)) }

type Root struct {
	At Stamp `json:"at"`
}
