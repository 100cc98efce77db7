"""Runs tarnwick-cli on every sample for one language."""
from __future__ import annotations

from pathlib import Path

from .case import Case, load_sample
from .languages import EXTENSIONS
from .toolchain import run


class GenerationFailed(Exception):
    pass


def generate_cases(cli: Path, samples_dir: Path, out_root: Path, language: str) -> list[Case]:
    cases = []
    for sample_path in sorted(samples_dir.glob("*.json")):
        name = sample_path.stem
        out = out_root / name
        out.mkdir(parents=True, exist_ok=True)
        result = run([cli, "generate", "--lang", language, "--out", out, sample_path], timeout=60)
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
