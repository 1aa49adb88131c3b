#!/usr/bin/env bash
# The running game's processor time beside a bare SDL loop (starcatch-bare-loop: events and the
# frame timer's sleep, nothing drawn), each under its own Xvfb with openbox (the display tests'
# session), side by side so that the machine's load falls on all of them alike: the title, play,
# paused and minimised in a 1x window, the 2x and 3x windows, 2x full screen, the aspect fit on
# 1366 x 768 and 4x full screen on 3840 x 2160. With a second game (another build) both builds
# run side by side in every case. No GPU is used: Xvfb has none.
# Usage: bench/display-bench.sh [--seconds N] [--runs N] GAME [OTHER_GAME]
# (default 20 s a case after 3 s to settle, three runs; the medians, then each run's figures).
set -euo pipefail
seconds=20
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
  --seconds) seconds=$2; shift 2 ;;
  --runs) runs=$2; shift 2 ;;
  *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--seconds N] [--runs N] GAME [OTHER_GAME]" >&2; exit 2; }
game=$(realpath "$1")
other=${2:+$(realpath "$2")}
loop=$(dirname "$game")/starcatch-bare-loop
[ -x "$loop" ] || { echo "$0: no $loop (build the ci preset)" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# Nanoseconds every thread of a process has run.
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }

# measure WHO PROGRAM SIZE SCALE FULL FIT MODE: one program on its own X server; prints
# "WHO game% x%".
measure() {
  local who=$1 program=$2 size=$3 scale=$4 full=$5 fit=$6 mode=$7
  (
    source "$here/../tests/display/xsession.sh"
    mkdir -p -m 0700 "$tmp/run" "$tmp/home/.config/starcatch" "$tmp/cwd"
    printf '[Display]\nScale=%s\nFullscreen=%s\nFit=%s\n' "$scale" "$full" "$fit" \
      >"$tmp/home/.config/starcatch/settings.ini"
    start_x "$size"
    local xvfb=${pids[0]}
    (cd "$tmp/cwd" && exec env -u XDG_CONFIG_HOME -u SDL_VIDEODRIVER HOME="$tmp/home" \
      XDG_RUNTIME_DIR="$tmp/run" "$program" >"$tmp/game.log" 2>&1) &
    local pid=$!
    pids+=($pid)
    sleep 3
    kill -0 "$pid" 2>/dev/null || fail "$program did not start: $(cat "$tmp/game.log")"
    local presser=""
    if [ "$who" != loop ]; then
      case "$mode" in
      play)
        press F2
        sleep 4 # the banner, then the stage
        (while :; do xdotool key space; sleep 0.66; done) >/dev/null 2>&1 &
        presser=$!
        ;;
      paused) press p; sleep 1 ;;
      minimised)
        xdotool windowminimize --sync "$(xdotool search --onlyvisible --class Starcatch | tail -n 1)"
        sleep 1
        ;;
      esac
    fi
    local g0 x0 g1 x1
    g0=$(run_ns "$pid"); x0=$(run_ns "$xvfb")
    sleep "$seconds"
    g1=$(run_ns "$pid"); x1=$(run_ns "$xvfb")
    [ -z "$presser" ] || kill "$presser"
    kill -0 "$pid" 2>/dev/null || fail "$program ended early: $(cat "$tmp/game.log")"
    awk -v w="$who" -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v s="$seconds" \
      'BEGIN { printf "%s %.4f %.4f\n", w, 100 * g / s / 1e9, 100 * x / s / 1e9 }'
  )
}

cases=(
  "Title, 1x window|1920x1080|1|0|whole|title"
  "Play, 1x window|1920x1080|1|0|whole|play"
  "Paused, 1x window|1920x1080|1|0|whole|paused"
  "Minimised, 1x window|1920x1080|1|0|whole|minimised"
  "Title, 2x window|1920x1080|2|0|whole|title"
  "Title, 3x window (2560 x 1600 screen)|2560x1600|3|0|whole|title"
  "Title, 2x full screen (1920 x 1080)|1920x1080|2|1|whole|title"
  "Title, aspect fit full screen (1366 x 768)|1366x768|2|1|aspect|title"
  "Title, 4x full screen (3840 x 2160)|3840x2160|4|1|whole|title"
)
for ((run = 1; run <= runs; run++)); do
  for c in "${cases[@]}"; do
    IFS='|' read -r name size scale full fit mode <<<"$c"
    out=$(mktemp -d)
    measure loop "$loop" 1920x1080 1 0 whole title >"$out/loop" &
    measure game "$game" "$size" "$scale" "$full" "$fit" "$mode" >"$out/game" &
    [ -z "$other" ] || measure other "$other" "$size" "$scale" "$full" "$fit" "$mode" >"$out/other" &
    wait
    for f in "$out"/*; do
      [ -s "$f" ] || { echo "$0: $name: the $(basename "$f") run gave no figure" >&2; exit 1; }
    done
    cat "$out"/* | sed "s/^/$run|$name|/" >>"$results"
    rm -rf "$out"
    echo "run $run: $name done" >&2
  done
done

python3 - "$results" "${other:+1}" <<'PY'
import statistics, sys
rows = [l.rstrip("\n").split("|") for l in open(sys.argv[1]) if l.strip()]
two = sys.argv[2] == "1"
data = {}  # (case, who) -> [(run, game, x)]
order = []
for run, case, rest in rows:
    who, g, x = rest.split()
    data.setdefault((case, who), []).append((int(run), float(g), float(x)))
    if case not in order:
        order.append(case)
med = lambda case, who, i: statistics.median(v[i] for v in data[(case, who)])
base = order[0]
loop = statistics.median(v[1] for (c, w), vs in data.items() if w == "loop" for v in vs)
whos = ["other", "game"] if two else ["game"]
label = {"other": "before", "game": "after" if two else "game"}
head = "| Case | Loop beside it |"
for w in whos:
    head += f" {label[w]}: game | {label[w]}: above the loop | {label[w]}: ratio to 1x | {label[w]}: X server |"
print(head)
print("|" + "---|" * (2 + 4 * len(whos)))
for case in order:
    line = f"| {case} | {med(case, 'loop', 1):.2f} % |"
    for w in whos:
        g = med(case, w, 1)
        line += f" {g:.2f} % | {g - med(case, 'loop', 1):+.2f} | {g / med(base, w, 1):.2f} | {med(case, w, 2):.2f} % |"
    print(line)
print(f"\nThe loop over every case: {loop:.2f} % of a core (median of "
      f"{sum(len(vs) for (c, w), vs in data.items() if w == 'loop')} runs).")
print("\nEach run (game share of a core; the loop beside it in brackets):")
for case in order:
    parts = []
    for w in whos:
        vs = sorted(data[(case, w)])
        ls = sorted(data[(case, "loop")])
        parts.append(label[w] + " " + ", ".join(f"{g:.2f} ({l[1]:.2f})" for (_, g, _), l in zip(vs, ls)))
    print(f"- {case}: " + "; ".join(parts))
PY
