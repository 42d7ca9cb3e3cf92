#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (unit tests and the headless end-to-end runs).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j "$(nproc)"
# Every loader of outside input under its libFuzzer harness for a short while (a second build,
# with clang and sanitizers, of only what the harnesses need), from the shipped files with a
# fixed random seed, so a failure here shows again on the next run.
RB_FUZZ_JOBS=2 RB_FUZZ_SEED=1 bash scripts/fuzz.sh all 20
# A minute of random play over the menu and every level on the build above.
bash scripts/soak.sh 1 dev
