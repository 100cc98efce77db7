#!/usr/bin/env python3
"""Prints, for each corpus document, what tarnwick-cli makes of it as is, with
--smart and with each further option: the number of classes, the number of
positions typed `any` or `unknown` (in the TypeScript output, an open map's
unknown values apart) and the size of the code (all five languages
together), as a Markdown table. With --enums, classes count the enums too,
and "enums" how many of them there are; with --unions, "unions" counts the
union positions (each a JsonElement in the C# output); with --dates, "dates"
the date-typed positions (in the C# output)."""
from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True

from harness.generate import OPTION_FLAGS, SMART_FLAG
from harness.toolchain import CLIENTS_DIR, run

ANY = re.compile(r"\bany\b|\bunknown\b(?!>)")
DATES = re.compile(r"\b(?:DateTimeOffset|DateOnly)\b")
ENUM = re.compile(r"^export type \w+ = .*\(string & \{\}\);$", re.MULTILINE)
# A member line of the C# output whose type holds a union, or a root map of
# union values.
UNION = re.compile(r"^(?:    public [^{\n]*|public class \w+ : [^{\n]*)\bJsonElement\b", re.MULTILINE)


def measure(cli: Path, document: Path, flags: tuple[str, ...]) -> tuple[int, int, int, int, int, int] | str:
    """(classes, any positions, code size, enums, union positions, date positions)"""
    result = run([cli, "generate", "--lang", "all", "--json", *flags, document], timeout=120)
    try:
        answer = json.loads(result.stdout)
    except json.JSONDecodeError:
        return f"exit {result.returncode}: {result.stdout.strip()[:80]}"
    if not answer.get("success"):
        return answer.get("error", "failed")
    files = {f["language"]: f for f in answer["files"]}
    typescript = files["typescript"]
    return (typescript["modelCount"], len(ANY.findall(typescript["code"])),
            sum(len(f["code"].encode("utf-8")) for f in files.values()), len(ENUM.findall(typescript["code"])),
            len(UNION.findall(files["csharp"]["code"])), len(DATES.findall(files["csharp"]["code"])))


# The columns beyond classes, any and code: (name, index in measure's answer,
# the flag whose run shows it).
EXTRA_COLUMNS = [("enums", 3, "--enums"), ("unions", 4, "--unions"), ("dates", 5, "--dates")]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--corpus", type=Path, default=CLIENTS_DIR / "corpus")
    args = parser.parse_args()
    variants = [("", ()), (" --smart", (SMART_FLAG,))] + [(f" {flag}", (flag,)) for flag in OPTION_FLAGS]
    extras = [(f"{name} {flag}", index, [flags for _, flags in variants].index((flag,)))
              for name, index, flag in EXTRA_COLUMNS if flag in OPTION_FLAGS]
    header = ["document", "size"]
    for column in ("classes", "any", "code"):
        header += [column + suffix for suffix, _ in variants]
    header += [name for name, _, _ in extras]
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * (len(header) - 1))
    totals = [0] * len(variants)
    for document in sorted(args.corpus.glob("*.json")):
        measured = [measure(args.cli, document, flags) for _, flags in variants]
        cells = []
        for index in range(3):
            cells += [str(m[index]) if isinstance(m, tuple) else "failed" for m in measured]
        for _, index, run_index in extras:
            m = measured[run_index]
            cells.append(str(m[index]) if isinstance(m, tuple) else "failed")
        for run_index, m in enumerate(measured):
            if isinstance(m, tuple):
                totals[run_index] += m[0]
        print(f"| {document.stem} | {document.stat().st_size} | " + " | ".join(cells) + " |")
    print("| all classes | | " + " | ".join(str(t) for t in totals) + " |" + " |" * (len(header) - 2 - len(totals)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
