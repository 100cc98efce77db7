"""Collects what went wrong, per sample, and prints the verdict."""
from __future__ import annotations

import re
from pathlib import Path

from .case import Case


class Report:
    def __init__(self, cases: list[Case]):
        self.names = [case.name for case in cases]
        self.problems: dict[str, list[str]] = {name: [] for name in self.names}
        self.general: list[str] = []

    def fail(self, case_name: str, message: str) -> None:
        self.problems[case_name].append(message.rstrip())

    def fail_all(self, message: str) -> None:
        self.general.append(message.rstrip())

    def tool_output(self, output: str, case_dirs: dict[str, Path], tool: str, cwd: Path | None = None) -> None:
        """Files a compiler's messages under the samples whose files they name,
        by absolute path or, for tools that shorten them, relative to cwd.

        Lines that name no sample's folder follow the last one that did (a
        message's source excerpt and caret); lines before any go to all."""
        patterns = {}
        for name, folder in case_dirs.items():
            forms = [str(folder)]
            if cwd is not None and folder.is_relative_to(cwd):
                forms.append(str(folder.relative_to(cwd)))
            patterns[name] = re.compile("|".join(r"(?<![\w.-])" + re.escape(f) + "/" for f in forms))
        current = None
        for line in output.split("\n"):
            named = next((name for name, pattern in patterns.items() if pattern.search(line)), None)
            if named is not None:
                current = named
            if not line.strip():
                continue
            if current is None:
                self.general.append(f"{tool}: {line}")
            else:
                self.problems[current].append(f"{tool}: {line}")

    def failed(self) -> bool:
        return bool(self.general) or any(self.problems.values())

    def print(self, language: str) -> None:
        for message in self.general:
            print(f"FAIL {language}: {message}")
        for name in self.names:
            if self.problems[name]:
                print(f"FAIL {language} {name}")
                for message in self.problems[name]:
                    print("    " + message.replace("\n", "\n    "))
            elif self.general:
                print(f"FAIL {language} {name}: not shown to pass, see the failures above")
            else:
                print(f"ok   {language} {name}")
        failed = sum(1 for name in self.names if self.problems[name] or self.general)
        print(f"{len(self.names) - failed} passed, {failed} failed")
