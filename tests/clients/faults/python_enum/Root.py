from __future__ import annotations

from dataclasses import dataclass
from typing import Literal, Optional


Tag = Literal["b"]


@dataclass(kw_only=True)
class Owner:
    login: str


@dataclass(kw_only=True)
class Root:
    id: int
    name: str
    tags: list[Tag]
    note: Optional[str] = None
    owner: Owner
