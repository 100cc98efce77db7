#!/usr/bin/env python3
"""Shows that each language's check bites: every folder under faults/ holds
code for faults/sample.json with one deliberate mistake that only the real
toolchain (or, for C#, the check standing in for C# 8) can see, and its check
must reject it with the expected tool's message."""
from __future__ import annotations

import argparse
import shutil
import sys
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True

from harness.case import Case, load_sample
from harness.languages import EXTENSIONS, checks
from harness.report import Report
from harness.toolchain import CLIENTS_DIR, ToolMissing

FAULTS = CLIENTS_DIR / "faults"

# folder -> (language, text its check's rejection must contain)
EXPECTED = {
    "typescript": ("typescript", "Type 'number' is not assignable to type 'string'"),
    "go_roundtrip": ("go", "the encoding differs from the sample"),
    "go_vet": ("go", "not compatible with reflect.StructTag.Get"),
    "python": ("python", "sample.note is null"),
    "kotlin": ("kotlin", "kotlinc: "),
    "csharp_syntax": ("csharp", "tree-sitter: "),
    "csharp_types": ("csharp", "mcs: "),
}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--work", required=True, type=Path, help="a scratch folder, emptied first")
    args = parser.parse_args()
    work = args.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    sample_path = FAULTS / "sample.json"
    sample = load_sample(sample_path)
    passed = failed = 0
    language_checks = checks(go_cache=work.parent / "go-cache")
    for folder, (language, expected) in EXPECTED.items():
        case = Case(name=folder, sample=sample, sample_path=sample_path,
                    source=FAULTS / folder / f"Root{EXTENSIONS[language]}", root_type="Root", root_is_array=False)
        report = Report([case])
        scratch = work / folder
        scratch.mkdir(parents=True)
        try:
            language_checks[language]([case], scratch, report)
        except ToolMissing as missing:
            report.fail_all(str(missing))
        messages = "\n".join(report.general + report.problems[folder])
        if report.failed() and expected in messages:
            passed += 1
            first = next(line for line in messages.split("\n") if expected in line)
            print(f"ok   {folder}: rejected: {first.strip()}")
        else:
            failed += 1
            print(f"FAIL {folder}: expected a rejection mentioning {expected!r}, got:\n    "
                  + (messages or "no failure").replace("\n", "\n    "))
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
