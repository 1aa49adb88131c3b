#!/usr/bin/env bash
# Builds the Debian package with the README's command and checks what is in it and what
# lintian says of it. Usage: deb_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
deb=$("$src/scripts/package.sh" "$work" | tail -n 1)
[ "$(basename "$deb")" = "starcatch_1.0.0_$(dpkg --print-architecture).deb" ] || fail "package named $deb"
diff -u "$src/tests/package/expected-contents.txt" \
  <(dpkg-deb --contents "$deb" | awk '{print $1, $6}' | sed 's#^\(.\)[^ ]* #\1 #' | sort -k2) ||
  fail "the package's contents changed"
dpkg-deb --field "$deb" Depends | grep -q 'fonts-ipafont-gothic' || fail "no font dependency"
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "no computed library dependencies"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"
# Errors and warnings fail; the remaining notes are listed in the README.
out=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$out"
! echo "$out" | grep -q '^[EW]:' || fail "lintian reports errors or warnings"
echo "package test passed"
