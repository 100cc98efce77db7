# What the scripts that run window programs under Wine share, sourced with
# the Wine prefix as its argument:
#   source wine_checks.sh WINEPREFIX
# wine_run (a program in that prefix), a scratch folder $tmp, fail (counts
# a failure), end_checks (the script's status), and a clean-up on exit that
# ends every process the script started (after before_cleanup, which a
# script may define).
wine_prefix=$1
wine_runner=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake/windows" && pwd)/wine-run.sh
wine_run() { "$wine_runner" "$wine_prefix" "$@"; }
export WINEPREFIX="$wine_prefix"
tmp=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
before_cleanup() { :; }
cleanup() {
  before_cleanup
  kill $(jobs -p) 2>/dev/null
  timeout 30 wineserver --wait || wineserver --kill
  rm -rf "$tmp"
}
trap cleanup EXIT
# Exits 1 when a check failed, else prints the message and exits 0.
end_checks() {
  if [ $failures -gt 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "$1"
}

# The prefix is made before any window is looked for.
wine_run cmd /c exit 0 >/dev/null 2>&1
