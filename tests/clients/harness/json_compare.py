"""Compares a sample with what a language's JSON library wrote back from the
generated types, as the Go round trip does: members whose value is null may
be absent, numbers compare as exact values (1e3 equals 1000, no digit of a
large integer may be lost), RFC 3339 date-times as instants (a library may
write the offset or the fraction otherwise: +00:00 for Z, seven digits for
nine), everything else must be equal."""
from __future__ import annotations

import json
import re
from datetime import datetime, timezone
from decimal import Decimal
from fractions import Fraction

DATE_TIME = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)")


def _number(text: str) -> tuple[str, Fraction]:
    return ("number", Fraction(Decimal(text)))


def plain(text: str) -> object:
    return normalise(json.loads(text, parse_float=_number, parse_int=_number, parse_constant=_number))


def instant(text: str) -> datetime | None:
    """The instant a date-time names, to the microsecond; None for any other
    text."""
    if not DATE_TIME.fullmatch(text):
        return None
    try:
        return datetime.fromisoformat(text).astimezone(timezone.utc)
    except ValueError:
        return None


def normalise(value: object) -> object:
    if isinstance(value, str) and (moment := instant(value)) is not None:
        return ("instant", moment)
    if isinstance(value, dict):
        return {key: normalise(member) for key, member in value.items() if member is not None}
    if isinstance(value, list):
        return [normalise(element) for element in value]
    return value


def show(value: object) -> str:
    def back(v: object) -> object:
        if isinstance(v, tuple) and v[0] == "instant":
            return v[1].isoformat()
        if isinstance(v, tuple):
            number = v[1]
            return int(number) if number.denominator == 1 else float(number)
        if isinstance(v, dict):
            return {k: back(m) for k, m in v.items()}
        if isinstance(v, list):
            return [back(e) for e in v]
        return v

    text = json.dumps(back(value), ensure_ascii=False)
    return text if len(text) <= 2000 else text[:2000] + "…"


def first_difference(want: object, got: object, where: str = "sample") -> str | None:
    """Where the two first differ, or None when they are equal."""
    if isinstance(want, dict) and isinstance(got, dict):
        for key in want.keys() | got.keys():
            if key not in got:
                return f"{where}.{key} is missing from the encoding"
            if key not in want:
                return f"{where}.{key} is in the encoding but not in the sample"
        for key in want:
            found = first_difference(want[key], got[key], f"{where}.{key}")
            if found:
                return found
        return None
    if isinstance(want, list) and isinstance(got, list):
        if len(want) != len(got):
            return f"{where} has {len(want)} elements in the sample, {len(got)} in the encoding"
        for index, (w, g) in enumerate(zip(want, got)):
            found = first_difference(w, g, f"{where}[{index}]")
            if found:
                return found
        return None
    if type(want) is type(got) and want == got:
        return None
    return f"{where} is {show(want)} in the sample, {show(got)} in the encoding"


def round_trip_problem(sample_text: str, encoded_text: str) -> str | None:
    found = first_difference(plain(sample_text), plain(encoded_text))
    return None if found is None else "the encoding differs from the sample: " + found
