#!/usr/bin/env bash
# The installed game as a user meets it: install into a temporary prefix, run the installed
# runner from an unrelated directory, start the menu's launcher, and validate the desktop files.
# Usage: install_test.sh BUILD_DIR BUILD_TREE_RUNNER
set -euo pipefail
build="$1"
runner=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
prefix="$tmp/prefix"
bin="$prefix/$(sed -n 's/^CMAKE_INSTALL_BINDIR:PATH=//p' "$build/CMakeCache.txt")"

# The installed runner finds the installed pictures from anywhere, and writes only its own
# current directory.
mkdir "$tmp/elsewhere" "$tmp/reference"
(cd "$tmp/elsewhere" && "$bin/starcatch-headless" --frames 40 --trace trace.jsonl) ||
  fail "the installed starcatch-headless did not run"
[ "$(ls -A "$tmp/elsewhere" | sort | tr '\n' ' ')" = "Starcatch.ini trace.jsonl " ] ||
  fail "unexpected files in the current directory: $(ls -A "$tmp/elsewhere")"
grep -qx 'PlayMaxStage=0' "$tmp/elsewhere/Starcatch.ini" || fail "no progress file written"
[ -z "$(find "$prefix" -name Starcatch.ini)" ] || fail "a progress file inside the install tree"
(cd "$tmp/reference" && "$runner" --frames 40 --trace trace.jsonl) || fail "the build tree's runner failed"
diff <(grep -o '"crc":"[0-9a-f]*"' "$tmp/elsewhere/trace.jsonl") \
     <(grep -o '"crc":"[0-9a-f]*"' "$tmp/reference/trace.jsonl") >/dev/null ||
  fail "the installed runner's frames differ from the build tree's"
[ "$(grep -c '"crc":"[0-9a-f]\{8\}"' "$tmp/elsewhere/trace.jsonl")" = 40 ] || fail "frames missing"

# The menu's launcher keeps progress in the user's data folder, made private on first use.
check_launcher() {
  local expected="$1"
  shift
  rm -f "$expected/Starcatch.ini" # the game writes it on its first frame
  env "$@" SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="$tmp/run" \
    "$prefix/libexec/starcatch/starcatch-menu" 2>"$tmp/launcher.err" &
  local pid=$!
  for _ in $(seq 300); do # up to 30 s on a busy machine
    [ -f "$expected/Starcatch.ini" ] && break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null || true
  local rc=0
  wait "$pid" || rc=$?
  [ -f "$expected/Starcatch.ini" ] || fail "the launcher did not start the game in $expected: $(cat "$tmp/launcher.err")"
  [ "$(stat -c %a "$expected")" = 700 ] || fail "$expected is not private"
  [ "$rc" = 0 ] || fail "SIGTERM did not end the game cleanly (exit $rc)"
}
mkdir -m 0700 "$tmp/run" "$tmp/home"
check_launcher "$tmp/home/.local/share/starcatch" -u XDG_DATA_HOME HOME="$tmp/home"
check_launcher "$tmp/xdg/starcatch" HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg"
check_launcher "$tmp/home/.local/share/starcatch" HOME="$tmp/home" XDG_DATA_HOME=relative/path
# Where no folder can be had, the launcher says why through the game (in its box where there
# is a display) and fails.
: >"$tmp/file"
for env in "-u HOME -u XDG_DATA_HOME" "XDG_DATA_HOME=$tmp/file"; do
  rc=0
  # shellcheck disable=SC2086 # the settings are words
  env -u DISPLAY -u WAYLAND_DISPLAY $env "$prefix/libexec/starcatch/starcatch-menu" 2>"$tmp/launcher.err" || rc=$?
  [ "$rc" = 1 ] || fail "the launcher with $env exited $rc"
  grep -q '^starcatch: .*\(neither XDG_DATA_HOME nor HOME is set\|cannot be used\)' "$tmp/launcher.err" ||
    fail "the launcher with $env did not say why: $(cat "$tmp/launcher.err")"
done

# Run as root with another user's HOME, the launcher makes and changes nothing there, and says
# why. Only root can give a folder away; a test run as anyone else skips this part.
if [ "$(id -u)" = 0 ]; then
  mkdir -m 0755 "$tmp/other"
  chown 4242:4242 "$tmp/other"
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$tmp/other" \
    "$prefix/libexec/starcatch/starcatch-menu" 2>"$tmp/launcher.err" || rc=$?
  [ "$rc" = 1 ] || fail "the launcher in another user's home exited $rc"
  [ -z "$(ls -A "$tmp/other")" ] || fail "the launcher made $(ls -A "$tmp/other") in another user's home"
  grep -q "^starcatch: $tmp/other belongs to another user (4242)" "$tmp/launcher.err" ||
    fail "the launcher did not say why: $(cat "$tmp/launcher.err")"
else
  echo "not root: the launcher in another user's home is not tried"
fi

desktop-file-validate "$prefix/share/applications/io.github.starcatch.starcatch.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --pedantic "$prefix/share/metainfo/io.github.starcatch.starcatch.metainfo.xml" ||
  fail "appstreamcli validate --pedantic"
for size in 16 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/io.github.starcatch.starcatch.png" ] ||
    fail "no ${size}x${size} icon"
done
echo "install test passed"
