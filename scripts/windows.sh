#!/usr/bin/env bash
# Builds Starcatch for 64-bit Windows with Debian's mingw-w64 into BUILD_DIR (default
# build/windows): SDL 2 from Debian's own source package, built once into the build tree and
# reused, then the game, starcatch-headless and (unless --no-packages) the portable zip and the
# installer. Extra arguments after the directory go to CMake's configure step.
# Usage: scripts/windows.sh [--no-packages] [BUILD_DIR [CMAKE_ARGS...]]
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
packages=1
if [ "${1:-}" = --no-packages ]; then packages=0; shift; fi
scripts/deps.sh windows
mkdir -p "${1:-build/windows}"
dir=$(cd "${1:-build/windows}" && pwd)
shift || true
jobs=$(nproc)
toolchain=$src/cmake/mingw-w64-x86_64.cmake
sdl=$dir/sdl2
sdl_version=2.26.5
# The joystick backends SDL is built with: a change builds SDL again.
sdl_pads="rawinput-xinput-dinput-hidapi-wgi"

if [ ! -e "$sdl/built-$sdl_version-$sdl_pads" ]; then
  # Debian's packages through a source list of our own, made from this machine's Debian
  # sources (each deb line with its deb-src), with its own state and cache: the system's apt setup is
  # neither read for state nor changed, and nothing is installed.
  apt=$dir/apt
  rm -rf "$apt" "$sdl"
  mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/src"
  : >"$apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -s "$f" ] && sed -n '/^deb[[:space:]]/{p; s/^deb/deb-src/p}' "$f" >>"$apt/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -s "$f" ] && sed 's/^Types:.*/Types: deb deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
  done
  apt_options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::State="$apt/state" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1 -qq)
  apt-get "${apt_options[@]}" update
  (cd "$apt/src" && apt-get "${apt_options[@]}" source libsdl2 2>&1 |
    grep -v 'unsandboxed as root' || true)
  sdl_src=$(echo "$apt/src"/libsdl2-"$sdl_version"*/)
  [ -f "$sdl_src/CMakeLists.txt" ] || { echo "starcatch: the SDL $sdl_version source package could not be fetched" >&2; exit 1; }
  # Windows.Gaming.Input's interface headers are not in Debian's mingw-w64; Wine's, made from
  # the same interface definitions, are in libwine-dev: they alone are taken from the package
  # file, for SDL's build only.
  (cd "$apt/src" && apt-get "${apt_options[@]}" download libwine-dev 2>&1 |
    grep -v 'unsandboxed as root' || true)
  winrt=$dir/sdl2-winrt
  mkdir -p "$winrt"
  for h in foundation foundation.collections foundation.metadata foundation.numerics system \
    system.power devices.haptics devices.power gaming.input gaming.input.forcefeedback \
    storage.streams; do
    dpkg-deb --fsys-tarfile "$apt"/src/libwine-dev_*.deb |
      tar -xO "./usr/include/wine/wine/windows/windows.$h.h" >"$winrt/windows.$h.h"
  done
  # Only what the game uses: video, events, timers, threads, joysticks and game controllers,
  # drawn through the window's surface or SDL's software renderer. No audio, haptics,
  # sensors, OpenGL, Direct3D or Vulkan. Every pad backend: raw input, XInput and
  # Windows.Gaming.Input (Xbox pads), DirectInput (most other USB pads) and HIDAPI
  # (PlayStation, Switch and others, by USB or Bluetooth).
  cmake -S "$sdl_src" -B "$dir/sdl2-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_C_FLAGS="-I$winrt" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_HIDAPI=ON -DSDL_HIDAPI_JOYSTICK=ON -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=OFF -DSDL_DIRECTX=ON -DSDL_XINPUT=ON \
    -DSDL_WASAPI=OFF >"$dir/sdl2-configure.log"
  for backend in RAWINPUT XINPUT DINPUT HIDAPI WGI; do
    grep -q "^#define SDL_JOYSTICK_$backend 1" "$dir/sdl2-build/SDL_config.h.intermediate" || {
      echo "starcatch: SDL would be built without its $backend joysticks" >&2; exit 1; }
  done
  cmake --build "$dir/sdl2-build" -j "$jobs" >"$dir/sdl2-build.log"
  cmake --install "$dir/sdl2-build" >/dev/null
  cp "$sdl_src/LICENSE.txt" "$sdl/LICENSE.txt"
  rm -rf "$dir/sdl2-build" "$apt" "$winrt"
  touch "$sdl/built-$sdl_version-$sdl_pads"
fi

cmake -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DSTARCATCH_WERROR=ON -DSTARCATCH_SDL2_PREFIX="$sdl" "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
if [ "$packages" = 1 ]; then
  (cd "$dir" && cpack -G "ZIP;NSIS" >/dev/null)
  ls "$dir"/starcatch-*-windows-x64.zip "$dir"/starcatch-*-setup-x64.exe
fi
