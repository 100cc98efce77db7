"""Python: the module imports, and a loader turns the sample into instances of
its dataclasses, every value checked against the annotations."""
from __future__ import annotations

import traceback
from pathlib import Path

from .case import Case
from .python_loader import Loader, Mismatch, import_module, read_json_names
from .report import Report


def check(cases: list[Case], work: Path, report: Report) -> None:
    for case in cases:
        try:
            module = import_module(case.source, f"generated_{case.name}")
        except Exception:
            report.fail(case.name, "import failed:\n" + traceback.format_exc(limit=-1))
            continue
        try:
            loader = Loader(module, read_json_names(case.source.read_text(encoding="utf-8")))
            loader.check_classes()
            root = getattr(module, case.root_type)
            if case.root_is_array:
                for index, element in enumerate(case.sample):
                    loader.load(element, root, f"sample[{index}]")
            else:
                loader.load(case.sample, root, "sample")
        except Mismatch as mismatch:
            report.fail(case.name, str(mismatch))
        except Exception:
            report.fail(case.name, traceback.format_exc(limit=-2))
