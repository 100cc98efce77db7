from __future__ import annotations

from dataclasses import dataclass
from typing import Optional, Union


@dataclass(kw_only=True)
class Root:
    id: Union[int, str]
    tags: Optional[Union[str, list[str]]] = None
