#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target rollbound
exec ./build/release/app/rollbound "$@"
