"""Finding and running the real toolchains. A missing tool fails the check:
a check that quietly skips would pass on a machine that checked nothing."""
from __future__ import annotations

import shutil
import subprocess
from pathlib import Path

CLIENTS_DIR = Path(__file__).resolve().parent.parent
NODE_MODULES = CLIENTS_DIR / "node_modules"
INSTALL_HINT = f"run {CLIENTS_DIR.parent.parent / 'scripts' / 'install-deps.sh'}"


class ToolMissing(Exception):
    pass


def require(program: str) -> str:
    path = shutil.which(program)
    if path is None:
        raise ToolMissing(f"{program} not found; {INSTALL_HINT}")
    return path


def require_node_package(relative: str) -> Path:
    path = NODE_MODULES / relative
    if not path.exists():
        raise ToolMissing(f"{path} not found; {INSTALL_HINT}")
    return path


def run(command: list, cwd: Path | None = None, env: dict | None = None,
        timeout: int = 480) -> subprocess.CompletedProcess:
    """Runs a tool with its standard error folded into its output."""
    return subprocess.run([str(part) for part in command], cwd=cwd, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace", timeout=timeout)
