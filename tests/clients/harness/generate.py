"""Runs tarnwick-cli on every sample for one language."""
from __future__ import annotations

from pathlib import Path
from typing import Callable

from .case import Case, load_sample
from .languages import EXTENSIONS
from .toolchain import run


class GenerationFailed(Exception):
    pass


# The flag that turns on every optional inference feature, and the suffix of
# the case names of samples generated with it.
SMART_FLAG = "--smart"
SMART_SUFFIX = "__smart"

# Further passes over every document, hand-written samples and corpus alike:
# (flags, case-name suffix). A case whose code is the same as that of an
# earlier case of its sample is left out, so a flag costs compile time only
# where it changes the code.
OPTION_PASSES = [
    (("--dates",), "__dates"),
    (("--unknown",), "__unknown"),
    ((SMART_FLAG, "--dates"), "__all"),
]


def supports_flag(cli: Path, flag: str, scratch: Path) -> bool:
    """Whether tarnwick-cli takes the flag: it refuses one it does not know."""
    scratch.mkdir(parents=True, exist_ok=True)
    sample = scratch / "probe.json"
    sample.write_text('{"a": 1}\n')
    result = run([cli, "generate", "--lang", "go", flag, "--out", scratch / "out", sample], timeout=60)
    return result.returncode == 0


def code_of(case: Case) -> str:
    """The case's code without the package or namespace line its name gives."""
    lines = case.source.read_text(encoding="utf-8").split("\n")
    return "\n".join(line for line in lines if not line.startswith(("package ", "namespace ")))


def new_code_only(cases: list[Case], earlier: list[Case]) -> list[Case]:
    """The cases whose code no earlier case of the same sample had."""
    seen = {(case.sample_path, code_of(case)) for case in earlier}
    kept = []
    for case in cases:
        key = (case.sample_path, code_of(case))
        if key not in seen:
            seen.add(key)
            kept.append(case)
    return kept


def generate_cases(cli: Path, samples_dir: Path, out_root: Path, language: str,
                   flags: tuple[str, ...] = (), suffix: str = "",
                   namespace: Callable[[str], str] | None = None) -> list[Case]:
    """namespace, when given, names the --namespace of each case by the
    case's name."""
    cases = []
    for sample_path in sorted(samples_dir.glob("*.json")):
        name = sample_path.stem + suffix
        out = out_root / name
        out.mkdir(parents=True, exist_ok=True)
        own = ("--namespace", namespace(name)) if namespace else ()
        result = run([cli, "generate", "--lang", language, *flags, *own, "--out", out, sample_path], timeout=60)
        if result.returncode != 0:
            raise GenerationFailed(f"tarnwick-cli failed on {sample_path.name} "
                                   f"(exit {result.returncode}): {result.stdout.strip()}")
        written = sorted(out.glob("*" + EXTENSIONS[language]))
        if len(written) != 1:
            raise GenerationFailed(f"expected one {EXTENSIONS[language]} file for {sample_path.name}, "
                                   f"found {[p.name for p in written]}")
        sample = load_sample(sample_path)
        # The suggested file name is the root's own type, or for a root array
        # the type of its elements.
        cases.append(Case(name=name, sample=sample, sample_path=sample_path, source=written[0],
                          root_type=written[0].stem, root_is_array=isinstance(sample, list)))
    return cases
