#!/usr/bin/env bash
# The kit's portable unit tests and the progress file's Windows cases, under Wine.
# Usage: kit_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/wine.sh"
cd "$win"
wine ./kit_tests_windows.exe --gtest_brief=1
