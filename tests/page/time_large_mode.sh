#!/usr/bin/env bash
# Measures a large paste and a large Load File through the real window under
# Xvfb (see large_mode_timing.cpp). Usage:
#   time_large_mode.sh paste 1000 20000   # a 1 MB and a 20 MB paste
#   time_large_mode.sh load 100           # a 100 MB file
#   time_large_mode.sh --no-large-mode paste 100 250 500
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
exec "$(dirname "$0")/run_timing.sh" page_large_mode_timing "$@"
