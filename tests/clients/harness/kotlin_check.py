"""Kotlin: the generated classes compile together with the sample written as
constructor calls, all samples in one kotlinc run (it is slow to start), each
in a package of its own so that type names do not clash. Then one JVM run
loads every generated class and builds each sample's value: a class can
compile and still be refused by the JVM (a constructor of more than 255
parameter slots)."""
from __future__ import annotations

import json
import os
import re
from pathlib import Path

from .case import Case
from .construct import Mismatch, SampleWriter
from .declarations import TypeRef, UnreadableDeclaration
from .kotlin_source import HELPERS, KotlinSyntax, read_aliases, read_body_classes, read_declarations, type_text
from .report import Report
from .toolchain import require, run


# The package line a file begins with.
_OWN_PACKAGE = re.compile(r"package (.+)\n")


def generated_package(case_name: str) -> str:
    """The --namespace each sample is generated with; one of its parts is a
    Kotlin keyword, so that the escape is compiled too."""
    return f"check.in.{case_name}"


def package_of(case: Case) -> str:
    """The package of the case's code as Kotlin source names it: the one the
    generated file begins with, or for code without one (the self-test's
    faults) a package of its own."""
    own = _OWN_PACKAGE.match(case.source.read_text(encoding="utf-8"))
    return own.group(1) if own else f"check_{case.name}"


def write_files(case: Case, folder: Path) -> list[Path]:
    package = package_of(case)
    generated = case.source.read_text(encoding="utf-8")
    declarations = read_declarations(generated)
    source = folder / case.source.name
    if not _OWN_PACKAGE.match(generated):
        generated = f"package {package}\n\n" + generated
    source.write_text(generated, encoding="utf-8")
    root = TypeRef(case.root_type)
    named = TypeRef("List", (root,)) if case.root_is_array else root
    # A root map is an alias: the sample is written as the map it stands for
    # and given to a value of the alias's name.
    shape = read_aliases(generated).get(case.root_type, root)
    declared = TypeRef("List", (shape,)) if case.root_is_array else shape
    syntax = KotlinSyntax(read_body_classes(generated), read_aliases(generated))
    value = SampleWriter(declarations, syntax).write(case.sample, declared, "sample")
    # Loading a class by name makes the JVM check it, whether the sample
    # builds one or not.
    # The JVM's names are written without Kotlin's grave accents.
    class_names = ", ".join(json.dumps(f"{package.replace('`', '')}.{name}") for name in declarations)
    construction = folder / "Sample.kt"
    construction.write_text(
        f"package {package}\n\n"
        f"val sampleValue: {type_text(named)} = {value}\n\n"
        f"fun checkSample(): kotlin.Int {{\n"
        f"    for (name in kotlin.arrayOf<kotlin.String>({class_names})) java.lang.Class.forName(name)\n"
        "    return sampleValue.hashCode()\n}\n\n"
        + HELPERS + "".join(syntax.functions), encoding="utf-8")
    return [source, construction]


def write_main(cases: list[Case], work: Path) -> Path:
    """One program that runs each sample's check and reports its failure
    as "FAIL <sample>: <problem>"."""
    calls = "".join(f"    try {{ {package_of(case)}.checkSample() }} catch (problem: Throwable) {{\n"
                    f"        failed = true\n        println(\"FAIL {case.name}: \" + problem)\n    }}\n"
                    for case in cases)
    path = work / "Main.kt"
    path.write_text("package check_main\n\nfun main() {\n    var failed = false\n" + calls
                    + "    if (failed) kotlin.system.exitProcess(1)\n}\n", encoding="utf-8")
    return path


def check(cases: list[Case], work: Path, report: Report) -> None:
    kotlinc = require("kotlinc")
    kotlin = require("kotlin")
    files = []
    folders = {}
    written = []
    for case in cases:
        folder = work / case.name
        folder.mkdir(parents=True, exist_ok=True)
        try:
            files += write_files(case, folder)
            folders[case.name] = folder
            written.append(case)
        except (Mismatch, UnreadableDeclaration) as problem:
            report.fail(case.name, str(problem))
    if not files:
        return
    files.append(write_main(written, work))
    classes = work / "classes"
    # kotlinc's own default heap of 256 MB makes it collect garbage most of
    # the time on the larger samples.
    env = dict(os.environ, JAVA_OPTS="-Xmx2g -Xms256m")
    result = run([kotlinc, "-d", classes, *files], cwd=work, env=env, timeout=1500)
    errors = "\n".join(line for line in result.stdout.split("\n") if "warning:" not in line
                       and "Options -Xverify:none and -noverify were deprecated" not in line)
    if result.returncode != 0:
        report.tool_output(errors, folders, "kotlinc", cwd=work)
        if not report.failed():
            report.fail_all(f"kotlinc exited {result.returncode}: {result.stdout}")
        return
    loaded = run([kotlin, "-cp", classes, "check_main.MainKt"], cwd=work)
    for line in loaded.stdout.split("\n"):
        name, _, problem = line[len("FAIL "):].partition(": ") if line.startswith("FAIL ") else ("", "", "")
        if name in folders:
            report.fail(name, "JVM: " + problem)
        elif line.strip() and "Options -Xverify:none" not in line:
            report.fail_all("JVM: " + line)
    if loaded.returncode != 0 and not report.failed():
        report.fail_all(f"the JVM run exited {loaded.returncode} without a message")
