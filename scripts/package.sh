#!/usr/bin/env bash
# Builds the Debian source package and the binary package from debian/ into BUILD_DIR
# (default build/package): the source tarball (scripts/source-tarball.sh) as
# starcatch_VERSION.orig.tar.gz, the .dsc with its debian.tar.xz, and
# starcatch_VERSION-REVISION_ARCH.deb, whose path is the last line printed. By default on this
# system (its missing build dependencies are installed first); with --chroot TARBALL, in a
# clean chroot made from that mmdebstrap tarball by sbuild in unshare mode, where only the
# Build-Depends are installed. The times are the changelog's date, so the same sources give
# the same bytes.
# Usage: scripts/package.sh [--chroot TARBALL] [BUILD_DIR]
set -euo pipefail
chroot=""
if [ "${1:-}" = --chroot ]; then chroot=$(realpath "${2:?--chroot needs a tarball}"); shift 2; fi
cd "$(dirname "$0")/.."
if [ -n "$chroot" ]; then scripts/deps.sh sbuild; else scripts/deps.sh package; fi
given="${1:-build/package}"
dir=$(realpath -m "$given")
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
export SOURCE_DATE_EPOCH

# Each build starts from the tarball alone, so nothing of an earlier build or of the working
# tree's build folders gets in. Only this script's own outputs are removed from the folder.
mkdir -p "$dir"
rm -rf "$dir"/starcatch[_-]* "$dir/build.log" "$dir/source.log"
scripts/source-tarball.sh "$dir/starcatch_$upstream.orig.tar.gz"
tar -xzf "$dir/starcatch_$upstream.orig.tar.gz" -C "$dir"
tree="$dir/starcatch-$upstream"
# debian/ with the tarball's times and modes, so debian.tar.xz does not depend on the checkout.
cp -r debian "$tree/debian"
chmod -R u+rw,go+r,go-w "$tree/debian"
find "$tree/debian" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$dir" && dpkg-source --build "$tree" >"$dir/source.log")
if [ -n "$chroot" ]; then
  # The chroot reaches the Debian archive through the sources the tarball was made with.
  (cd "$dir" && sbuild --chroot-mode=unshare --chroot="$chroot" --dist=bookworm --arch="$arch" \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade \
    --nolog "starcatch_$version.dsc" >"$dir/build.log" 2>&1) ||
    { tail -n 60 "$dir/build.log" >&2; echo "starcatch: the build in the chroot failed (log: $dir/build.log)" >&2; exit 1; }
else
  (cd "$tree" && dpkg-buildpackage --build=binary --no-sign >"$dir/build.log" 2>&1) ||
    { tail -n 60 "$dir/build.log" >&2; echo "starcatch: the package build failed (log: $dir/build.log)" >&2; exit 1; }
fi
rm -rf "$tree"
deb="$dir/starcatch_${version}_$arch.deb"
[ -f "$deb" ] || { echo "starcatch: no $deb came out (log: $dir/build.log)" >&2; exit 1; }
echo "$given/$(basename "$deb")"
