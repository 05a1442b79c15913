#!/usr/bin/env bash
# libFuzzer on the game's readers of outside input, built with clang under address and
# undefined-behaviour checks. Seeded from the repository's own files.
#   scripts/fuzz.sh --list             the targets
#   scripts/fuzz.sh TARGET SECONDS     runs one target; exit 1 with the input kept on a finding
# SUNNY_FUZZ_PRESET=sanitize fuzzes from the sanitized build instead (CI: one build less).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  targets+=("$name")
done

usage() { echo "usage: scripts/fuzz.sh --list | TARGET SECONDS (targets: ${targets[*]})" >&2; exit 2; }

if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
[[ $# -eq 2 ]] || usage
target=$1
seconds=$2
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

bash scripts/setup.sh
preset=${SUNNY_FUZZ_PRESET:-fuzz}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target "fuzz_$target" >/dev/null

build=build/$preset
corpus=$build/corpus/$target
findings=$build/findings
mkdir -p "$corpus" "$findings"

# Seeds: content and data files for the readers that take them, the test prefs for the store.
case "$target" in
  json)  seeds=$(find assets tests/data -type f \( -name '*.scene' -o -name '*.prefab' -o -name '*.asset' -o -name '*.anim' -o -name '*.json' \)) ;;
  scene) seeds=$(find assets tests/data -type f \( -name '*.scene' -o -name '*.prefab' \)) ;;
  prefs) seeds=$(find fuzz/seeds/prefs -type f) ;;
  *)     seeds=$(find "fuzz/seeds/$target" -type f 2>/dev/null || true) ;;
esac
for seed in $seeds; do
  cp -n "$seed" "$corpus/$(echo "$seed" | tr '/' '_')" 2>/dev/null || true
done

echo "fuzz: $target for $seconds s"
# The whole game scene is a seed and takes some 5 s through the sanitized loader: only a unit far
# slower than that counts as a hang.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$findings/$target-" -print_final_stats=1 2>"$build/$target.log" || {
    tail -40 "$build/$target.log" >&2
    echo "fuzz: $target found a fault; the input is in $findings" >&2
    exit 1
  }
grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/$target.log" | sed "s/^/fuzz: $target /"
