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

# The options checked on their own as well (those --smart leaves out, and
# --merge-similar, which --smart holds among others), each with the suffix of
# its cases; every sample is checked with each of them, and with all of them
# and --smart at once (ALL_SUFFIX).
OPTION_FLAGS = {"--enums": "__enums", "--unions": "__unions", "--merge-similar": "__similar", "--dates": "__dates",
                "--unknown": "__unknown"}
ALL_SUFFIX = "__all"


def same_code(source: Path, name: str, other: Case | None) -> bool:
    if other is None or other.source.name != source.name:
        return False
    mine = source.read_text(encoding="utf-8").replace(name, "\0")
    return mine == other.source.read_text(encoding="utf-8").replace(other.name, "\0")


def supports_flag(cli: Path, flag: str, scratch: Path) -> bool:
    """Whether tarnwick-cli takes the flag: it refuses one it does not know."""
    scratch.mkdir(parents=True, exist_ok=True)
    sample = scratch / "probe.json"
    sample.write_text('{"a": 1}\n')
    result = run([cli, "generate", "--lang", "go", flag, "--out", scratch / "out", sample], timeout=60)
    return result.returncode == 0


def generate_cases(cli: Path, samples_dir: Path, out_root: Path, language: str,
                   flags: tuple[str, ...] = (), suffix: str = "",
                   namespace: Callable[[str], str] | None = None,
                   unless_same_as: dict[str, Case] | None = None) -> list[Case]:
    """namespace, when given, names the --namespace of each case by the
    case's name. unless_same_as, by sample name: a case whose code is that
    case's code byte for byte (with the names of the namespace and the file
    alike) is left out, since it would check nothing new."""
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
        if unless_same_as is not None and same_code(written[0], name, unless_same_as.get(sample_path.stem)):
            continue
        sample = load_sample(sample_path)
        # The suggested file name is the root's own type, or for a root array
        # the type of its elements.
        cases.append(Case(name=name, sample=sample, sample_path=sample_path, source=written[0],
                          root_type=written[0].stem, root_is_array=isinstance(sample, list)))
    return cases
