"""Turns a sample into instances of the generated dataclasses, checking every
value against the annotations as typing.get_type_hints resolves them."""
from __future__ import annotations

import dataclasses
import datetime
import importlib.util
import json
import re
import sys
import types
import typing
from pathlib import Path
from types import ModuleType

_CLASS = re.compile(r"class (\w+):$")
_MEMBER = re.compile(r"    (\w+): ")
_JSON_COMMENT = "  # json: "


class Mismatch(Exception):
    pass


def import_module(path: Path, name: str) -> ModuleType:
    module_spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(module_spec)
    # dataclasses looks the module up while it builds the classes.
    sys.modules[name] = module
    module_spec.loader.exec_module(module)
    return module


def read_json_names(text: str) -> dict[str, dict[str, str]]:
    """Class name -> JSON name -> attribute, as the source declares them: an
    attribute stands for its own name unless a comment names another."""
    names: dict[str, dict[str, str]] = {}
    current = None
    for line in text.split("\n"):
        if match := _CLASS.match(line):
            current = names.setdefault(match.group(1), {})
        elif current is not None and (match := _MEMBER.match(line)):
            attribute = match.group(1)
            _, marker, quoted = line.partition(_JSON_COMMENT)
            current[json.loads(quoted) if marker else attribute] = attribute
    return names


class Loader:
    def __init__(self, module: ModuleType, json_names: dict[str, dict[str, str]]):
        self.module = module
        self.json_names = json_names

    def check_classes(self) -> None:
        """The attributes the source declares must be the dataclass's fields,
        under the same names (Python mangles names such as __x in a class)."""
        for class_name, members in self.json_names.items():
            cls = getattr(self.module, class_name, None)
            if cls is None or not dataclasses.is_dataclass(cls):
                raise Mismatch(f"{class_name} is not a dataclass of the module")
            declared = list(members.values())
            fields = [f.name for f in dataclasses.fields(cls)]
            if declared != fields:
                raise Mismatch(f"{class_name} declares the attributes {declared}, "
                               f"but its dataclass fields are {fields}")
            typing.get_type_hints(cls)

    def load(self, value: object, hint: object, where: str) -> object:
        if hint is typing.Any:
            return value
        # Optional[T], Union[A, B] and A | B alike; typing folds
        # Optional[Union[A, B]] into Union[A, B, None].
        if typing.get_origin(hint) in (typing.Union, types.UnionType):
            others = [arg for arg in typing.get_args(hint) if arg is not type(None)]
            if value is None:
                if len(others) == len(typing.get_args(hint)):
                    raise Mismatch(f"{where} is null, but its annotation {hint} is not Optional")
                return None
            if len(others) == 1:
                return self.load(value, others[0], where)
            refusals = []
            for alternative in others:
                try:
                    return self.load(value, alternative, where)
                except Mismatch as refusal:
                    refusals.append(str(refusal))
            raise Mismatch(f"{where} fits none of the alternatives of {hint}: " + "; ".join(refusals))
        if value is None:
            raise Mismatch(f"{where} is null, but its annotation {hint} is not Optional")
        if typing.get_origin(hint) is typing.Literal:
            # An enum must name every value its sample held.
            if value not in typing.get_args(hint) or not isinstance(value, str):
                raise Mismatch(f"{where} is {json.dumps(value, ensure_ascii=False)}, not one of {hint}")
            return value
        if typing.get_origin(hint) is list:
            if not isinstance(value, list):
                raise Mismatch(f"{where} is {json.dumps(value)}, not a list for {hint}")
            (element,) = typing.get_args(hint)
            return [self.load(item, element, f"{where}[{i}]") for i, item in enumerate(value)]
        if typing.get_origin(hint) is dict:
            if not isinstance(value, dict):
                raise Mismatch(f"{where} is {json.dumps(value)}, not an object for {hint}")
            key_hint, member = typing.get_args(hint)
            if key_hint is not str:
                raise Mismatch(f"{where}: the annotation {hint} does not map from str")
            return {key: self.load(item, member, f"{where}[{key!r}]") for key, item in value.items()}
        if dataclasses.is_dataclass(hint):
            return self.construct(value, hint, where)
        if hint in (datetime.datetime, datetime.date):
            return self.load_date(value, hint, where)
        if hint in (bool, int, float, str):
            # JSON knows one number type: an integer is a fine float.
            accepted = (int, float) if hint is float else (hint,)
            if isinstance(value, accepted) and (hint is bool or not isinstance(value, bool)):
                return float(value) if hint is float else value
            raise Mismatch(f"{where} is {json.dumps(value, ensure_ascii=False)}, not {hint.__name__}")
        raise Mismatch(f"{where}: the annotation {hint!r} is not one the generator writes")

    def load_date(self, value: object, hint: type, where: str) -> object:
        """What a user's loader does with a date member: fromisoformat, which
        must read the text in full (a date-time with its offset)."""
        if not isinstance(value, str):
            raise Mismatch(f"{where} is {json.dumps(value, ensure_ascii=False)}, not a text for {hint.__name__}")
        try:
            parsed = hint.fromisoformat(value)
        except ValueError as error:
            raise Mismatch(f"{where}: {hint.__name__}.fromisoformat refused {value!r}: {error}") from None
        if hint is datetime.datetime and parsed.tzinfo is None:
            raise Mismatch(f"{where}: {value!r} read as a datetime without its offset")
        if hint is datetime.date and (type(parsed) is not datetime.date or parsed.isoformat() != value):
            raise Mismatch(f"{where}: {value!r} is not a full date")
        return parsed

    def construct(self, value: object, cls: type, where: str) -> object:
        if not isinstance(value, dict):
            raise Mismatch(f"{where} is {json.dumps(value, ensure_ascii=False)}, not an object for {cls.__name__}")
        attributes = self.json_names.get(cls.__name__, {})
        hints = typing.get_type_hints(cls)
        arguments = {}
        for json_name, member in value.items():
            attribute = attributes.get(json_name)
            if attribute is None:
                raise Mismatch(f"{where} has the member {json_name!r}, which {cls.__name__} does not declare")
            arguments[attribute] = self.load(member, hints[attribute], f"{where}.{json_name}")
        try:
            return cls(**arguments)
        except TypeError as error:
            raise Mismatch(f"{where}: {cls.__name__}(...) refused the sample: {error}") from None
