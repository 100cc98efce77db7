#!/usr/bin/env python3
"""Generates one language's code for every sample with tarnwick-cli and checks
it with that language's real toolchain. Exits non-zero on any failure, a
missing toolchain included."""
from __future__ import annotations

import argparse
import shutil
import sys
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True

from harness.generate import GenerationFailed, generate_cases
from harness.languages import EXTENSIONS, checks
from harness.report import Report
from harness.toolchain import CLIENTS_DIR, ToolMissing


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lang", required=True, choices=sorted(EXTENSIONS))
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--work", required=True, type=Path, help="a scratch folder, emptied first")
    parser.add_argument("--samples", type=Path, default=CLIENTS_DIR / "samples")
    args = parser.parse_args()

    work = args.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    check = checks(go_cache=work.parent / "go-cache")[args.lang]
    try:
        cases = generate_cases(args.cli.resolve(), args.samples.resolve(), work / "generated", args.lang)
        report = Report(cases)
        (work / "check").mkdir()
        check(cases, work / "check", report)
    except (GenerationFailed, ToolMissing) as problem:
        print(f"FAIL {args.lang}: {problem}")
        return 1
    report.print(args.lang)
    return 1 if report.failed() else 0


if __name__ == "__main__":
    sys.exit(main())
