# Sourced by the menu tests after xsession.sh: the pause menu driven by xdotool as a player
# drives it, each step waiting for the row the game says it shows (STARCATCH_PAUSE_LOG). Needs
# $win (the game's window), $log (its standard error), $crcs (its frame CRCs), $gpid and
# $settings; saves the window's picture of a screen in $shots when that is set.
# Keys reach the game only once its window has the focus (under Wine, with $loose_focus set,
# the window is only asked to take it).
focus() {
  if [ -n "${loose_focus:-}" ]; then
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
    return 0
  fi
  for _ in $(seq 300); do
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$win" ] && return 0
    sleep 0.1
  done
  fail "the game's window never got the focus"
}
key() {
  focus
  xdotool key "$1"
}
frames() { [ -e "$crcs" ] && wc -l <"$crcs" || echo 0; }
# Waits (up to a generous limit) until the window has shown N more frames.
wait_frames() {
  local want=$(($(frames) + $1))
  for _ in $(seq 1800); do
    [ "$(frames)" -ge "$want" ] && return 0
    kill -0 "$gpid" 2>/dev/null || fail "the game ended early: $(cat "$log")"
    sleep 0.1
  done
  fail "the game did not run on ($(frames) frames)"
}
# The row the menu shows now ("Options: Window scale = 2"), as the game said it last.
row() { grep '^starcatch: menu ' "$log" | tail -n 1 | sed 's/^starcatch: menu //' || true; }
count() { grep -cE "$1" "$log" || true; }
# Waits (up to a minute, a safety net for a loaded machine) until the shown row matches.
wait_row() {
  for _ in $(seq 600); do
    row | grep -qE "$1" && return 0
    sleep 0.1
  done
  fail "$2: the menu shows \"$(row)\""
}
# KEY PATTERN WHY: a key, then the row it leads to.
menu() {
  key "$1"
  wait_row "$2" "$3"
}
# Down until the row matches (each press waits for the row to change).
to_row() {
  local before
  for _ in $(seq 20); do
    row | grep -qE "$1" && return 0
    before=$(row)
    key Down
    for _ in $(seq 600); do
      [ "$(row)" != "$before" ] && break
      sleep 0.1
    done
  done
  fail "no row \"$1\" in the menu: it shows \"$(row)\""
}
# The row's value: what follows " = ".
value() { row | sed -n 's/^[^=]* = //p'; }
# VALUE WHY: waits until the row's value is VALUE.
wait_value() {
  for _ in $(seq 200); do
    [ "$(value)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the menu shows \"$(row)\""
}
# KEY WHY: a key that changes the row's value; waits until it has.
change() {
  local before
  before=$(value)
  key "$1"
  for _ in $(seq 200); do
    [ "$(value)" != "$before" ] && return 0
    sleep 0.1
  done
  fail "$2: the menu shows \"$(row)\""
}
# Waits (up to 20 s) until settings.ini has a line matching the pattern (or, with !, none).
wait_setting() {
  local neg=""
  [ "$1" = "!" ] && { neg=1; shift; }
  for _ in $(seq 200); do
    if [ -f "$settings" ] && tr -d '\r' <"$settings" | grep -qiE "$1"; then
      [ -z "$neg" ] && return 0
    else
      [ -n "$neg" ] && return 0
    fi
    sleep 0.1
  done
  fail "$2: settings.ini is $(cat "$settings" 2>/dev/null || echo missing)"
}
size() { xdotool getwindowgeometry "$win" 2>/dev/null | awk '/Geometry/ {print $2}'; }
wait_size() {
  local got=""
  for _ in $(seq 80); do
    got=$(size)
    [ "$got" = "$1" ] && return 0
    sleep 0.25
  done
  fail "$2: the window is $got"
}
# The window's picture, a digest to tell two apart.
picture() {
  import -window "$win" "$tmp/shot.png" 2>/dev/null || return 1
  md5sum <"$tmp/shot.png" | cut -c1-32
}
# NAME: the window's picture of this menu screen, for the docs: at the frame's own size
# whatever the window's whole scale (each pixel a square block of the same colour). The menu
# is drawn by the time its row is said, the window system's picture a moment later: it is
# taken once two pictures in a row are the same.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  local last="" now=""
  for _ in $(seq 20); do
    import -window "$win" "$tmp/doc.png"
    now=$(md5sum <"$tmp/doc.png")
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.1
  done
  convert "$tmp/doc.png" -filter point -resize '640x480!' -strip "$shots/$1.png"
}
# The processes of recordings this test's games play (started with --replay, this test's $tmp
# in their environment).
replay_pids() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | grep -q -- '--replay' || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qF "$tmp" && echo "${p#/proc/}"
  done
  return 0
}
# Waits (up to a generous limit) until the recording's program has ended: until then the
# menu is not back, whatever its window shows.
wait_replay_ended() {
  for _ in $(seq 300); do
    [ -z "$(replay_pids)" ] && return 0
    sleep 0.1
  done
  fail "the recording's program did not end: $(replay_pids)"
}
wait_exit() {
  for _ in $(seq 600); do
    kill -0 "$gpid" 2>/dev/null || { code=0; wait "$gpid" || code=$?; return 0; }
    sleep 0.1
  done
  fail "the game did not end"
}
# From the game: the menu, and its first row.
pause_menu() {
  key p
  wait_row '^Paused: Resume$' "P did not show the menu"
}
resume() { # from any screen: Esc up to the top and out of it
  local n
  n=$(count 'going on')
  for _ in $(seq 5); do
    [ "$(count 'going on')" -gt "$n" ] && return 0
    key Escape
    for _ in $(seq 50); do
      [ "$(count 'going on')" -gt "$n" ] && return 0
      row | grep -q "^Paused:" && break
      sleep 0.1
    done
  done
  [ "$(count 'going on')" -gt "$n" ] || fail "Esc did not go back to the game: $(row)"
}
quit_by_menu() {
  pause_menu
  menu Up '^Paused: Quit the game$' "Up from Resume is not Quit the game"
  key Return
  wait_exit
  [ "$code" = 0 ] || fail "Quit the game ended it with $code: $(cat "$log")"
}

# From the Options screen: Right moved to D through the Keys screen, and saved.
bind_right_to_d() {
  to_row '^Options: Keys$'
  menu Return '^Keys: ' "Enter did not open Keys"
  to_row '^Keys: Right = '
  menu Return '^Keys: Right = press a key' "Enter on Right does not wait for a key"
  menu d '^Keys: Right = D' "D was not taken for Right"
  wait_setting '^Right *= *D( |$)' "Right on D was not saved"
}
# Sets $rec to the one recording in $replays (after a game that was recorded).
one_recording() {
  rec=$(recordings)
  [ -n "$rec" ] && [ "$(echo "$rec" | wc -l)" = 1 ] || fail "not one recording: $(ls -A "$replays" 2>&1)"
}
# The game's recordings in $replays, by name.
recordings() { find "$replays" -maxdepth 1 -name '20*.keys' | sort; }
# FILE [DIR]: the frame CRCs the runner ($headless, in DIR, by default $tmp) gives for a
# recording, one a line.
runner_crcs() {
  (cd "${2:-$tmp}" && "$headless" --keys "$1" --trace "$tmp/trace.jsonl") || fail "the runner refused $1"
  python3 -c 'import json,sys
for l in open(sys.argv[1]):
    c = json.loads(l)["crc"]
    if c: print(c)' "$tmp/trace.jsonl"
}
