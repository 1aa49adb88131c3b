# Sourced by the Windows tests: the Windows build's directory and the Wine prefix in the
# desktop build's tree, shared by every test through one persistent wineserver (the
# wine_server fixture starts and stops it). Exits 77 (skipped) where Wine or the Windows build
# is missing. Needs $build, the desktop build's directory.
win="$build/windows"
export WINEPREFIX="$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
command -v wine >/dev/null || { echo "SKIP: wine is not installed (apt install wine64)"; exit 77; }
[ -x "$win/starcatch-headless.exe" ] || { echo "SKIP: no Windows build in $win (scripts/windows.sh)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
