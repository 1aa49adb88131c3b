#!/usr/bin/env bash
# Builds the Debian package with the README's command and checks what is in it and what
# lintian says of it; then builds it again from a copy of the sources at another path, into
# another build directory on another file system where there is one, and requires the same
# bytes. Usage: deb_test.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
src="$1"
work="$2"
version="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
deb=$("$src/scripts/package.sh" "$work" | tail -n 1)
[ "$(basename "$deb")" = "starcatch_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $deb"
diff -u "$src/tests/package/expected-contents.txt" \
  <(dpkg-deb --contents "$deb" | awk '{print $1, $6}' | sed 's#^\(.\)[^ ]* #\1 #' | sort -k2) ||
  fail "the package's contents changed"
dpkg-deb --field "$deb" Depends | grep -q 'fonts-ipafont-gothic' || fail "no font dependency"
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "no computed library dependencies"
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# Errors and warnings fail; the remaining notes are listed in CONTRIBUTING.md.
out=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$out"
! echo "$out" | grep -q '^[EW]:' || fail "lintian reports errors or warnings"

# Nothing of the build's paths in the package.
tree=$(mktemp -d)
other=$(mktemp -d -p "$([ -d /dev/shm ] && [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$tree" "$other"' EXIT
dpkg-deb -x "$deb" "$tree"
! grep -rlaF -e "$src" -e "$(realpath "$work")" "$tree" || fail "a build path is in the package"

# The same sources elsewhere, with their history (the package's times come from the last commit).
mkdir "$other/src"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && tar --null -T - -cf -) | tar -xf - -C "$other/src"
# A worktree's .git is a file naming the repository: copied, it still works.
if [ -e "$src/.git" ]; then cp -a "$src/.git" "$other/src/.git"; fi
again=$(env -u SOURCE_DATE_EPOCH "$other/src/scripts/package.sh" "$other/build" | tail -n 1)
case "$again" in /*) ;; *) again="$other/src/$again" ;; esac
cmp "$deb" "$again" || fail "the package built at $other differs from the one built at $work"
echo "package test passed: $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb --field "$deb" Installed-Size) KiB"
