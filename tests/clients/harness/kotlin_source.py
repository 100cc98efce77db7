"""Reads generated Kotlin classes back and writes samples as Kotlin
constructor calls (or, for a class of body properties, a construction whose
properties are then set), moving large parts into functions of their own so
that no method outgrows the JVM's limit of 64 KB of code."""
from __future__ import annotations

import json
import re

from .construct import CLiterals, enclose
from .declarations import Declarations, Member, TypeRef, UnreadableDeclaration, parse_type

_DATA_CLASS = re.compile(r"data class (\w+)\($")
_BODY_CLASS = re.compile(r"class (\w+) \{$")
_EMPTY_CLASS = re.compile(r"class (\w+)$")
_ALIAS = re.compile(r"typealias (\w+) = (.+)$")
_COMMENT = re.compile(r"    // json: (\".*\")$")
# A member line may end in a comment (which strings are dates).
_MEMBER = re.compile(r"    val (`[^`]+`|\w+): (.+?)(?: = null)?,?(?: // [^`]*)?$")
_BODY_MEMBER = re.compile(r"    (?:lateinit )?var (`[^`]+`|\w+): (.+?)(?: = (?:null|false|0L|0\.0))?(?: // [^`]*)?$")


def read_declarations(text: str) -> Declarations:
    """Class name -> members; read_body_classes() tells which classes set
    their properties in the body."""
    declarations: Declarations = {}
    members: list[Member] | None = None
    member_line = _MEMBER
    json_name = None
    for number, line in enumerate(text.split("\n"), 1):
        if members is None:
            if match := _DATA_CLASS.match(line):
                members = declarations.setdefault(match.group(1), [])
                member_line = _MEMBER
            elif match := _BODY_CLASS.match(line):
                members = declarations.setdefault(match.group(1), [])
                member_line = _BODY_MEMBER
            elif match := _EMPTY_CLASS.match(line):
                declarations[match.group(1)] = []
        elif line in (")", "}"):
            members = None
        elif match := _COMMENT.match(line):
            json_name = json.loads(match.group(1))
        elif match := member_line.match(line):
            name = match.group(1)
            members.append(Member(json_name if json_name is not None else name.strip("`"),
                                  name, parse_type(match.group(2))))
            json_name = None
        else:
            raise UnreadableDeclaration(f"line {number} is no member line: {line!r}")
    return declarations


def read_aliases(text: str) -> dict[str, TypeRef]:
    """Alias name -> the type it stands for: a root map is declared as one."""
    return {match.group(1): parse_type(match.group(2)) for line in text.split("\n") if (match := _ALIAS.match(line))}


def read_body_classes(text: str) -> set[str]:
    return {match.group(1) for line in text.split("\n") if (match := _BODY_CLASS.match(line))}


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


# Written once into each sample's file, for the chunks of long lists and maps;
# the generated classes may take names such as Map or String, so the
# library's are written in full.
HELPERS = """private fun <T> joinLists(vararg parts: kotlin.collections.List<T>): kotlin.collections.List<T> =
    parts.flatMap { it }
private fun <V> joinMaps(vararg parts: kotlin.collections.Map<kotlin.String, V>): kotlin.collections.Map<kotlin.String, V> =
    parts.fold(kotlin.collections.mapOf<kotlin.String, V>()) { all, part -> all + part }
"""

# Containers longer than this many characters become functions of their own,
# and lists of more items than this are built from chunks.
HOIST_LENGTH = 2000
CHUNK_ITEMS = 100


class KotlinSyntax(CLiterals):
    scalars = {"Long": "long", "Double": "double", "Boolean": "bool", "String": "string", "Any": "any"}
    list_name = "List"
    map_name = "Map"

    def __init__(self, body_classes: set[str] = frozenset()):
        self.body_classes = body_classes
        # The functions that large parts moved to, in the order written.
        self.functions: list[str] = []

    def hoist(self, text: str, always: bool = False) -> str:
        if not always and len(text) <= HOIST_LENGTH:
            return text
        name = f"samplePart{len(self.functions) + 1}"
        self.functions.append(f"private fun {name}() = {text}\n")
        return f"{name}()"

    def chunked(self, opening: str, items: list[str], closing: str, whole: str):
        """A long list or map joined from ones of at most CHUNK_ITEMS items,
        by the helpers of HELPERS."""
        if len(items) <= CHUNK_ITEMS:
            return opening, items, closing
        parts = [self.hoist(enclose(opening, items[at:at + CHUNK_ITEMS], closing, 0), always=True)
                 for at in range(0, len(items), CHUNK_ITEMS)]
        return whole + "(", parts, ")"

    def string(self, value: str) -> str:
        return string_literal(value)

    def typed_list(self, element: TypeRef, items: list[str]):
        return self.chunked(f"listOf<{type_text(element)}>(", items, ")", f"joinLists<{type_text(element)}>")

    def untyped_list(self, items: list[str]):
        return self.chunked("listOf<Any?>(", items, ")", "joinLists<Any?>")

    def typed_map(self, value: TypeRef, pairs: list[tuple[str, str]]):
        return self.chunked(f"mapOf<String, {type_text(value)}>(", [f"{k} to {v}" for k, v in pairs], ")",
                            f"joinMaps<{type_text(value)}>")

    def untyped_map(self, pairs: list[tuple[str, str]]):
        return self.chunked("mapOf<String, Any?>(", [f"{k} to {v}" for k, v in pairs], ")", "joinMaps<Any?>")

    def construct(self, class_name: str, args: list[tuple[str, str]]):
        # Some names declare fine but are reserved at a call site (yield), so
        # every argument name goes in backticks.
        if class_name in self.body_classes:
            return (f"{class_name}().apply {{ ", [f"this.`{name.strip('`')}` = {value}" for name, value in args],
                    " }", ";")
        return f"{class_name}(", [f"`{name.strip('`')}` = {value}" for name, value in args], ")"
