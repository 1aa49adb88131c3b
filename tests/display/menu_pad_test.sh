#!/usr/bin/env bash
# The pause menu in a real SDL window under Xvfb with a window manager, driven by SDL's virtual
# game controller and clicks: host_sdl_tests' window cases, which need a focused window.
# Usage: menu_pad_test.sh HOST_SDL_TESTS. Exits 77 (skipped) where no X server can be started.
set -euo pipefail
tests=$(realpath "$1")
source "$(dirname "$0")/xsession.sh"
start_x
mkdir -m 0700 "$tmp/run"
env -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$tmp/run" STARCATCH_MENU_WINDOW_TEST=1 \
  "$tests" --gtest_filter='SdlMenuWindow.*'
