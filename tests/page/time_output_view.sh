#!/usr/bin/env bash
# Measures the code view with megabytes of generated code in the real window
# under Xvfb: Generate until the code is painted, tab switches, and the
# longest frame gap while scrolling. Usage: time_output_view.sh [MEGABYTES
# [SHAPES]] (default 3.3 MB of records in 12000 shapes, about 4 MB of code per
# language). TARNWICK_BUILD_DIR picks another build folder than the release
# preset's.
exec "$(dirname "$0")/run_timing.sh" page_output_view_timing "${1:-3.3}" "${2:-12000}"
