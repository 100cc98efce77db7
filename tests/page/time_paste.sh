#!/usr/bin/env bash
# Measures pastes into the text area through the real window under Xvfb, by
# Ctrl+V and by right-click → Paste (see paste_timing.cpp). Usage:
#   time_paste.sh 7.6 30 137 1000 20000   # sizes in KB, both ways
#   time_paste.sh key 137                 # Ctrl+V only ("menu": the menu only)
# TARNWICK_BUILD_DIR picks another build folder than the release preset's.
exec "$(dirname "$0")/run_timing.sh" page_paste_timing "$@"
