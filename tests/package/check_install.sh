#!/usr/bin/env bash
# Installs the build into a scratch root, as a package manager would lay it
# out, and checks the desktop files with the validators that desktops and
# software centres use.
# usage: check_install.sh BUILD_DIR WITH_WINDOW(0|1)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 with_window=$2

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
expect_tree "$root" "$with_window"
if [ "$with_window" = 0 ]; then
  echo "PASS: command-line installation only (no window program in this build)"
  exit 0
fi

desktop=$root/usr/share/applications/$APP_ID.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
  fail "appstreamcli refused the metainfo file"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli refused the installed tree"

# The launcher must start a program and show an icon that the package holds.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no installed SVG"
file "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" | grep -q 'PNG image data, 48 x 48' ||
  fail "the bitmap icon is not a 48x48 PNG"
echo "PASS: installed tree validated"
