#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the project's .clang-format: every file, or the
# files given. With --check it changes nothing, lists the files that differ and fails when any
# does (the test command runs it so).
# Usage: scripts/format.sh [--check] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
if ! command -v clang-format >/dev/null; then
  echo "starcatch: clang-format is not installed (scripts/deps.sh test installs it)" >&2
  # The check is skipped on a contributor's machine without it, never under CI.
  [ "$check" = 1 ] && [ "${CI:-}" != true ] && exit 77
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find platform Starcatch tools tests bench web -name node_modules -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ "$check" = 0 ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  clang-format --style=file "$f" | cmp -s - "$f" || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "starcatch: these files differ from .clang-format (scripts/format.sh FILE... formats them):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
