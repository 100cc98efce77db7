#!/usr/bin/env python3
"""Prints, for each corpus document, what tarnwick-cli makes of it as is and
with --smart: the number of classes, the number of positions typed `any` (in
the TypeScript output) and the size of the code (all five languages
together), and with --unions the classes, the `any` positions and the union
positions (each a JsonElement in the C# output), as a Markdown table."""
from __future__ import annotations

import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True

from harness.generate import SMART_FLAG, UNIONS_FLAG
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
    print("| document | size | classes | classes --smart | any | any --smart | code | code --smart "
          "| classes --unions | any --unions | unions --unions |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for document in sorted(args.corpus.glob("*.json")):
        plain = measure(args.cli, document, ())
        smart = measure(args.cli, document, (SMART_FLAG,))
        cells = []
        for index in range(3):
            cells.append(str(plain[index]) if isinstance(plain, tuple) else "failed")
            cells.append(str(smart[index]) if isinstance(smart, tuple) else "n/a")
        unions = measure(args.cli, document, (UNIONS_FLAG,))
        for index in (0, 1, 3):
            cells.append(str(unions[index]) if isinstance(unions, tuple) else "n/a")
        print(f"| {document.stem} | {document.stat().st_size} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
