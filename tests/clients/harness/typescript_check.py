"""TypeScript: the interfaces compile under --strict, and the sample, as a
literal, is assignable to the root type."""
from __future__ import annotations

import json
import shutil
from pathlib import Path

from .case import Case
from .report import Report
from .toolchain import require, require_node_package, run


def write_assignment(case: Case, folder: Path) -> Path:
    module = case.source.stem
    target = f"{case.root_type}[]" if case.root_is_array else case.root_type
    # Nulls stay: under --strict a member that held null must admit it.
    literal = json.dumps(case.sample, ensure_ascii=False, indent=2)
    path = folder / "sample.ts"
    path.write_text(f'import type {{ {case.root_type} }} from "./{module}";\n\n'
                    f"export const sample: {target} = {literal};\n", encoding="utf-8")
    return path


def check(cases: list[Case], work: Path, report: Report) -> None:
    node = require("node")
    tsc = require_node_package("typescript/bin/tsc")
    files = []
    folders = {}
    for case in cases:
        folder = work / case.name
        folder.mkdir(parents=True, exist_ok=True)
        folders[case.name] = folder
        files.append(shutil.copy(case.source, folder / case.source.name))
        files.append(write_assignment(case, folder))
    config = {
        "compilerOptions": {"strict": True, "noEmit": True, "target": "es2020", "module": "commonjs",
                            "types": [], "pretty": False},
        "files": [str(f) for f in files],
    }
    (work / "tsconfig.json").write_text(json.dumps(config, indent=2))
    result = run([node, tsc, "--project", work / "tsconfig.json"], cwd=work)
    if result.returncode != 0:
        report.tool_output(result.stdout, folders, "tsc", cwd=work)
        if not report.failed():
            report.fail_all(f"tsc exited {result.returncode} without a message")
