# Shell functions for measuring a process tree's memory, sourced by the
# window's memory measurements.

# Every process below $1, children before their own children.
descendants() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    descendants "$child"
  done
}

# The resident memory of process $1 in KB; 0 once it has gone.
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
