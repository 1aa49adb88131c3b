#!/usr/bin/env bash
# The Debian source package as a distribution builds and tests it: built twice by sbuild in
# unshare mode, in a clean chroot made from the cached bare Debian 12 (shared with the
# fresh-system test) where only the Build-Depends are installed, the second time from a copy of
# the sources at another path; both builds must give the same bytes. Then lintian
# (--pedantic --info) must have nothing to say of the source and binary packages beyond their
# explained overrides, and the package's autopkgtest must pass, run by autopkgtest-virt-unshare
# on the same base system. Exits 77 (skipped) where no user namespace or no package can be had;
# a missing tool fails under CI=true, where scripts/deps.sh test installs it.
# Usage: clean_build_test.sh SOURCE_DIR CACHE_DIR WORK_DIR
set -euo pipefail
src=$(realpath "$1")
cache=$(realpath -m "$2")
work=$(realpath -m "$3")
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
missing() { if [ "${CI:-}" = true ]; then fail "$*"; else skip "$*"; fi; }
for tool in sbuild mmdebstrap autopkgtest lintian unshare flock; do
  command -v "$tool" >/dev/null || missing "$tool is not installed (scripts/deps.sh test installs it)"
done
grep -q "^$(id -un):" /etc/subuid 2>/dev/null && grep -q "^$(id -un):" /etc/subgid 2>/dev/null ||
  missing "$(id -un) has no subordinate ids for sbuild's unshare mode (scripts/deps.sh test gives root some)"
unshare --map-auto --map-root-user true 2>/dev/null ||
  skip "this system lets no process make a user namespace (a container without it?)"
source "$src/tests/fresh/base_system.sh"
base_system "$cache"
started=$SECONDS

rm -rf "$work"
mkdir -p "$work"
deb=$("$src/scripts/package.sh" --chroot "$base" "$work/one" | tail -n 1)
case "$deb" in /*) ;; *) deb="$src/$deb" ;; esac
echo "built in the chroot in $((SECONDS - started)) s: $(basename "$deb")"

# The same sources elsewhere, without their history (the times come from the changelog).
mkdir "$work/src"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && tar --null -T - -cf - 2>/dev/null) | tar -xf - -C "$work/src"
"$work/src/scripts/package.sh" --chroot "$base" "$work/two" >/dev/null
for f in "$work"/one/*.deb "$work"/one/*.dsc "$work"/one/*.tar.*; do
  cmp "$f" "$work/two/$(basename "$f")" || fail "$(basename "$f") differs between the two builds"
done
echo "built again, the same bytes, after $((SECONDS - started)) s"

# Every tag lintian gives is a failure; the overrides it used are listed.
out=$(cd "$work/one" && lintian --pedantic --info --show-overrides ./*.dsc ./*.deb 2>&1 |
  grep -v 'running with root privileges' || true)
echo "$out"
! echo "$out" | grep -q '^[EWIPX]:' || fail "lintian has something to say"

rc=0
autopkgtest --output-dir "$work/autopkgtest" --setup-commands="apt-get update -qq" \
  "$work"/one/starcatch_*.dsc "$deb" -- unshare --tarball "$base" >"$work/autopkgtest.log" 2>&1 || rc=$?
sed -n '/@@@@ summary/,$p' "$work/autopkgtest.log"
[ "$rc" = 0 ] || { tail -n 40 "$work/autopkgtest.log" >&2; fail "autopkgtest exited $rc"; }
echo "clean build test passed in $((SECONDS - started)) s"
