#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test.
#   ./test.sh          release-with-debug-info build in build/
#   ./test.sh --asan   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/: every test,
#                      and beside them one soak run of the bot from the boot scene through two games
#                      (tools/soak.sh -n 1)
#   ./test.sh --release  the whole tree as a user's release build makes it (-O3, build-release-check/),
#                      every test; the optimiser's warnings differ from the other builds'
# Any sanitizer report fails the run; so does any compiler warning (QUORVEL_WERROR). QUORVEL_JOBS
# limits parallel build and test jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")"
preset=default
dir=build
asan=0
case "${1:-}" in
  "") ;;
  --asan) preset=asan; dir=build-asan; asan=1 ;;
  --release) preset=release-check; dir=build-release-check ;;
  *) sed -n '2,10p' "$0" >&2; exit 2 ;;
esac
tools/bootstrap --tests
jobs="${QUORVEL_JOBS:-$(nproc)}"
cmake --preset "$preset" -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON >/dev/null
if [ "$asan" -eq 1 ]; then
  # Everything but the benchmark programs, whose figures mean nothing under the sanitizers.
  mapfile -t targets < <(cmake --build "$dir" --target help | sed -n 's/^\(test_[a-z_]*\|quorvel\|quorvel-sim\|assets\): .*/\1/p')
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$jobs"
fi
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
if [ "$asan" -eq 1 ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan.supp}"  # one leak inside libsndfile
  # The bot game runs beside the tests: it is one long process, the tests are many short ones.
  soakLog="$dir/soak-one.log"
  tools/soak.sh -n 1 -d "$dir" > "$soakLog" 2>&1 &
  soak=$!
fi
status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=$?
if [ "$asan" -eq 1 ]; then
  wait "$soak" || status=1
  cat "$soakLog"
fi
exit "$status"
