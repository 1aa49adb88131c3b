#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) and runs each for a while on
# inputs of up to 16 MiB, every input within a time limit. The seeds are the repository's and a
# few large files made here (comments only, "[" only, key=value lines); what the fuzzer finds
# stays in build/fuzz/work. Usage: scripts/fuzz.sh [SECONDS-EACH [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(bmp profile keyscript keybindings settings)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-6}" --target "${targets[@]/#/fuzz_}"
work=build/fuzz/work
big=$work/big
mkdir -p "$big"
# Large inputs of the kinds that once cost time by the square of their size.
python3 - "$big" <<'PY'
import sys
d = sys.argv[1]
mib = 1 << 20
open(f"{d}/comments", "w").write("[Info]\n" + "; a note\n" * (4 * mib // 9) + "PlayMaxStage=3\n")
open(f"{d}/brackets", "w").write("[\n" * (2 * mib) + "[Info]\nPlayMaxStage=3\n")
open(f"{d}/pairs", "w").write("[Keys]\n" + "".join(f"K{i}=v\n" for i in range(400000)))
open(f"{d}/events", "w").write("".join(f"{i} Up {'down' if i % 2 else 'up'}\n" for i in range(1, 300000)))
PY
declare -A seeds=([bmp]=bmp [profile]=ini [keyscript]=keys [keybindings]=bindings [settings]=settings)
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  extra=()
  [ "$t" = bmp ] || extra=("$big")
  echo "fuzz_$t: $seconds s"
  build/fuzz/tests/fuzz/fuzz_"$t" -max_len=16777216 -timeout=60 -rss_limit_mb=4096 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$t-" \
    "$work/$t" "tests/fuzz/corpus/${seeds[$t]}" "${extra[@]}"
done
