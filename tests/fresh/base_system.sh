# Sourced: base_system WORK_DIR makes (once, cached) WORK_DIR/bookworm-apt.tar, a bare Debian 12
# from this machine's own Debian package sources (mmdebstrap --variant=apt), and sets base to
# its path. Tests running at once share it: the first makes it under a lock, the others wait. Exits
# 77 (skipped) where no package can be fetched. Needs skip and fail from the caller.
base_system() {
  local work="$1"
  base="$1/bookworm-apt.tar"
  mkdir -p "$work"
  (
    flock 9
    [ -s "$base" ] && exit 0
    # The machine's own Debian sources, so the chroot reaches what this machine reaches.
    local sources=() f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
      [ -s "$f" ] || continue
      # Another archive's key is not in the bare system.
      if grep -q 'Signed-By' "$f" && ! grep -q 'debian-archive-keyring' "$f"; then continue; fi
      sources+=("$f")
    done
    [ ${#sources[@]} -gt 0 ] || exit 77
    if ! mmdebstrap --variant=apt --mode=root --format=tar bookworm "$base.part" "${sources[@]}" \
        >"$work/mmdebstrap.log" 2>&1; then
      if grep -qiE 'could not resolve|failed to fetch|temporary failure|unable to connect|network is unreachable' \
          "$work/mmdebstrap.log"; then
        exit 77
      fi
      cat "$work/mmdebstrap.log" >&2
      exit 1
    fi
    mv "$base.part" "$base"
  ) 9>"$work/base.lock" || {
    local rc=$?
    [ "$rc" = 77 ] && skip "no Debian package sources or no package access: $(grep -iE 'failed to fetch|resolve' "$work/mmdebstrap.log" 2>/dev/null | head -n 1)"
    fail "mmdebstrap could not make the base system"
  }
}
