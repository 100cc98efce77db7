#!/usr/bin/env python3
"""Shows that each language's check bites: every folder under faults/ holds
code for faults/sample.json (or a sample.json of its own) with one
deliberate mistake that only the real
toolchain (or, for C#, the check standing in for C# 8) can see, and its check
must reject it with the expected tool's message."""
from __future__ import annotations

import argparse
import shutil
import sys
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True

from harness import csharp_check
from harness.case import Case, load_sample
from harness.languages import EXTENSIONS, checks, language_of
from harness.report import Report
from harness.toolchain import CLIENTS_DIR, ToolMissing

FAULTS = CLIENTS_DIR / "faults"

# folder -> (language, text its check's rejection must contain)
EXPECTED = {
    "typescript": ("typescript", "Type 'number' is not assignable to type 'string'"),
    # The optional mark alone admits a missing member, not a null one.
    "typescript_null": ("typescript", "Type 'null' is not assignable to type 'string | undefined'"),
    "go_roundtrip": ("go", "the encoding differs from the sample"),
    "go_vet": ("go", "not compatible with reflect.StructTag.Get"),
    "python": ("python", "sample.note is null"),
    # A value of a kind that none of a union's alternatives has.
    "python_union": ("python", "sample.id fits none of the alternatives"),
    # An enum that lacks a value of the sample.
    "python_enum": ("python", "sample.tags[0] is \"a\", not one of"),
    # A date-time without its offset is no instant.
    "python_date": ("python", "read as a datetime without its offset"),
    # Date-times compare as instants, not ignored: this one comes back half a
    # second early.
    "go_date_instant": ("go", "the encoding differs from the sample"),
    "kotlin": ("kotlin", "kotlinc: "),
    # A root map is an alias, read through to the sample's entries.
    "kotlin_root_map": ("kotlin", "kotlinc: "),
    # Compiles, but the JVM refuses its copy method of 256 parameter slots.
    "kotlin_load": ("kotlin", "Too many arguments in method signature"),
}
# C# is checked by dotnet where the machine has it, else by tree-sitter and mcs.
EXPECTED_CSHARP = {
    "dotnet": {
        "csharp_syntax": ("csharp", "error CS8180"),
        "csharp_types": ("csharp", "could not be converted to System.Int64"),
        "csharp_nullable": ("csharp", "System.Text.Json: "),
        # Reads the sample but writes the id back as a string.
        "csharp_roundtrip": ("csharp", "the encoding differs from the sample: sample.id is 7"),
        # An enum that reads its value but writes another.
        "csharp_enum_roundtrip": ("csharp", "the encoding differs from the sample: sample.tags[0] is "),
        # A null given to a reference type that is not nullable.
        "csharp_null_literal": ("csharp", "error CS8625"),
        # The strict build of --csharp-required code: one property lacks
        # `required`, and that warning is an error there.
        "csharp_required_missing": ("csharp_required", "error CS8618"),
        # A member the sample lacks is marked required.
        "csharp_required_absent": ("csharp_required", "missing required properties including: 'site'"),
    },
    "mcs": {
        "csharp_syntax": ("csharp", "tree-sitter: "),
        "csharp_types": ("csharp", "mcs: "),
        "csharp_nullable": ("csharp", "sample.note is null, but its type is not nullable"),
    },
}


# Faults that one run of their language's check can reject side by side (the
# code of each builds, so one does not hide another); dotnet is slow to start.
SHARED_RUNS = [{"csharp_types", "csharp_nullable", "csharp_roundtrip", "csharp_enum_roundtrip"}]


def batches(expected: dict) -> list[list[str]]:
    """The faults in runs of their check: those of a shared run together,
    every other alone."""
    runs = []
    for folder in expected:
        shared = next((run for run in SHARED_RUNS if folder in run), None)
        if shared is None:
            runs.append([folder])
        elif folder == min(shared & expected.keys()):
            runs.append(sorted(shared & expected.keys()))
    return runs


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--work", required=True, type=Path, help="a scratch folder, emptied first")
    args = parser.parse_args()
    work = args.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    passed = failed = 0
    language_checks = checks(go_cache=work.parent / "go-cache")
    expected_rejections = EXPECTED | EXPECTED_CSHARP[csharp_check.backend()]
    for batch in batches(expected_rejections):
        language = expected_rejections[batch[0]][0]
        cases = []
        for folder in batch:
            sample_path = FAULTS / folder / "sample.json"
            if not sample_path.exists():
                sample_path = FAULTS / "sample.json"
            cases.append(Case(name=folder, sample=load_sample(sample_path), sample_path=sample_path,
                              source=FAULTS / folder / f"Root{EXTENSIONS[language_of(language)]}", root_type="Root",
                              root_is_array=False))
        report = Report(cases)
        scratch = work / batch[0]
        scratch.mkdir(parents=True)
        try:
            language_checks[language](cases, scratch, report)
        except ToolMissing as missing:
            report.fail_all(str(missing))
        for folder in batch:
            expected = expected_rejections[folder][1]
            messages = "\n".join(report.general + report.problems[folder])
            if expected in messages:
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
