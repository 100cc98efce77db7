"""The check of each language, by the key tarnwick-cli knows it under, and
the checks of one language's code made with more flags, by their own name."""
from __future__ import annotations

from pathlib import Path
from typing import Callable

from . import csharp_check, dotnet_check, go_check, kotlin_check, python_check, typescript_check
from .case import Case
from .report import Report

Check = Callable[[list[Case], Path, Report], None]

EXTENSIONS = {"typescript": ".ts", "go": ".go", "python": ".py", "kotlin": ".kt", "csharp": ".cs"}

# name -> (the language, the flags every sample is generated with)
VARIANTS = {"csharp_required": ("csharp", ("--csharp-required",))}

# The --namespace each sample of the check is generated with, by the case's
# name; checks not named here are generated without one.
NAMESPACES: dict[str, Callable[[str], str]] = {
    "kotlin": kotlin_check.generated_package,
    "csharp_required": dotnet_check.generated_namespace,
}


def language_of(check: str) -> str:
    return VARIANTS[check][0] if check in VARIANTS else check


def checks(go_cache: Path) -> dict[str, Check]:
    """go_cache holds Go's build cache; it should outlive the scratch folders,
    since a cold cache costs most of the Go check's time. dotnet's caches go
    beside it."""
    dotnet_cache = go_cache.parent / "dotnet-cache"
    return {
        "typescript": typescript_check.check,
        "python": python_check.check,
        "kotlin": kotlin_check.check,
        "csharp": lambda cases, work, report: csharp_check.check(cases, work, report, dotnet_cache),
        "csharp_required": lambda cases, work, report: dotnet_check.check(cases, work, report, dotnet_cache,
                                                                          strict=True),
        "go": lambda cases, work, report: go_check.check(cases, work, report, go_cache),
    }
