"""Writes a sample as a constructor expression of its generated types, for the
languages whose compilers check it: a member the types lack, a value of the
wrong type or a null where none may stand must fail to compile or be reported.

Values are written as they are; the declared type only picks the literal's
form where the language needs it (a JSON integer held by a floating-point
member is written as a floating-point literal). A value that does not fit its
type is written untyped, so that the compiler, not this code, rejects it."""
from __future__ import annotations

from typing import Protocol

from .declarations import Declarations, Member, TypeRef

INDENT = "    "


class Mismatch(Exception):
    """The sample does not fit the declarations: it has a member they lack,
    or a null or missing member where the type is not nullable. Told here
    since mcs, as a C# 7 compiler, cannot see the nullable marks."""


class Syntax(Protocol):
    scalars: dict[str, str]  # declared name -> "long", "double", "bool", "string" or "any"
    list_name: str
    map_name: str  # a map from strings, as written for a JSON object whose keys are data

    def null(self) -> str: ...
    def long(self, value: int) -> str: ...
    def double(self, value: float) -> str: ...
    def boolean(self, value: bool) -> str: ...
    def string(self, value: str) -> str: ...
    # Containers answer (opening, items, closing); enclose() lays them out.
    def typed_list(self, element: TypeRef, items: list[str]) -> tuple[str, list[str], str]: ...
    def untyped_list(self, items: list[str]) -> tuple[str, list[str], str]: ...
    def typed_map(self, value: TypeRef, pairs: list[tuple[str, str]]) -> tuple[str, list[str], str]: ...
    def untyped_map(self, pairs: list[tuple[str, str]]) -> tuple[str, list[str], str]: ...
    # A construction may answer a fourth part, the separator of its items.
    def construct(self, class_name: str, args: list[tuple[str, str]]) -> tuple[str, ...]: ...
    # Takes a container's finished text and answers what stands for it; a
    # language whose methods have a size limit moves large ones out.
    def hoist(self, text: str) -> str: ...


class CLiterals:
    """The scalar literals C# and Kotlin write alike."""

    def null(self) -> str:
        return "null"

    def long(self, value: int) -> str:
        return f"{value}L"

    def double(self, value: float) -> str:
        return repr(value)

    def boolean(self, value: bool) -> str:
        return "true" if value else "false"

    def hoist(self, text: str) -> str:
        return text


def enclose(opening: str, items: list[str], closing: str, depth: int, separator: str = ",") -> str:
    if not items:
        return opening.rstrip() + closing.lstrip()
    if all("\n" not in item for item in items) and sum(len(item) + 2 for item in items) < 80:
        return opening + (separator + " ").join(items) + closing
    inner = INDENT * (depth + 1)
    return (opening.rstrip() + "\n" + (separator + "\n").join(inner + item for item in items) + "\n"
            + INDENT * depth + closing.lstrip())


class SampleWriter:
    def __init__(self, declarations: Declarations, syntax: Syntax):
        self.declarations = declarations
        self.syntax = syntax

    def write(self, value: object, declared: TypeRef, where: str, depth: int = 0) -> str:
        syntax = self.syntax
        if value is None:
            if not declared.nullable:
                raise Mismatch(f"{where} is null, but its type is not nullable")
            return syntax.null()
        kind = syntax.scalars.get(declared.name)
        if kind == "any":
            return self.untyped(value, depth)
        if kind == "long" and isinstance(value, int) and not isinstance(value, bool):
            return syntax.long(value)
        if kind == "double" and isinstance(value, (int, float)) and not isinstance(value, bool):
            return syntax.double(float(value))
        if kind == "bool" and isinstance(value, bool):
            return syntax.boolean(value)
        if kind == "string" and isinstance(value, str):
            return syntax.string(value)
        if kind is not None:
            return self.untyped(value, depth)
        if declared.name == syntax.list_name and len(declared.args) == 1:
            if not isinstance(value, list):
                return self.untyped(value, depth)
            element = declared.args[0]
            items = [self.write(item, element, f"{where}[{i}]", depth + 1) for i, item in enumerate(value)]
            return syntax.hoist(enclose(*syntax.typed_list(element, items), depth))
        if declared.name == syntax.map_name and len(declared.args) == 2:
            if not isinstance(value, dict):
                return self.untyped(value, depth)
            member = declared.args[1]
            pairs = [(syntax.string(key), self.write(item, member, f"{where}[{key!r}]", depth + 1))
                     for key, item in value.items()]
            return syntax.hoist(enclose(*syntax.typed_map(member, pairs), depth))
        if declared.name not in self.declarations:
            raise Mismatch(f"{where} has the type {declared.name}, which is not declared")
        if not isinstance(value, dict):
            return self.untyped(value, depth)
        return self.construct(value, declared.name, where, depth)

    def construct(self, value: dict, class_name: str, where: str, depth: int) -> str:
        members: dict[str, Member] = {m.json_name: m for m in self.declarations[class_name]}
        args = []
        for json_name, member_value in value.items():
            member = members.pop(json_name, None)
            if member is None:
                raise Mismatch(f"{where} has the member {json_name!r}, which {class_name} does not declare")
            argument = self.write(member_value, member.type, f"{where}.{json_name}", depth + 1)
            args.append((member.name, argument))
        for member in members.values():
            if not member.type.nullable:
                raise Mismatch(f"{where} lacks the member {member.json_name!r}, "
                               f"but {class_name}.{member.name} is not nullable")
        opening, items, closing, *separator = self.syntax.construct(class_name, args)
        return self.syntax.hoist(enclose(opening, items, closing, depth, *separator))

    def untyped(self, value: object, depth: int) -> str:
        syntax = self.syntax
        if value is None:
            return syntax.null()
        if isinstance(value, bool):
            return syntax.boolean(value)
        if isinstance(value, int):
            return syntax.long(value)
        if isinstance(value, float):
            return syntax.double(value)
        if isinstance(value, str):
            return syntax.string(value)
        if isinstance(value, list):
            items = [self.untyped(item, depth + 1) for item in value]
            return syntax.hoist(enclose(*syntax.untyped_list(items), depth))
        pairs = [(syntax.string(k), self.untyped(v, depth + 1)) for k, v in value.items()]
        return syntax.hoist(enclose(*syntax.untyped_map(pairs), depth))
