"""One sample and the code generated from it for the language under check."""
from __future__ import annotations

import json
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Case:
    name: str  # the sample's file name without .json
    sample: object  # the sample as parsed JSON
    sample_path: Path
    source: Path  # the generated file
    root_type: str  # the root's own type, or the element type of a root array
    root_is_array: bool


def load_sample(path: Path) -> object:
    def refuse(constant: str) -> object:
        raise ValueError(f"{path}: {constant} is not JSON")

    return json.loads(path.read_text(encoding="utf-8"), parse_constant=refuse)


def without_null_members(value: object) -> object:
    """Drops object members whose value is null, at every depth.

    A nullable member is declared optional in some languages, which accepts an
    absent member but not an explicit null; nulls inside arrays stay, since
    they say something about the element type."""
    if isinstance(value, dict):
        return {k: without_null_members(v) for k, v in value.items() if v is not None}
    if isinstance(value, list):
        return [without_null_members(v) for v in value]
    return value
