"""The shape of generated declarations as read back from their text: which
member stands for which JSON name, and with which type."""
from __future__ import annotations

import re
from dataclasses import dataclass


@dataclass(frozen=True)
class TypeRef:
    name: str  # "List", a scalar's or a class's name
    args: tuple[TypeRef, ...] = ()
    nullable: bool = False


@dataclass(frozen=True)
class Member:
    json_name: str
    name: str  # as written in the source, escapes such as `class` included
    type: TypeRef


# class name -> members in declaration order
Declarations = dict[str, list[Member]]

_TOKEN = re.compile(r"\s*([A-Za-z_][A-Za-z0-9_]*|[<>,?])")


class UnreadableDeclaration(Exception):
    pass


def parse_type(text: str) -> TypeRef:
    """Reads a type written as Name, Name<Arg, ...> and either with a
    trailing ? for nullable, the form both C# and Kotlin output use."""
    tokens = []
    position = 0
    while position < len(text):
        match = _TOKEN.match(text, position)
        if match is None:
            if text[position:].strip():
                raise UnreadableDeclaration(f"cannot read type {text!r}")
            break
        tokens.append(match.group(1))
        position = match.end()

    def read(index: int) -> tuple[TypeRef, int]:
        if index >= len(tokens) or not re.match(r"[A-Za-z_]", tokens[index]):
            raise UnreadableDeclaration(f"cannot read type {text!r}")
        name = tokens[index]
        index += 1
        args = []
        if index < len(tokens) and tokens[index] == "<":
            while True:
                arg, index = read(index + 1)
                args.append(arg)
                if index < len(tokens) and tokens[index] == ",":
                    continue
                if index < len(tokens) and tokens[index] == ">":
                    index += 1
                    break
                raise UnreadableDeclaration(f"cannot read type {text!r}")
        nullable = index < len(tokens) and tokens[index] == "?"
        if nullable:
            index += 1
        return TypeRef(name, tuple(args), nullable), index

    parsed, end = read(0)
    if end != len(tokens):
        raise UnreadableDeclaration(f"cannot read type {text!r}")
    return parsed
