#!/usr/bin/env python3
"""Prints, for each corpus document, what tarnwick-cli makes of it as is, with
--smart and with each further option: the number of classes, the number of
positions typed `any` (in the TypeScript output) and the size of the code
(all five languages together), as a Markdown table. With --enums, classes
count the enums too, and "enums" how many of them there are."""
from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True

from harness.generate import OPTION_FLAGS, SMART_FLAG
from harness.toolchain import CLIENTS_DIR, run

ANY = re.compile(r"\bany\b")
ENUM = re.compile(r"^export type \w+ = .*\(string & \{\}\);$", re.MULTILINE)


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
    return (typescript["modelCount"], len(ANY.findall(typescript["code"])),
            sum(len(f["code"].encode("utf-8")) for f in files.values()), len(ENUM.findall(typescript["code"])))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True, type=Path, help="the built tarnwick-cli")
    parser.add_argument("--corpus", type=Path, default=CLIENTS_DIR / "corpus")
    args = parser.parse_args()
    # (column suffix, flags, whether the enum count is shown)
    variants = [("", (), False), (" --smart", (SMART_FLAG,), False)]
    variants += [(f" {flag}", (flag,), flag == "--enums") for flag in OPTION_FLAGS]
    header = ["document", "size"]
    for column in ("classes", "any", "code"):
        header += [column + suffix for suffix, _, _ in variants]
    header += ["enums" + suffix for suffix, _, shown in variants if shown]
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * (len(header) - 1))
    for document in sorted(args.corpus.glob("*.json")):
        measured = [measure(args.cli, document, flags) for _, flags, _ in variants]
        cells = []
        for index in range(3):
            cells += [str(m[index]) if isinstance(m, tuple) else "failed" for m in measured]
        cells += [str(m[3]) if isinstance(m, tuple) else "failed"
                  for m, (_, _, shown) in zip(measured, variants) if shown]
        print(f"| {document.stem} | {document.stat().st_size} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
