#!/usr/bin/env bash
# Packs the sources into OUT (a .tar.gz) under the folder starcatch-VERSION/: the files a
# clean clone has (in a git checkout the tracked and the new unignored files, as they stand in
# the working tree; elsewhere every file .gitignore does not leave out) but debian/, which is
# the Debian source package's own part (its debian.tar.xz beside this tarball), in name order,
# owned by root, with the changelog's date as every file's time and modes reduced to rw-r--r--
# or rwxr-xr-x. The same sources give the same bytes wherever and whenever they are packed.
# Usage: scripts/source-tarball.sh OUT
set -euo pipefail
out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
version=$(sed -n '1s/^starcatch (\([^)-]*\)\(-[^)]*\)\?).*/\1/p' debian/changelog)
[ -n "$version" ] || { echo "starcatch: no version in debian/changelog" >&2; exit 1; }
epoch=$(date -d "$(sed -n 's/^ -- .*  //p' debian/changelog | head -n 1)" +%s)
list() {
  # Only this tree's own repository: a copy inside another checkout (a build folder) is no clone.
  if command -v git >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    # Deleted but not yet committed files are gone from the tree, so from the tarball too.
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do
        case "$f" in debian/*) continue ;; esac
        if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
      done
  else
    # What .gitignore leaves out stays out here too (a progress file, traces, dumps).
    local skip=(-path ./.git -o -path ./debian) p
    while IFS= read -r p; do
      case "$p" in '' | '#'*) continue ;; esac
      p=${p%/}
      case "$p" in
      /*) skip+=(-o -path "./${p#/}") ;;
      */*) skip+=(-o -path "./$p") ;;
      *) skip+=(-o -name "$p") ;;
      esac
    done <.gitignore
    find . \( "${skip[@]}" \) -prune -o \( -type f -o -type l \) -printf '%P\0'
  fi
}
mkdir -p "$(dirname "$out")"
list | LC_ALL=C sort -z | LC_ALL=C tar --null -T - -c --format=gnu --sort=name --mtime="@$epoch" \
  --owner=0 --group=0 --numeric-owner --mode='u+rw,go+r,go-w,a+X' \
  --transform="s#^#starcatch-$version/#S" | gzip -9n >"$out.part"
mv "$out.part" "$out"
