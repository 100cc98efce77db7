#!/usr/bin/env python3
"""Generates one language's code for every sample with tarnwick-cli and checks
it with that language's real toolchain: the hand-written samples, and the
corpus of realistic documents twice, as is and with --smart; then every
document with --dates, with --unknown and with all options, where that
changes the code (each skipped, with a message, where tarnwick-cli has no
such flag). All of them go to one run of each toolchain. A variant check
(such as csharp_required) generates every sample with its flags as well.
Exits non-zero on any failure, a missing toolchain included."""
from __future__ import annotations

import argparse
import shutil
import sys
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True

from harness.generate import (ALL_SUFFIX, OPTION_FLAGS, SMART_FLAG, SMART_SUFFIX, GenerationFailed, generate_cases,
                              supports_flag)
from harness.languages import EXTENSIONS, NAMESPACES, VARIANTS, checks, language_of
from harness.report import Report
from harness.toolchain import CLIENTS_DIR, ToolMissing


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lang", required=True, choices=sorted([*EXTENSIONS, *VARIANTS]),
                        help="a language, or a variant check of one")
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--work", required=True, type=Path, help="a scratch folder, emptied first")
    parser.add_argument("--samples", type=Path, default=CLIENTS_DIR / "samples")
    parser.add_argument("--corpus", type=Path, default=CLIENTS_DIR / "corpus",
                        help="documents that are checked with --smart as well")
    args = parser.parse_args()

    work = args.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    check = checks(go_cache=work.parent / "go-cache")[args.lang]
    language = language_of(args.lang)
    flags = VARIANTS[args.lang][1] if args.lang in VARIANTS else ()
    namespace = NAMESPACES.get(args.lang)
    try:
        cli = args.cli.resolve()
        generated = work / "generated"
        folders = (args.samples.resolve(), args.corpus.resolve())
        plain = [case for folder in folders
                 for case in generate_cases(cli, folder, generated, language, flags, namespace=namespace)]
        cases = list(plain)
        smart = []
        if supports_flag(cli, SMART_FLAG, work / "probe"):
            smart = generate_cases(cli, args.corpus.resolve(), generated, language, (*flags, SMART_FLAG),
                                   SMART_SUFFIX, namespace)
            cases += smart
        else:
            print(f"SKIP {args.lang}: the corpus with {SMART_FLAG}: tarnwick-cli has no such flag")
        # Each further option over every sample, and all of them at once; a
        # sample whose code the option leaves as it was is compiled once.
        by_sample = {case.sample_path.stem: case for case in plain}
        options = [flag for flag in OPTION_FLAGS if supports_flag(cli, flag, work / "probe")]
        for flag in options:
            for folder in folders:
                cases += generate_cases(cli, folder, generated, language, (*flags, flag), OPTION_FLAGS[flag],
                                        namespace, unless_same_as=by_sample)
        if options and smart:
            by_sample.update({case.sample_path.stem: case for case in smart})
            for folder in folders:
                cases += generate_cases(cli, folder, generated, language, (*flags, SMART_FLAG, *options),
                                        ALL_SUFFIX, namespace, unless_same_as=by_sample)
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
