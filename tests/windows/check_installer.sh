#!/usr/bin/env bash
# The installer under Wine, silently, in a prefix of its own:
#   check_installer.sh WINEPREFIX setup.exe portable.zip sample.json
# As an administrator it puts both programs and the loader under Program
# Files with a Start-menu entry and an uninstall entry (HKLM); the installed
# tarnwick-cli.exe validates a sample; while it runs, neither installing over
# it nor uninstalling it goes ahead; then the uninstaller removes all of it.
# With /CurrentUser the same goes to the user's own folders (HKCU), as for a
# user without administrator rights. The zip holds the same programs.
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

user_programs="$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Local/Programs/Tarnwick"
user_shortcut="$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tarnwick.lnk"

# The value of an uninstall entry's item, or "" (reg prints "    NAME    TYPE    VALUE").
entry_value() {
  wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

# Installs with the given switches and checks the files, the shortcut and the
# uninstall entry; then uninstalls and checks that nothing is left.
install_and_remove() {
  local mode=$1 folder=$2 link=$3 root=$4
  wine_run "$setup" /S $mode
  wineserver --wait
  for f in tarnwick.exe tarnwick-cli.exe WebView2Loader.dll Uninstall.exe; do
    [ -f "$folder/$f" ] || fail "$mode: not installed: $folder/$f"
  done
  [ -f "$link" ] || fail "$mode: no Start-menu entry at $link"
  local key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnwick"
  [ "$(entry_value "$key" Publisher)" = Tarnwick ] || fail "$mode: the uninstall entry names no publisher"
  [ -n "$(entry_value "$key" DisplayVersion)" ] || fail "$mode: the uninstall entry has no version"
  size=$(entry_value "$key" EstimatedSize)
  [ -n "$size" ] && [ "$((size))" -gt 0 ] || fail "$mode: the uninstall entry's size is '$size'"
  uninstall=$(entry_value "$key" QuietUninstallString)
  [[ "$uninstall" == *"$mode /S" ]] || fail "$mode: the uninstaller is not told its mode: $uninstall"

  out=$(wine_run "$(wine_run winepath -w "$folder/tarnwick-cli.exe" | tr -d '\r')" validate "$(wine_run winepath -w "$sample" | tr -d '\r')")
  status=$?
  [ "$status" = 0 ] || fail "$mode: installed tarnwick-cli.exe validate exited $status"
  [ "$out" = "Valid JSON — 3 models detected." ] || fail "$mode: installed tarnwick-cli.exe said: $out"

  # A running copy (here the command line, waiting for its input) keeps
  # both the installer and the uninstaller from touching the files. The
  # uninstaller runs in place (_?=) so that its own status answers; NSIS
  # takes that switch only unquoted, so only in a folder without blanks.
  if [[ "$folder" != *" "* ]]; then refused_while_running "$mode" "$folder"; fi

  # The uninstaller copies itself away and waits for nothing; the server's
  # wait covers the copy too.
  wine_run "$(wine_run winepath -w "$folder/Uninstall.exe" | tr -d '\r')" /S $mode
  wineserver --wait
  [ -e "$folder" ] && fail "$mode: left behind: $(ls -A "$folder")"
  [ -f "$link" ] && fail "$mode: the Start-menu entry is left"
  wine_run reg query "$key" >/dev/null 2>&1 && fail "$mode: the uninstall entry is left in the registry"
}

refused_while_running() {
  local mode=$1 folder=$2
  local fifo="$tmp/stdin"
  mkfifo "$fifo"
  wine_run "$(wine_run winepath -w "$folder/tarnwick-cli.exe" | tr -d '\r')" validate <"$fifo" >/dev/null 2>&1 &
  local running=$!
  exec 8>"$fifo"
  waitfor() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
  waitfor 'pgrep -f "tarnwick-cli.exe.*validate" >/dev/null' || fail "$mode: the command line did not start"
  # Wine's processes must not keep the command line's input open (fd 8).
  wine_run "$setup" /S $mode 8>&-
  status=$?
  [ "$status" = 3 ] || fail "$mode: installing over a running copy: status $status, expected 3"
  local windows_folder
  windows_folder=$(wine_run winepath -w "$folder" 8>&- | tr -d '\r')
  wine_run "$windows_folder\\Uninstall.exe" /S $mode "_?=$windows_folder" 8>&-
  status=$?
  [ "$status" = 3 ] || fail "$mode: uninstalling a running copy: status $status, expected 3"
  [ -f "$folder/tarnwick.exe" ] && [ -f "$folder/tarnwick-cli.exe" ] || fail "$mode: uninstalled while running"
  exec 8>&-
  wait $running
  rm -f "$fifo"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
install_and_remove /AllUsers "$program_files" "$shortcut" HKLM
install_and_remove /CurrentUser "$user_programs" "$user_shortcut" HKCU

listing=$(cmake -E tar tf "$zip")
for f in tarnwick.exe tarnwick-cli.exe WebView2Loader.dll; do
  grep -q "/$f\$" <<<"$listing" || fail "the zip lacks $f"
done

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "installer checks passed"
