#!/usr/bin/env python3
"""Writes src/unicode/tables.cpp from the Unicode Character Database.

Reads UnicodeData.txt, PropList.txt and ReadMe.txt of Unicode 15.0.0 (Debian
package unicode-data, /usr/share/unicode) and refuses any other version, so
the program's character classes stay the same on every machine.

Usage: tools/gen_unicode_tables.py [--data-dir DIR] [--output FILE]
"""

import argparse
import os
import re
import sys

VERSION = "15.0.0"

# A character added in 15.0 and one added in 15.1: UnicodeData.txt itself
# carries no version, so its content is checked against both.
ADDED_IN_15_0 = 0x1E030  # MODIFIER LETTER CYRILLIC SMALL A
ADDED_IN_15_1 = 0x2FFC   # IDEOGRAPHIC DESCRIPTION CHARACTER SURROUND FROM RIGHT

REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class DataError(Exception):
    pass


def read_lines(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()
    except OSError as e:
        raise DataError(f"cannot read {path}: {e.strerror}")


def check_readme_version(data_dir):
    text = "\n".join(read_lines(os.path.join(data_dir, "ReadMe.txt")))
    found = re.search(r"for Version (\d+\.\d+\.\d+) of the Unicode Standard", text)
    if not found:
        raise DataError("ReadMe.txt names no Unicode version")
    if found.group(1) != VERSION:
        raise DataError(f"the data is Unicode {found.group(1)}, not {VERSION}")


def parse_unicode_data(data_dir):
    """Returns ({code point: general category}, {code point: simple lowercase})."""
    categories = {}
    lowercase = {}
    range_start = None
    for number, line in enumerate(read_lines(os.path.join(data_dir, "UnicodeData.txt")), 1):
        if not line.strip():
            continue
        fields = line.split(";")
        if len(fields) != 15:
            raise DataError(f"UnicodeData.txt line {number}: expected 15 fields")
        cp = int(fields[0], 16)
        name, category = fields[1], fields[2]
        # Large blocks (CJK ideographs, Hangul syllables, private use) stand as
        # a First/Last pair whose properties cover every code point between.
        if name.endswith(", First>"):
            range_start = cp
            continue
        if name.endswith(", Last>"):
            if range_start is None:
                raise DataError(f"UnicodeData.txt line {number}: Last without First")
            for c in range(range_start, cp + 1):
                categories[c] = category
            range_start = None
            continue
        categories[cp] = category
        if fields[13]:
            lowercase[cp] = int(fields[13], 16)
    if range_start is not None:
        raise DataError("UnicodeData.txt ends inside a First/Last range")
    if ADDED_IN_15_0 not in categories or ADDED_IN_15_1 in categories:
        raise DataError(f"UnicodeData.txt is not the {VERSION} edition")
    return categories, lowercase


def parse_white_space(data_dir):
    path = os.path.join(data_dir, "PropList.txt")
    lines = read_lines(path)
    if not lines or lines[0].strip() != f"# PropList-{VERSION}.txt":
        raise DataError(f"PropList.txt is not the {VERSION} edition")
    points = set()
    for line in lines:
        body = line.split("#", 1)[0].strip()
        if not body:
            continue
        span, prop = (part.strip() for part in body.split(";"))
        if prop != "White_Space":
            continue
        first, _, last = span.partition("..")
        points.update(range(int(first, 16), int(last or first, 16) + 1))
    if not points:
        raise DataError("PropList.txt lists no White_Space characters")
    return points


def to_ranges(points):
    ranges = []
    for cp in sorted(points):
        if ranges and ranges[-1][1] + 1 == cp:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return ranges


def to_case_runs(mapping):
    """Groups mappings into runs [first, last, stride, delta]: every stride-th
    code point from first to last maps to itself plus delta. Case pairs that
    alternate upper, lower (stride 2) and whole alphabets (stride 1) collapse."""
    runs = []
    for cp in sorted(mapping):
        delta = mapping[cp] - cp
        if runs:
            first, last, stride, run_delta = runs[-1]
            if run_delta == delta:
                if first == last and cp - last in (1, 2):
                    runs[-1] = [first, cp, cp - last, delta]
                    continue
                if first != last and cp - last == stride:
                    runs[-1][1] = cp
                    continue
        runs.append([cp, cp, 1, delta])
    return runs


def emit_rows(out, entries, per_row):
    for start in range(0, len(entries), per_row):
        out.append("    " + " ".join(entries[start:start + per_row]))


def emit_ranges(out, name, ranges):
    out.append(f"constexpr Range {name}Ranges[] = {{")
    emit_rows(out, [f"{{0x{first:04X}, 0x{last:04X}}}," for first, last in ranges], 4)
    out.append("};")
    out.append(f"constinit const std::span<const Range> {name}{{{name}Ranges}};")
    out.append("")


def emit_case_runs(out, name, runs):
    out.append(f"constexpr CaseRun {name}Runs[] = {{")
    emit_rows(out, [f"{{0x{first:04X}, 0x{last:04X}, {stride}, {delta}}},"
                    for first, last, stride, delta in runs], 3)
    out.append("};")
    out.append(f"constinit const std::span<const CaseRun> {name}{{{name}Runs}};")
    out.append("")


def generate(data_dir):
    check_readme_version(data_dir)
    categories, lowercase = parse_unicode_data(data_dir)
    white_space = parse_white_space(data_dir)

    def with_category(prefixes):
        return [cp for cp, cat in categories.items() if cat.startswith(prefixes)]

    printable = set(with_category(("L", "M", "N", "P", "S")))
    printable.add(0x20)

    out = [
        f"// Generated by tools/gen_unicode_tables.py from the Unicode {VERSION} character",
        "// database (Debian package unicode-data). Do not edit; to regenerate run",
        "//   python3 tools/gen_unicode_tables.py",
        "// from the top of the repository.",
        "",
        '#include "unicode/tables.h"',
        "",
        "namespace tarnwick::unicode::tables {",
        "",
    ]
    emit_ranges(out, "letter", to_ranges(with_category("L")))
    emit_ranges(out, "decimalDigit", to_ranges(with_category("Nd")))
    emit_ranges(out, "upper", to_ranges(with_category("Lu")))
    emit_ranges(out, "lower", to_ranges(with_category("Ll")))
    emit_ranges(out, "printable", to_ranges(printable))
    emit_ranges(out, "whiteSpace", to_ranges(white_space))
    emit_case_runs(out, "lowercase", to_case_runs(lowercase))
    out.append("}  // namespace tarnwick::unicode::tables")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data-dir", default="/usr/share/unicode")
    parser.add_argument("--output", default=os.path.join(REPO_ROOT, "src", "unicode", "tables.cpp"))
    args = parser.parse_args()
    try:
        text = generate(args.data_dir)
    except DataError as e:
        print(f"gen_unicode_tables: {e}", file=sys.stderr)
        return 1
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
