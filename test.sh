#!/usr/bin/env bash
# Installs what the build needs, builds, and runs every test.
#   ./test.sh          release-with-debug-info build in build/
#   ./test.sh --asan   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/: every test,
#                      then one whole bot game from the boot scene through two games (tools/soak.sh -n 1)
# Any sanitizer report fails the run. QUORVEL_JOBS limits parallel build and test jobs (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
preset=default
dir=build
asan=0
if [ "${1:-}" = "--asan" ]; then preset=asan; dir=build-asan; asan=1; fi
jobs="${QUORVEL_JOBS:-$(nproc)}"
cmake --preset "$preset" >/dev/null
cmake --build "$dir" -j "$jobs"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
if [ "$asan" -eq 1 ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
if [ "$asan" -eq 1 ]; then
  tools/soak.sh -n 1 -d "$dir"
fi
