"""Reads generated Kotlin data classes back and writes samples as Kotlin
constructor calls."""
from __future__ import annotations

import json
import re

from .construct import CLiterals
from .declarations import Declarations, Member, TypeRef, UnreadableDeclaration, parse_type

_DATA_CLASS = re.compile(r"data class (\w+)\($")
_EMPTY_CLASS = re.compile(r"class (\w+)$")
_COMMENT = re.compile(r"    // json: (\".*\")$")
_MEMBER = re.compile(r"    val (`[^`]+`|\w+): (.+?)(?: = null)?,?$")


def read_declarations(text: str) -> Declarations:
    declarations: Declarations = {}
    members: list[Member] | None = None
    json_name = None
    for number, line in enumerate(text.split("\n"), 1):
        if members is None:
            if match := _DATA_CLASS.match(line):
                members = declarations.setdefault(match.group(1), [])
            elif match := _EMPTY_CLASS.match(line):
                declarations[match.group(1)] = []
        elif line == ")":
            members = None
        elif match := _COMMENT.match(line):
            json_name = json.loads(match.group(1))
        elif match := _MEMBER.match(line):
            name = match.group(1)
            members.append(Member(json_name if json_name is not None else name.strip("`"),
                                  name, parse_type(match.group(2))))
            json_name = None
        else:
            raise UnreadableDeclaration(f"line {number} is no member line: {line!r}")
    return declarations


def type_text(declared: TypeRef) -> str:
    args = f"<{', '.join(type_text(a) for a in declared.args)}>" if declared.args else ""
    return declared.name + args + ("?" if declared.nullable else "")


def string_literal(value: str) -> str:
    out = []
    for ch in value:
        code = ord(ch)
        if ch in '\\"$':
            out.append("\\" + ch)
        elif ch in "\n\r\t\b":
            out.append({"\n": "\\n", "\r": "\\r", "\t": "\\t", "\b": "\\b"}[ch])
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        else:
            # UTF-16 units keep the file ASCII, so no source encoding is assumed.
            units = ch.encode("utf-16-be")
            out.extend(f"\\u{units[i]:02x}{units[i + 1]:02x}" for i in range(0, len(units), 2))
    return '"' + "".join(out) + '"'


class KotlinSyntax(CLiterals):
    scalars = {"Long": "long", "Double": "double", "Boolean": "bool", "String": "string", "Any": "any"}
    list_name = "List"

    def string(self, value: str) -> str:
        return string_literal(value)

    def typed_list(self, element: TypeRef, items: list[str]):
        return f"listOf<{type_text(element)}>(", items, ")"

    def untyped_list(self, items: list[str]):
        return "listOf<Any?>(", items, ")"

    def untyped_map(self, pairs: list[tuple[str, str]]):
        return "mapOf<String, Any?>(", [f"{k} to {v}" for k, v in pairs], ")"

    def construct(self, class_name: str, args: list[tuple[str, str]]):
        # Some names declare fine but are reserved at a call site (yield), so
        # every argument name goes in backticks.
        return f"{class_name}(", [f"`{name.strip('`')}` = {value}" for name, value in args], ")"
