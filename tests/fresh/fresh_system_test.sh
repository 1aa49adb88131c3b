#!/usr/bin/env bash
# The README's commands on a bare Debian 12: a minimal system made with mmdebstrap, the
# project's files copied in as a clean clone has them, then, inside it and as its root user,
# the README's play command (its window must open on an Xvfb of the outer system, reached
# through the X socket), the install into a prefix of one's own, and the package command
# (a .deb must come out, and install).
# Usage: fresh_system_test.sh SOURCE_DIR WORK_DIR. Exits 77 (skipped) where no chroot can be made.
set -euo pipefail
src=$(realpath "$1")
work=$(realpath -m "$2")
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "making a chroot needs root"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed"
command -v unshare >/dev/null || skip "unshare is not installed"
command -v git >/dev/null || skip "git is not installed"
unshare --mount --propagation private true 2>/dev/null ||
  skip "this system lets no process mount in a namespace of its own (a container without CAP_SYS_ADMIN?)"
source "$src/tests/display/xsession.sh"
started=$SECONDS
mkdir -p "$work"

# The base system is cached in the build tree: the first run makes it, later runs reuse it.
source "$src/tests/fresh/base_system.sh"
base_system "$work"
echo "base system ready after $((SECONDS - started)) s"

root="$work/root"
rm -rf "$root"
mkdir -p "$root"
tar -xf "$base" -C "$root"
# What a clean clone holds: the tracked files, as they stand in the working tree.
mkdir -p "$root/root/starcatch"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && tar --null -T - -cf - 2>/dev/null) | tar -xf - -C "$root/root/starcatch"

# The commands as the README writes them: the block under "Play", and under "Install" the
# package command and the block for a prefix of one's own.
python3 - "$src/README.md" "$tmp" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
def blocks(heading):
    part = re.search(r"(?ms)^## " + heading + r"\n(.*?)(?=^## |\Z)", text).group(1)
    return re.findall(r"(?ms)^```sh\n(.*?)^```", part)
play, install = blocks("Play"), blocks("Install")
open(sys.argv[2] + "/play.sh", "w").write(play[0])
open(sys.argv[2] + "/package.sh", "w").write(install[0].splitlines()[0] + "\n")
open(sys.argv[2] + "/prefix.sh", "w").write(install[1])
PY
grep -qx 'scripts/package.sh' "$tmp/package.sh" || fail "the README's package command is not scripts/package.sh"
cp "$tmp/play.sh" "$tmp/package.sh" "$tmp/prefix.sh" "$root/root/"

start_x
display_number=${DISPLAY#:}

# Inside a mount namespace of its own, so nothing stays mounted when the test ends.
in_chroot() {
  unshare --mount --propagation private bash -c '
    set -e
    root=$1; shift
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 "$@"' in_chroot "$root" "$@"
}

# Play: the README's command installs what it needs, builds and opens the window.
in_chroot bash -c "cd /root/starcatch && DISPLAY=:$display_number XDG_RUNTIME_DIR=/tmp exec bash -e /root/play.sh" \
  >"$tmp/play.log" 2>&1 &
play=$!
pids+=("$play")
window=""
while kill -0 "$play" 2>/dev/null; do
  window=$(xdotool search --onlyvisible --class Starcatch 2>/dev/null | tail -n 1 || true)
  [ -n "$window" ] && break
  sleep 1
done
[ -n "$window" ] || { tail -n 40 "$tmp/play.log" >&2; fail "scripts/play.sh ended without opening the game's window"; }
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
[ "$geometry" = 640x480 ] || fail "the game's window is $geometry, not 640x480"
echo "the game's window opened after $((SECONDS - started)) s"
# SIGTERM closes the game as the window manager's close does: play.sh ends with 0.
kill -TERM "$(xdotool getwindowpid "$window")"
rc=0
wait "$play" || rc=$?
[ "$rc" = 0 ] || { tail -n 20 "$tmp/play.log" >&2; fail "the game ended with $rc"; }

# Install into a prefix of one's own, as the README writes it.
in_chroot bash -c 'cd /root/starcatch && bash -e /root/prefix.sh' >"$tmp/install.log" 2>&1 ||
  { tail -n 40 "$tmp/install.log" >&2; fail "the README's install into \$HOME/.local failed"; }
in_chroot bash -c 'mkdir -p /tmp/elsewhere && cd /tmp/elsewhere &&
  "$HOME/.local/bin/starcatch-headless" --frames 3 >/dev/null && grep -qx PlayMaxStage=0 Starcatch.ini' ||
  fail "the game installed into \$HOME/.local does not run"
echo "installed into a prefix after $((SECONDS - started)) s"

# Package: the README's command makes the .deb, and apt installs it.
in_chroot bash -c 'cd /root/starcatch && bash -e /root/package.sh' >"$tmp/package.log" 2>&1 ||
  { tail -n 40 "$tmp/package.log" >&2; fail "scripts/package.sh failed"; }
deb=$(tail -n 1 "$tmp/package.log")
[ -f "$root/root/starcatch/$deb" ] || fail "no package came out: $(tail -n 5 "$tmp/package.log")"
in_chroot bash -c "cd /root/starcatch && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./$deb >/dev/null &&
  /usr/games/starcatch --version" >"$tmp/apt.log" 2>&1 ||
  { tail -n 20 "$tmp/apt.log" >&2; fail "the package does not install"; }
echo "made $(basename "$deb") ($(stat -c %s "$root/root/starcatch/$deb") bytes): $(tail -n 1 "$tmp/apt.log")"
echo "fresh-system test passed in $((SECONDS - started)) s"
rm -rf "$root"
