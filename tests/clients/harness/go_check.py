"""Go: every generated file builds and passes go vet, and each sample decodes
into its root type with unknown fields refused and encodes back to itself."""
from __future__ import annotations

import json
import os
import shutil
from pathlib import Path

from .case import Case
from .report import Report
from .toolchain import CLIENTS_DIR, require, run

ROUND_TRIP_PROGRAM = CLIENTS_DIR / "go" / "roundtrip.go"


def go_environment(cache: Path) -> dict:
    # Offline and self-contained: no module downloads, no toolchain switch,
    # no user configuration, caches under the build tree.
    env = dict(os.environ)
    env.update(GOPATH=str(cache / "gopath"), GOCACHE=str(cache / "gocache"), GOPROXY="off",
               GOTOOLCHAIN="local", GOFLAGS="", GO111MODULE="on", GOENV="off", CGO_ENABLED="0")
    return env


def write_module(cases: list[Case], work: Path) -> dict[str, Path]:
    (work / "go.mod").write_text("module clientcheck\n\ngo 1.19\n")
    shutil.copy(ROUND_TRIP_PROGRAM, work / "roundtrip.go")
    folders = {}
    imports = []
    entries = []
    for index, case in enumerate(cases, 1):
        folder = work / "samples" / case.name
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copy(case.source, folder / case.source.name)
        folders[case.name] = folder
        alias = f"sample{index}"
        imports.append(f'\t{alias} "clientcheck/samples/{case.name}"')
        root = f"{alias}.{case.root_type}"
        target = f"[]{root}" if case.root_is_array else root
        # A JSON string literal is a valid Go string literal.
        entries.append(f"\t{{name: {json.dumps(case.name)}, sample: {json.dumps(str(case.sample_path))}, "
                       f"run: roundTrip[{target}]}},")
    (work / "checks.go").write_text("package main\n\nimport (\n" + "\n".join(imports) + "\n)\n\n"
                                    "var checks = []check{\n" + "\n".join(entries) + "\n}\n")
    return folders


def check(cases: list[Case], work: Path, report: Report, cache: Path) -> None:
    go = require("go")
    env = go_environment(cache)
    folders = write_module(cases, work)
    program = work / "roundtrip"
    build = run([go, "build", "-o", program, "."], cwd=work, env=env)
    if build.returncode != 0:
        report.tool_output(build.stdout, folders, "go build", cwd=work)
        report.fail_all("the program did not build, so no sample was decoded")
        return
    vet = run([go, "vet", "./..."], cwd=work, env=env)
    if vet.returncode != 0:
        report.tool_output(vet.stdout, folders, "go vet", cwd=work)
        if not report.failed():
            report.fail_all(f"go vet exited {vet.returncode}: {vet.stdout}")
    round_trip = run([program], cwd=work, env=env)
    # The program writes "FAIL <sample>: <problem>", continued on lines that
    # start with blanks.
    current = None
    for line in round_trip.stdout.split("\n"):
        if line.startswith("FAIL "):
            current, _, problem = line[len("FAIL "):].partition(": ")
            if current in folders:
                report.fail(current, problem)
                continue
            current = None
        if current is not None and line.startswith(" "):
            report.problems[current][-1] += "\n" + line.strip()
        elif line.strip():
            report.fail_all(line)
    if round_trip.returncode != 0 and not report.failed():
        report.fail_all(f"round trip exited {round_trip.returncode} without a message")
