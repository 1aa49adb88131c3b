# Sourced by the display tests: a private Xvfb at 1920 x 1080 with openbox, cleaned up on exit.
# Gives $tmp, $pids, fail and start_x; start_x exits 77 (skipped) where no X server can start.
for tool in Xvfb openbox xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

start_x() {
  # Xvfb picks a free display itself and says which: tests running side by side never race
  # for one.
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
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
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
}
