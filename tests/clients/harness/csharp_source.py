"""Reads generated C# classes back, lowers them to what a C# 7 compiler
takes, and writes samples as C# object initializers."""
from __future__ import annotations

import json
import re

from .construct import CLiterals
from .declarations import Declarations, Member, TypeRef, UnreadableDeclaration, parse_type

_CLASS = re.compile(r"public class (\w+)$")
# A root map: a class that is the dictionary itself.
_ALIAS = re.compile(r"public class (\w+) : (.+) \{ \}$")
_ATTRIBUTE = re.compile(r"    \[JsonPropertyName\((\".*\")\)\]$")
# A member whose kinds clashed (--unions) ends in a comment naming them.
_PROPERTY = re.compile(r"    public (.+) (\w+) \{ get; set; \}(?: // .*)?$")
_OTHER = re.compile(r"(#nullable enable|using [\w.]+;|\{|\}|)$")

# A ? on these makes System.Nullable<T>, which C# 7 knows; on every other
# type it is a C# 8 nullable reference mark.
VALUE_TYPES = {"long", "double", "bool", "DateTimeOffset", "DateOnly"}


def read_declarations(text: str) -> Declarations:
    declarations: Declarations = {}
    members: list[Member] | None = None
    json_name = None
    for number, line in enumerate(text.split("\n"), 1):
        if _ALIAS.match(line):
            members = None
        elif match := _CLASS.match(line):
            members = declarations.setdefault(match.group(1), [])
        elif match := _ATTRIBUTE.match(line):
            json_name = json.loads(match.group(1))
        elif (match := _PROPERTY.match(line)) and members is not None:
            name = match.group(2)
            members.append(Member(json_name if json_name is not None else name, name,
                                  parse_type(match.group(1))))
            json_name = None
        elif not _OTHER.match(line):
            raise UnreadableDeclaration(f"line {number} is not understood: {line!r}")
    return declarations


def read_aliases(text: str) -> dict[str, TypeRef]:
    """Root map class -> the dictionary type it derives from."""
    return {match.group(1): parse_type(match.group(2)) for line in text.split("\n") if (match := _ALIAS.match(line))}


# The sample's file has no using lines of its own.
QUALIFIED_LIST = "global::System.Collections.Generic.List"
QUALIFIED_DICTIONARY = "global::System.Collections.Generic.Dictionary"


# C# ends a line at these as well as at a line feed, and a string literal may
# hold none of them; mcs and the tree-sitter grammar only know the line feed
# and the carriage return, so these are looked for here.
LINE_BREAKS = {"\r": "U+000D", "\u0085": "U+0085", "\u2028": "U+2028", "\u2029": "U+2029"}


def line_breaks(text: str) -> list[str]:
    """Where the text breaks a line other than with a line feed. The output's
    only comments are fixed texts, so such a break either ends a line early
    or sits in a string literal, which it would cut short."""
    found = []
    for number, line in enumerate(text.split("\n"), 1):
        for character, name in LINE_BREAKS.items():
            if character in line:
                found.append(f"line {number}: {name} is a line break to a C# compiler: {line.strip()!r}")
    return found


def csharp7_type(declared: TypeRef, qualify: bool = False) -> str:
    args = f"<{', '.join(csharp7_type(a, qualify) for a in declared.args)}>" if declared.args else ""
    mark = "?" if declared.nullable and declared.name in VALUE_TYPES else ""
    name = declared.name
    if qualify and declared.args:
        name = {"List": QUALIFIED_LIST, "Dictionary": QUALIFIED_DICTIONARY}.get(name, name)
    return name + args + mark


def lower_to_csharp7(text: str) -> str:
    """Blanks out what only C# 8 knows (the #nullable directive, the
    nullable reference marks and the null-forgiving defaults), line for line
    so that positions still match."""
    lines = []
    for line in text.split("\n"):
        if line == "#nullable enable":
            line = ""
        elif match := _ALIAS.match(line):
            line = f"public class {match.group(1)} : {csharp7_type(parse_type(match.group(2)))} {{ }}"
        elif match := _PROPERTY.match(line):
            line = f"    public {csharp7_type(parse_type(match.group(1)))} {match.group(2)} {{ get; set; }}"
        lines.append(line)
    return "\n".join(lines)


def string_literal(value: str) -> str:
    out = []
    for ch in value:
        code = ord(ch)
        if ch in '\\"':
            out.append("\\" + ch)
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code > 0xFFFF:
            out.append(f"\\U{code:08x}")
        else:
            out.append(f"\\u{code:04x}")
    return '"' + "".join(out) + '"'


class CSharpSyntax(CLiterals):
    scalars = {"long": "long", "double": "double", "bool": "bool", "string": "string", "object": "any"}
    list_name = "List"
    map_name = "Dictionary"

    def string(self, value: str) -> str:
        return string_literal(value)

    def typed_list(self, element: TypeRef, items: list[str]):
        return f"new {QUALIFIED_LIST}<{csharp7_type(element, qualify=True)}> {{ ", items, " }"

    def untyped_list(self, items: list[str]):
        return f"new {QUALIFIED_LIST}<object> {{ ", items, " }"

    def typed_map(self, value: TypeRef, pairs: list[tuple[str, str]]):
        return (f"new {QUALIFIED_DICTIONARY}<string, {csharp7_type(value, qualify=True)}> {{ ",
                [f"{{ {k}, {v} }}" for k, v in pairs], " }")

    def untyped_map(self, pairs: list[tuple[str, str]]):
        return ("new global::System.Collections.Generic.Dictionary<string, object> { ",
                [f"{{ {k}, {v} }}" for k, v in pairs], " }")

    def construct(self, class_name: str, args: list[tuple[str, str]]):
        if not args:
            return f"new {class_name}(", [], ")"
        return f"new {class_name} {{ ", [f"{name} = {value}" for name, value in args], " }"
