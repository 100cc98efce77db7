"""Kotlin: the data classes compile together with the sample written as
constructor calls, all samples in one kotlinc run (it is slow to start), each
in a package of its own so that type names do not clash."""
from __future__ import annotations

from pathlib import Path

from .case import Case
from .construct import Mismatch, SampleWriter
from .declarations import TypeRef, UnreadableDeclaration
from .kotlin_source import KotlinSyntax, read_declarations, type_text
from .report import Report
from .toolchain import require, run


def write_files(case: Case, folder: Path) -> list[Path]:
    package = f"package check_{case.name}\n\n"
    generated = case.source.read_text(encoding="utf-8")
    declarations = read_declarations(generated)
    source = folder / case.source.name
    source.write_text(package + generated, encoding="utf-8")
    root = TypeRef(case.root_type)
    declared = TypeRef("List", (root,)) if case.root_is_array else root
    value = SampleWriter(declarations, KotlinSyntax()).write(case.sample, declared, "sample")
    construction = folder / "Sample.kt"
    construction.write_text(f"{package}val sampleValue: {type_text(declared)} = {value}\n", encoding="utf-8")
    return [source, construction]


def check(cases: list[Case], work: Path, report: Report) -> None:
    kotlinc = require("kotlinc")
    files = []
    folders = {}
    for case in cases:
        folder = work / case.name
        folder.mkdir(parents=True, exist_ok=True)
        try:
            files += write_files(case, folder)
            folders[case.name] = folder
        except (Mismatch, UnreadableDeclaration) as problem:
            report.fail(case.name, str(problem))
    if not files:
        return
    result = run([kotlinc, "-d", work / "classes", *files], cwd=work)
    errors = "\n".join(line for line in result.stdout.split("\n") if "warning:" not in line
                       and "Options -Xverify:none and -noverify were deprecated" not in line)
    if result.returncode != 0:
        report.tool_output(errors, folders, "kotlinc", cwd=work)
        if not report.failed():
            report.fail_all(f"kotlinc exited {result.returncode}: {result.stdout}")
