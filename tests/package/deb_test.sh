#!/usr/bin/env bash
# Builds the Debian source and binary packages with the README's command, on this system, and
# checks what is in the package and what lintian says of them; then builds them again from a
# copy of the sources (without their history) at another path, into another build directory on
# another file system where there is one, and requires the same bytes.
# Usage: deb_test.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
src="$1"
work="$2"
version="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
deb=$("$src/scripts/package.sh" "$work" | tail -n 1)
revision=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
[ "${revision%-*}" = "$version" ] || fail "debian/changelog's newest version $revision is not the project's $version"
[ "$(basename "$deb")" = "starcatch_${revision}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"
diff -u "$src/tests/package/expected-contents.txt" \
  <(dpkg-deb --contents "$deb" | awk '{print $1, $6}' | sed 's#^\(.\)[^ ]* #\1 #' | sort -k2) ||
  fail "the package's contents changed"
dpkg-deb --field "$deb" Depends | grep -q 'fonts-ipafont-gothic' || fail "no font dependency"
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "no computed library dependencies"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"
[ "$(dpkg-deb --field "$deb" Version)" = "$revision" ] || fail "the package's version is not $revision"
# Any tag fails, pedantic and informational ones too; the overrides (explained beside them in
# debian/) are listed.
out=$(cd "$(dirname "$deb")" && lintian --pedantic --info --show-overrides ./*.dsc ./*.deb 2>&1 |
  grep -v 'running with root privileges' || true)
echo "$out"
! echo "$out" | grep -q '^[EWIP]:' || fail "lintian has something to say"

# Nothing of the build's paths in the package.
tree=$(mktemp -d)
other=$(mktemp -d -p "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$tree" "$other"' EXIT
dpkg-deb -x "$deb" "$tree"
! grep -rlaF -e "$src" -e "$(realpath "$work")" "$tree" || fail "a build path is in the package"

# The same sources elsewhere, without their history (the times come from the changelog).
mkdir "$other/src"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && tar --null -T - -cf - 2>/dev/null) | tar -xf - -C "$other/src"
again=$(env -u SOURCE_DATE_EPOCH "$other/src/scripts/package.sh" "$other/build" | tail -n 1)
case "$again" in /*) ;; *) again="$other/src/$again" ;; esac
for f in "$(dirname "$deb")"/*.deb "$(dirname "$deb")"/*.dsc "$(dirname "$deb")"/*.tar.*; do
  cmp "$f" "$(dirname "$again")/$(basename "$f")" ||
    fail "$(basename "$f") built at $other differs from the one built at $work"
done
echo "package test passed: $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb --field "$deb" Installed-Size) KiB"
