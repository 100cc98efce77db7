# Shared by the package checks: a scratch folder removed on exit, failure
# reporting, and the exact list of files an installation must hold.

APP_ID=io.tarnwick.Tarnwick

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# installed_files WITH_WINDOW: every file an installation under /usr holds,
# sorted. The desktop files come only with the window program they launch.
installed_files() {
  {
    echo usr/bin/tarnwick-cli
    echo usr/share/man/man1/tarnwick-cli.1.gz
    if [ "$1" = 1 ]; then
      echo usr/bin/tarnwick
      echo usr/share/man/man1/tarnwick.1.gz
      echo "usr/share/applications/$APP_ID.desktop"
      echo "usr/share/metainfo/$APP_ID.metainfo.xml"
      echo "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"
      echo "usr/share/icons/hicolor/48x48/apps/$APP_ID.png"
    fi
  } | LC_ALL=C sort
}

# expect_tree ROOT WITH_WINDOW: ROOT holds exactly the installed files, no
# more and no fewer.
expect_tree() {
  local actual
  actual=$(cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$(installed_files "$2")" ]; then
    diff <(installed_files "$2") <(echo "$actual") >&2 || true
    fail "$1 does not hold the expected files (< expected, > found)"
  fi
}
