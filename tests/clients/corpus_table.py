#!/usr/bin/env python3
"""Prints, for each corpus document, what tarnwick-cli makes of it as is, with
each option of OPTION_PASSES and with --smart: the number of classes, the
number of positions typed `any` (in the TypeScript output) and the size of
the code (all five languages together) and the number of union positions
(each a JsonElement in the C# output), as a Markdown table, and the totals
of classes."""
from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True

from harness.generate import OPTION_PASSES, SMART_FLAG
from harness.toolchain import CLIENTS_DIR, run

ANY = re.compile(r"\bany\b")
# A member line of the C# output whose type holds a union, or a root map of
# union values.
UNION = re.compile(r"^(?:    public [^{\n]*|public class \w+ : [^{\n]*)\bJsonElement\b", re.MULTILINE)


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
    unions = len(UNION.findall(files["csharp"]["code"]))
    return (typescript["modelCount"], len(ANY.findall(typescript["code"])),
            sum(len(f["code"].encode("utf-8")) for f in files.values()), unions)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--corpus", type=Path, default=CLIENTS_DIR / "corpus")
    args = parser.parse_args()
    runs = [((), ""), *((option, " " + " ".join(option)) for option, _ in OPTION_PASSES), ((SMART_FLAG,), " " + SMART_FLAG)]
    heads = [f"{what}{label}" for what in ("classes", "any", "code", "unions") for _, label in runs]
    print("| document | size | " + " | ".join(heads) + " |")
    print("|---|---:|" + "---:|" * len(heads))
    totals = [0] * len(runs)
    for document in sorted(args.corpus.glob("*.json")):
        measured = [measure(args.cli, document, flags) for flags, _ in runs]
        cells = []
        for index in range(4):
            for run_index, m in enumerate(measured):
                cells.append(str(m[index]) if isinstance(m, tuple) else "failed")
                if index == 0 and isinstance(m, tuple):
                    totals[run_index] += m[0]
        print(f"| {document.stem} | {document.stat().st_size} | " + " | ".join(cells) + " |")
    print("| all classes | | " + " | ".join(str(t) for t in totals) + " |" + " |" * (len(heads) - len(runs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
