"""C#: with the .NET SDK on the machine, all generated files build in one
`dotnet build` (a namespace per sample), nullable reference types on and
every nullability warning an error; then System.Text.Json reads each sample
into its root type and writes it back, and that must give the sample again.

Without it (a plain Debian machine has no C# 8 compiler) the check falls back
to two parts. The tree-sitter C# grammar parses each file as written,
nullable marks and all, and must find no syntax error. Then mcs (C# 7)
compiles the file with the C# 8 nullable marks blanked out, together with a
stand-in for the JsonPropertyName attribute and the sample written as an
object initializer. What neither knows is checked here: that a null or a
missing member of the sample meets a nullable mark, and that no string
literal holds a character that C# reads as a line break. The output says
which of the two ran."""
from __future__ import annotations

from pathlib import Path

from .case import Case
from .construct import Mismatch, SampleWriter
from .csharp_source import CSharpSyntax, csharp7_type, line_breaks, lower_to_csharp7, read_aliases, read_declarations
from .declarations import TypeRef, UnreadableDeclaration
from .report import Report
from .toolchain import CLIENTS_DIR, require, require_node_package, run
from . import dotnet_check

SYNTAX_CHECK = CLIENTS_DIR / "csharp" / "syntax_check.js"
ATTRIBUTE_STAND_IN = CLIENTS_DIR / "csharp" / "JsonPropertyNameAttribute.cs"


def write_sample(case: Case, generated: str, folder: Path) -> Path:
    root = TypeRef(case.root_type)
    # A root map is written as the dictionary its class derives from.
    root = read_aliases(generated).get(case.root_type, root)
    declared = TypeRef("List", (root,)) if case.root_is_array else root
    value = SampleWriter(read_declarations(generated), CSharpSyntax()).write(case.sample, declared, "sample", 1)
    path = folder / "Sample.cs"
    path.write_text("public static class Sample_Value\n{\n"
                    f"    public static readonly {csharp7_type(declared, qualify=True)} Value = {value};\n}}\n",
                    encoding="utf-8")
    return path


def backend() -> str:
    """Which check runs on this machine: "dotnet" or "mcs"."""
    return "dotnet" if dotnet_check.find_dotnet() else "mcs"


def check(cases: list[Case], work: Path, report: Report, cache: Path) -> None:
    if backend() == "dotnet":
        print("csharp: checked by dotnet build and a System.Text.Json round trip")
        dotnet_check.check(cases, work, report, cache)
        return
    print("csharp: no dotnet on this machine; checked by tree-sitter and mcs (C# 7) instead")
    fallback_check(cases, work, report)


def fallback_check(cases: list[Case], work: Path, report: Report) -> None:
    node = require("node")
    mcs = require("mcs")
    require_node_package("web-tree-sitter")
    require_node_package("tree-sitter-c-sharp")
    folders = {case.name: work / case.name for case in cases}
    syntax = run([node, SYNTAX_CHECK, *(case.source for case in cases)])
    if syntax.returncode != 0:
        report.tool_output(syntax.stdout, {c.name: c.source.parent for c in cases}, "tree-sitter")
        if not report.failed():
            report.fail_all(f"syntax check exited {syntax.returncode}: {syntax.stdout}")
    for case in cases:
        folder = folders[case.name]
        folder.mkdir(parents=True, exist_ok=True)
        generated = case.source.read_text(encoding="utf-8")
        for problem in line_breaks(generated):
            report.fail(case.name, problem)
        lowered = folder / case.source.name
        try:
            lowered.write_text(lower_to_csharp7(generated), encoding="utf-8")
            sample = write_sample(case, generated, folder)
        except (Mismatch, UnreadableDeclaration) as problem:
            report.fail(case.name, str(problem))
            continue
        result = run([mcs, "-target:library", "-codepage:utf8", f"-out:{folder / 'check.dll'}",
                      ATTRIBUTE_STAND_IN, lowered, sample], cwd=folder)
        if result.returncode != 0:
            errors = [line for line in result.stdout.split("\n") if "error" in line]
            report.fail(case.name, "mcs: " + "\n".join(errors or [result.stdout.strip()]))
