from __future__ import annotations

from dataclasses import dataclass


@dataclass(kw_only=True)
class Owner:
    login: str


@dataclass(kw_only=True)
class Root:
    id: int
    name: str
    tags: list[str]
    note: str
    owner: Owner
