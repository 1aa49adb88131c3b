#!/usr/bin/env bash
# The Windows build for the Windows tests, into the desktop build's tree: scripts/windows.sh with
# the kit's Windows tests. Skipped (77) only where mingw-w64 is not installed.
# Usage: build_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "SKIP: mingw-w64 is not installed (apt install g++-mingw-w64-x86-64-posix)"; exit 77; }
started=$SECONDS
"$src/scripts/windows.sh" "$build/windows" -DSTARCATCH_WINDOWS_TESTS=ON
echo "Windows build and packages in $((SECONDS - started)) s"
# SDL as the game links it reads every kind of pad Windows has: Xbox pads (XInput, raw input,
# Windows.Gaming.Input), DirectInput pads, and PlayStation, Switch and other pads through HIDAPI.
config="$build/windows/sdl2/include/SDL2/SDL_config.h"
for backend in XINPUT RAWINPUT WGI DINPUT HIDAPI; do
  grep -q "^#define SDL_JOYSTICK_$backend 1" "$config" ||
    { echo "FAIL: SDL is built without its $backend joysticks" >&2; exit 1; }
done
