#!/usr/bin/env python3
"""Runs a command and prints its peak resident memory (MB) and wall time."""
import resource
import subprocess
import sys
import time

start = time.monotonic()
code = subprocess.call(sys.argv[1:], stdout=subprocess.DEVNULL)
elapsed = time.monotonic() - start
peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"exit {code}, peak {peak_kb / 1024:.1f} MB, {elapsed:.2f} s: {' '.join(sys.argv[1:])}")
sys.exit(code)
