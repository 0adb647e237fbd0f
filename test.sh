#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test.
#   ./test.sh          release-with-debug-info build in build/
#   ./test.sh --asan   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
preset=default
dir=build
if [ "${1:-}" = "--asan" ]; then preset=asan; dir=build-asan; fi
cmake --preset "$preset" >/dev/null
cmake --build "$dir" -j "$(nproc)"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
