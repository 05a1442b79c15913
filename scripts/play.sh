#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (try --help).
# Needs a graphical session; without one, run it as `xvfb-run -a scripts/play.sh`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
# Only the game and the art and sounds it reads: tests and benchmarks are not needed to play.
cmake --build --preset release --target sunnystreet
exec ./build/release/sunnystreet "$@"
