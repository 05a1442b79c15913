#!/usr/bin/env bash
# A random child plays the headless game for M simulated minutes; see scripts/soak.py.
#   scripts/soak.sh [--sanitize] --minutes M --seed S [--out DIR]
#   A failed run leaves a replay file: build/PRESET/sunnystreet --replay FILE plays it again.
# The last line reads "soak: M simulated minutes, N actions, C crashes, E error lines, L lost
# objects"; the exit status is 1 when any of them is not 0, and a replay file is left.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
memory=()
if [[ "${1:-}" == "--sanitize" ]]; then
  preset=sanitize
  memory=(--no-memory-check)  # the sanitizers' allocator holds freed memory back
  shift
fi
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target sunnystreet >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec python3 scripts/soak.py "build/$preset/sunnystreet" "${memory[@]}" "$@"
