"""C# with the .NET SDK: one project holds every sample's generated file, each
in a namespace of its own, and a program that reads each sample into its root
type with System.Text.Json and writes it back. dotnet is slow to start, so
there is one build and one run for all samples.

The strict build is for code generated with --csharp-required: every warning
is an error, CS8618 (a non-nullable property left uninitialized) included,
and System.Text.Json refuses a sample that lacks a required member.

Offline and reproducible: the project uses nothing beyond the SDK's own
framework (System.Text.Json ships in it), a nuget.config with no package
source, caches under the build tree, and no build server left running."""
from __future__ import annotations

import json
import os
import re
import shutil
from pathlib import Path
from xml.sax.saxutils import escape

from .case import Case
from .json_compare import round_trip_problem
from .report import Report
from .toolchain import CLIENTS_DIR, require, run

ROUND_TRIP_PROGRAM = CLIENTS_DIR / "csharp" / "RoundTrip.cs"

# The first line of a generated file's declarations; the namespace goes
# in front of it, after the directive and the using lines.
_FIRST_CLASS = re.compile(r"^(?:public class |\[System\.Text\.Json\.Serialization\.JsonConverter\()",
                          re.MULTILINE)
# The namespace a file names itself.
_OWN_NAMESPACE = re.compile(r"^namespace (.+);$", re.MULTILINE)


def find_dotnet() -> str | None:
    return shutil.which("dotnet")


def dotnet_environment(cache: Path) -> dict:
    env = dict(os.environ)
    env.update(DOTNET_CLI_HOME=str(cache / "home"), NUGET_PACKAGES=str(cache / "packages"),
               DOTNET_NOLOGO="1", DOTNET_CLI_TELEMETRY_OPTOUT="1", DOTNET_SKIP_FIRST_TIME_EXPERIENCE="1",
               DOTNET_CLI_WORKLOAD_UPDATE_NOTIFY_DISABLE="1", DOTNET_GENERATE_ASPNET_CERTIFICATE="0",
               MSBUILDDISABLENODEREUSE="1", DOTNET_CLI_USE_MSBUILD_SERVER="0")
    return env


def target_framework(dotnet: str, env: dict) -> str:
    """The framework of the newest SDK, which that SDK always has in full."""
    version = run([dotnet, "--version"], env=env, timeout=120).stdout.strip()
    major = re.match(r"(\d+)\.", version)
    if major is None:
        raise RuntimeError(f"dotnet --version gave {version!r}")
    return f"net{major.group(1)}.0"


def namespace_of(case: Case) -> str:
    return "Check_" + re.sub(r"\W", "_", case.name)


def generated_namespace(case_name: str) -> str:
    """The --namespace of a sample of the strict build; one of its parts is a
    C# keyword, so that the escape is compiled too."""
    return f"Required.in.{case_name}"


def in_namespace(generated: str, namespace: str) -> str:
    match = _FIRST_CLASS.search(generated)
    at = match.start() if match else len(generated)
    return generated[:at] + f"namespace {namespace};\n\n" + generated[at:]


def write_project(cases: list[Case], work: Path, framework: str, strict: bool) -> dict[str, Path]:
    folders = {}
    entries = []
    for case in cases:
        folder = work / case.name
        folder.mkdir(parents=True, exist_ok=True)
        folders[case.name] = folder
        generated = case.source.read_text(encoding="utf-8")
        # A file generated with --namespace keeps its own (as written, with
        # any @ escape, which a reference may use too); the others get one.
        own = _OWN_NAMESPACE.search(generated)
        namespace = own.group(1) if own else namespace_of(case)
        if not own:
            generated = in_namespace(generated, namespace)
        (folder / case.source.name).write_text(generated, encoding="utf-8")
        root = f"global::{namespace}.{case.root_type}"
        target = f"global::System.Collections.Generic.List<{root}>" if case.root_is_array else root
        # A JSON string literal is a valid C# string literal.
        entries.append(f"        ({json.dumps(case.name)}, {json.dumps(str(case.sample_path))}, "
                       f"json => RoundTrip<{target}>(json)),")
    shutil.copy(ROUND_TRIP_PROGRAM, work / "RoundTrip.cs")
    (work / "Checks.cs").write_text(
        "using System;\n\npublic static partial class Program\n{\n"
        "    static readonly (string, string, Func<string, string>)[] Checks =\n    {\n"
        + "\n".join(entries) + "\n    };\n}\n", encoding="utf-8")
    sources = [work / "RoundTrip.cs", work / "Checks.cs"] + [folders[c.name] / c.source.name for c in cases]
    compile_items = "\n".join(f'    <Compile Include="{escape(str(s))}" />' for s in sources)
    warnings = STRICT_WARNINGS if strict else PLAIN_WARNINGS
    (work / "Check.csproj").write_text(f"""<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <OutputType>Exe</OutputType>
    <TargetFramework>{framework}</TargetFramework>
    <Nullable>enable</Nullable>
{warnings}
    <ImplicitUsings>disable</ImplicitUsings>
    <EnableDefaultCompileItems>false</EnableDefaultCompileItems>
    <UseAppHost>false</UseAppHost>
    <InvariantGlobalization>true</InvariantGlobalization>
    <NuGetAudit>false</NuGetAudit>
    <GenerateDocumentationFile>false</GenerateDocumentationFile>
  </PropertyGroup>
  <ItemGroup>
{compile_items}
  </ItemGroup>
</Project>
""", encoding="utf-8")
    # No package source: the build uses the SDK's own framework only.
    (work / "nuget.config").write_text('<?xml version="1.0" encoding="utf-8"?>\n<configuration>\n'
                                       "  <packageSources>\n    <clear />\n  </packageSources>\n</configuration>\n")
    return folders


PLAIN_WARNINGS = """    <WarningsAsErrors>nullable</WarningsAsErrors>
    <!-- Properties are set by the deserializer, not by a constructor: the
         declarations carry no initializers, so CS8618 is not a fault here. -->
    <NoWarn>$(NoWarn);CS8618</NoWarn>"""
STRICT_WARNINGS = "    <TreatWarningsAsErrors>true</TreatWarningsAsErrors>"


def check(cases: list[Case], work: Path, report: Report, cache: Path, strict: bool = False) -> None:
    dotnet = require("dotnet")
    env = dotnet_environment(cache)
    framework = target_framework(dotnet, env)
    folders = write_project(cases, work, framework, strict)
    build = run([dotnet, "build", work / "Check.csproj", "--disable-build-servers", "-nologo", "-v:quiet",
                 "-clp:NoSummary", "-o", work / "bin"], cwd=work, env=env, timeout=1500)
    if build.returncode != 0:
        # MSBuild may print a message twice; each is filed once.
        messages = "\n".join(dict.fromkeys(line for line in build.stdout.split("\n") if "error" in line))
        report.tool_output(messages or build.stdout, folders, "dotnet build", cwd=work)
        report.fail_all("the project did not build, so no sample was read")
        return
    encoded = work / "encoded"
    encoded.mkdir()
    result = run([dotnet, work / "bin" / "Check.dll", encoded], cwd=work, env=env)
    current = None
    for line in result.stdout.split("\n"):
        if line.startswith("FAIL "):
            current, _, problem = line[len("FAIL "):].partition(": ")
            if current in folders:
                report.fail(current, "System.Text.Json: " + problem)
                continue
            current = None
        if current is not None and line.startswith(" "):
            report.problems[current][-1] += "\n" + line.strip()
        elif line.strip():
            report.fail_all(line)
    if result.returncode != 0 and not report.failed():
        report.fail_all(f"the round trip exited {result.returncode} without a message")
    for case in cases:
        output = encoded / f"{case.name}.json"
        if report.problems[case.name] or not output.exists():
            continue
        problem = round_trip_problem(case.sample_path.read_text(encoding="utf-8"),
                                     output.read_text(encoding="utf-8"))
        if problem:
            report.fail(case.name, problem)
