#!/usr/bin/env python3
"""Runs a command several times; prints its best wall and CPU (user + system)
times in seconds. Usage: best_time.py RUNS COMMAND..."""
import resource
import subprocess
import sys
import time

runs = int(sys.argv[1])
command = sys.argv[2:]
best_wall = best_cpu = float("inf")
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    code = subprocess.call(command, stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if code != 0:
        sys.exit(f"exit {code}: {' '.join(command)}")
    best_wall, best_cpu = min(best_wall, wall), min(best_cpu, cpu)
print(f"{best_wall:.3f} {best_cpu:.3f}")
