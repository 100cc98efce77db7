#!/usr/bin/env bash
# The installer under Wine, silently, in a prefix of its own:
#   check_installer.sh WINEPREFIX setup.exe portable.zip sample.json
# It puts both programs and the loader under Program Files with a Start-menu
# entry and an uninstall entry; the installed tarnwick-cli.exe validates a
# sample; the uninstaller removes all of it. The zip holds the same programs.
set -uo pipefail
prefix=$1 setup=$2 zip=$3 sample=$4
here=$(cd "$(dirname "$0")" && pwd)
wine_run() { "$here/../../cmake/windows/wine-run.sh" "$prefix" "$@"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wine_run cmd /c exit 0 >/dev/null 2>&1
export WINEPREFIX="$prefix" WINEDEBUG=-all
program_files="$prefix/drive_c/Program Files/Tarnwick"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarnwick.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwick'

wine_run "$setup" /S
wineserver --wait
for f in tarnwick.exe tarnwick-cli.exe WebView2Loader.dll Uninstall.exe; do
  [ -f "$program_files/$f" ] || fail "not installed: Program Files/Tarnwick/$f"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
wine_run reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry in the registry"

out=$(wine_run "C:\\Program Files\\Tarnwick\\tarnwick-cli.exe" validate "$(wine_run winepath -w "$sample" | tr -d '\r')")
status=$?
[ "$status" = 0 ] || fail "installed tarnwick-cli.exe validate exited $status"
[ "$out" = "Valid JSON — 3 models detected." ] || fail "installed tarnwick-cli.exe said: $out"

# The uninstaller copies itself away and waits for nothing; the server's
# wait covers the copy too.
wine_run "C:\\Program Files\\Tarnwick\\Uninstall.exe" /S
wineserver --wait
[ -e "$program_files" ] && fail "left behind: $(ls -A "$program_files")"
[ -f "$shortcut" ] && fail "the Start-menu entry is left"
wine_run reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is left in the registry"

listing=$(cmake -E tar tf "$zip")
for f in tarnwick.exe tarnwick-cli.exe WebView2Loader.dll; do
  grep -q "/$f\$" <<<"$listing" || fail "the zip lacks $f"
done

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "installer checks passed"
