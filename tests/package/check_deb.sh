#!/usr/bin/env bash
# Builds the Debian package with CPack, reads its control fields and contents,
# unpacks it into a scratch root with dpkg -x and runs the unpacked
# tarnwick-cli there.
# usage: check_deb.sh BUILD_DIR WITH_WINDOW(0|1) VERSION SAMPLE_JSON
set -euo pipefail
. "$(dirname "$0")/lib.sh"
build=$1 with_window=$2 version=$3 sample=$4

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/tarnwick_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$scratch/out" >&2; fail "no tarnwick_${version}_${arch}.deb"; }

field() { dpkg-deb --field "$deb" "$1"; }
for expected in "Package=tarnwick" "Version=$version" "Architecture=$arch" "Section=devel"; do
  [ "$(field "${expected%%=*}")" = "${expected#*=}" ] || fail "${expected%%=*} is '$(field "${expected%%=*}")'"
done
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long description"

# Depends is computed from what the binaries link, so the libraries they
# really need must be named there.
depends=$(field Depends)
needed=(libc6 libstdc++6)
if [ "$with_window" = 1 ]; then needed+=(libgtk-4-1 libwebkitgtk-6.0-4); fi
for lib in "${needed[@]}"; do
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] || fail "Depends lacks $lib: $depends"
done

# Everything belongs to root and nothing is writable by group or others.
loose=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" || substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"')
[ -z "$loose" ] || fail "entries with wrong owner or mode: $loose"

root=$scratch/root
dpkg -x "$deb" "$root"
expect_tree "$root" "$with_window"
file "$root/usr/bin/tarnwick-cli" | grep -q ', stripped' || fail "tarnwick-cli is not stripped"

cli=$root/usr/bin/tarnwick-cli
message=$("$cli" validate "$sample") || fail "the unpacked tarnwick-cli refused $sample"
[ "$message" = "Valid JSON — 3 models detected." ] || fail "validate printed '$message'"
status=0
printf '{"id":' | "$cli" validate 2>"$scratch/err" || status=$?
[ "$status" = 1 ] && grep -q '^line 1, column 7: ' "$scratch/err" ||
  fail "a truncated sample gave status $status and '$(cat "$scratch/err")'"

echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
echo "Depends: $depends"
echo "PASS: package built, unpacked and run"
