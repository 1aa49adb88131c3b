#!/usr/bin/env bash
# The Windows build again, in another build directory (SDL 2 taken from the first): the
# programs, the zip and the installer are the same bytes as the first build's.
# Usage: reproducible_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
win="$build/windows"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$win/starcatch-headless.exe" ] || { echo "SKIP: no Windows build in $win (scripts/windows.sh)"; exit 77; }
again="$build/windows-again"
rm -rf "$again"
mkdir -p "$again"
trap 'rm -rf "$again"' EXIT
ln -s "$(realpath "$win/sdl2")" "$again/sdl2"
# The time the first build packed with (a commit since then changes the default).
SOURCE_DATE_EPOCH=$(sed -n 's/^set(CPACK_STARCATCH_SOURCE_DATE_EPOCH "\(.*\)")$/\1/p' "$win/CPackConfig.cmake")
[ -n "$SOURCE_DATE_EPOCH" ] || fail "the first build names no SOURCE_DATE_EPOCH"
export SOURCE_DATE_EPOCH
"$src/scripts/windows.sh" "$again" >/dev/null
for f in Starcatch.exe starcatch-headless.exe starcatch-*-windows-x64.zip starcatch-*-setup-x64.exe; do
  first=$(echo "$win"/$f)
  [ -f "$first" ] || fail "the first build has no $f"
  cmp "$first" "$again/$(basename "$first")" || fail "$(basename "$first") differs between two builds"
done
echo "two Windows builds give the same programs, zip and installer"
