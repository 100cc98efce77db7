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
