# Sourced by the display tests: a private Xvfb (1920 x 1080 unless start_x is given a size) with
# openbox, cleaned up on exit. Gives $tmp, $pids, fail, start_x and stop_x, and for the game's
# window geometry, press, wait_geometry, check_picture and until_passes; start_x exits 77
# (skipped) where no X server can start. openbox reads $tmp/openbox.xml when a test wrote one (its margins
# make the usable area smaller, as a panel does; `openbox --reconfigure` reads it again).
for tool in Xvfb openbox xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
  stop_x
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Ends everything started, one at a time, the last first and the X server last (a client whose
# server went first can hang), for a new start_x; whatever has not gone within five seconds is
# killed, so that no test waits on it.
stop_x() {
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill "$p" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$p" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  pids=()
}

start_x() {
  # Xvfb picks a free display itself and says which: tests running side by side never race
  # for one.
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  local n=""
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$tmp/display")
    [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] && break
    n=""
    sleep 0.1
  done
  [ -n "$n" ] || { echo "SKIP: no X server could be started: $(cat "$tmp/xvfb.log" 2>/dev/null)"; exit 77; }
  export DISPLAY=":$n"
  if [ -e "$tmp/openbox.xml" ]; then
    openbox --config-file "$tmp/openbox.xml" >/dev/null 2>&1 &
  else
    openbox >/dev/null 2>&1 &
  fi
  pids+=($!)
  sleep 0.5
}

# The game's window (its geometry as "X,Y WxH "), found again after every change.
# A search can meet a window going away (xdotool then stops with BadWindow): it is tried again.
geometry() {
  local w
  for _ in 1 2 3; do
    w=$(timeout 10 xdotool search --sync --onlyvisible --class Starcatch 2>/dev/null | tail -n 1) &&
      xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Position/ {print $2} /Geometry/ {print $2}' | tr '\n' ' ' &&
      return 0
  done
  fail "no game window: $(cat "$tmp/game.log" 2>/dev/null)"
}
# Keys go to the focused window: make sure it is the game's (a busy window manager can be
# late to give it back after a change), then press.
press() {
  local w
  w=$(timeout 10 xdotool search --sync --onlyvisible --class Starcatch | tail -n 1) || fail "no game window"
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  xdotool key "$1"
}
# Waits (up to 15 s: a busy machine's window manager can be slow) for the window to reach a
# geometry; fails with what it has otherwise.
wait_geometry() {
  local want="$1" why="$2" got=""
  for _ in $(seq 60); do
    got=$(geometry)
    [ "$got" = "$want" ] && return 0
    sleep 0.25
  done
  fail "$why: $got"
}
# check_picture WHERE W H L T R B S: the picture of WHERE (a window's id, or root) is W x H,
# black outside the game's rectangle [L, R) x [T, B), something drawn near each of that
# rectangle's edges, and at a whole scale S > 1 made of whole S x S blocks (sharp).
check_picture() {
  import -window "$1" "$tmp/picture.png"
  convert "$tmp/picture.png" -depth 8 "rgb:$tmp/picture.rgb"
  python3 - "$tmp/picture.rgb" "${@:2}" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
W, H, L, T, R, B, S = map(int, sys.argv[2:])
assert len(data) == W * H * 3, ("size", len(data))
px = lambda x, y: data[(y * W + x) * 3:(y * W + x) * 3 + 3]
for y in range(0, H, 3):
    for x in range(0, W, 3):
        if not (L <= x < R and T <= y < B):
            assert px(x, y) == b"\0\0\0", ("bar not black", x, y, px(x, y))
lit = [(x, y) for y in range(T, B, 2) for x in range(L, R, 2) if px(x, y) != b"\0\0\0"]
assert len(lit) > 2000, ("little drawn", len(lit))
assert min(x for x, _ in lit) < L + 200 and max(x for x, _ in lit) > R - 200, "not spread across"
assert min(y for _, y in lit) < T + 200 and max(y for _, y in lit) > B - 200, "not spread down"
if S > 1:
    for y in range(T, B, S):
        for x in range(L, R, S):
            p = px(x, y)
            assert all(px(x + i, y + j) == p for i in range(S) for j in range(S)), ("block", x, y)
PY
}
# until_passes WHY COMMAND...: runs a check until it passes (the picture takes a moment after a
# change), 20 tries half a second apart; fails with WHY and the check's last words otherwise.
until_passes() {
  local why="$1"
  shift
  for _ in $(seq 20); do
    "$@" 2>"$tmp/check.log" && return 0
    sleep 0.5
  done
  fail "$why: $(tail -n 1 "$tmp/check.log")"
}
