#!/usr/bin/env bash
# Makes a release a packager can check, into DIR (default build/release-VERSION): the source
# tarball starcatch-VERSION.tar.gz (the same bytes as the Debian source package's
# starcatch_VERSION.orig.tar.gz), the Debian source package (.dsc and .debian.tar.xz) and its
# .deb, the Windows zip and installer, the web site as starcatch-VERSION-web.tar.gz, and
# SHA256SUMS of them all (check with `sha256sum -c SHA256SUMS` in DIR). From a git checkout
# the working tree must be committed, so the release is a commit's. With --chroot TARBALL the
# .deb is built in a clean chroot (scripts/package.sh --chroot).
# Usage: scripts/release.sh [--chroot TARBALL] [DIR]
set -euo pipefail
chroot=()
if [ "${1:-}" = --chroot ]; then chroot=(--chroot "$(realpath "${2:?--chroot needs a tarball}")"); shift 2; fi
cd "$(dirname "$0")/.."
src=$PWD
if command -v git >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ] &&
    [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "starcatch: the working tree has changes that are not committed; a release is a commit's" >&2
  exit 1
fi
scripts/deps.sh package
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
out=$(realpath -m "${1:-build/release-$upstream}")
rm -rf "$out"
mkdir -p "$out"

# The Debian packages, and their orig tarball as the release's source tarball.
scripts/package.sh "${chroot[@]}" "$src/build/release-package" >/dev/null
pkg="$src/build/release-package"
cp "$pkg/starcatch_$upstream.orig.tar.gz" "$out/starcatch-$upstream.tar.gz"
cp "$pkg/starcatch_$upstream.orig.tar.gz" "$pkg/starcatch_$version.dsc" \
  "$pkg/starcatch_$version.debian.tar.xz" "$pkg"/starcatch_"${version}"_*.deb "$out/"

# Windows: the portable zip and the installer.
scripts/windows.sh "$src/build/release-windows" | tail -n 2 | while read -r f; do cp "$f" "$out/"; done

# The web site, packed as the source tarball is: name order, root's, the changelog's time.
site=$(scripts/web.sh "$src/build/release-web" | tail -n 1)
case "$site" in /*) ;; *) site="$src/$site" ;; esac
(cd "$site" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\0' | LC_ALL=C sort -z |
  LC_ALL=C tar --null -T - -c --format=gnu --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
    --mode='u+rw,go+r,go-w,a+X' --transform="s#^#starcatch-$upstream-web/#S") |
  gzip -9n >"$out/starcatch-$upstream-web.tar.gz"

(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum >SHA256SUMS)
cat "$out/SHA256SUMS"
echo "${out#"$src"/}"
