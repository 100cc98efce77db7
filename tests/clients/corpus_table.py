#!/usr/bin/env python3
"""Prints, for each corpus document, what tarnwick-cli makes of it as is, with
--smart, with each of --dates and --unknown and with all options: the number
of classes, the number of positions typed `any` or `unknown` (in the
TypeScript output, an open map's unknown values apart), the number of
date-typed positions (in the C# output) and the size of the code (all five
languages together), as Markdown tables."""
from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True

from harness.generate import SMART_FLAG
from harness.toolchain import CLIENTS_DIR, run

ANY = re.compile(r"\bany\b|\bunknown\b(?!>)")
DATES = re.compile(r"\b(?:DateTimeOffset|DateOnly)\b")

# Column title -> the flags of its run.
RUNS = {"plain": (), "--smart": (SMART_FLAG,), "--dates": ("--dates",), "--unknown": ("--unknown",),
        "all": (SMART_FLAG, "--dates")}


def measure(cli: Path, document: Path, flags: tuple[str, ...]) -> tuple[int, int, int, int] | str:
    result = run([cli, "generate", "--lang", "all", "--json", *flags, document], timeout=120)
    try:
        answer = json.loads(result.stdout)
    except json.JSONDecodeError:
        return f"exit {result.returncode}: {result.stdout.strip()[:80]}"
    if not answer.get("success"):
        return answer.get("error", "failed")
    files = {f["language"]: f for f in answer["files"]}
    typescript = files["typescript"]
    return (typescript["modelCount"], len(ANY.findall(typescript["code"])), len(DATES.findall(files["csharp"]["code"])),
            sum(len(f["code"].encode("utf-8")) for f in files.values()))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--corpus", type=Path, default=CLIENTS_DIR / "corpus")
    args = parser.parse_args()
    documents = sorted(args.corpus.glob("*.json"))
    results = {document: {title: measure(args.cli, document, flags) for title, flags in RUNS.items()}
               for document in documents}
    # One table per measure, a column per run; a run that failed shows why
    # (a tarnwick-cli without the flag among them).
    for index, what in enumerate(["classes", "any positions", "date positions", "code bytes"]):
        print(f"\n{what}\n")
        print("| document | size | " + " | ".join(RUNS) + " |")
        print("|---|---:|" + "---:|" * len(RUNS))
        for document in documents:
            cells = [str(r[index]) if isinstance(r, tuple) else "n/a" for r in results[document].values()]
            print(f"| {document.stem} | {document.stat().st_size} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
