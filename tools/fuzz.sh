#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer, build-fuzz/)
# and runs the three of them side by side for a bounded time each:
#   tools/fuzz.sh [SECONDS]     (default 60)
# Each target starts from its seed corpus in fuzz/corpus/<corpus>/ plus the game's own files of that
# kind. A crash, a sanitizer report, an exception other than the reader's clean error, a leak or an
# input slower than 10 s fails the run; the input that caused it is kept in fuzz/regressions/<corpus>/
# so that the regression test (tests/e2e/fault_fuzz_inputs_test.cpp) replays it from then on.
# QUORVEL_JOBS limits the build's parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${QUORVEL_JOBS:-$(nproc)}"
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_scene fuzz_input_asset fuzz_store_settings
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# target:corpus, and the game's files that seed it besides fuzz/corpus/<corpus>/.
targets=(scene:scene input_asset:input store_settings:store)
seed_scene() { find assets/scenes assets/templates -name '*.json' ! -name '*.physics.json'; }
seed_input() { :; }
seed_store() { ls config/*.json; }

run_one() {
    local target="$1" corpus="$2"
    local work="build-fuzz/corpus/$corpus" artifacts="build-fuzz/artifacts/$target"
    mkdir -p "$work" "$artifacts" "fuzz/regressions/$corpus"
    rm -f "$artifacts"/*
    cp -n fuzz/corpus/"$corpus"/* "$work"/ 2>/dev/null || true
    local f
    for f in $("seed_$corpus"); do cp "$f" "$work/game-$(echo "$f" | tr / _)"; done
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" > "build-fuzz/fuzz_$target.log" 2>&1
}

declare -A pid
for pair in "${targets[@]}"; do
    target="${pair%%:*}"; corpus="${pair##*:}"
    echo "== fuzz_$target for ${seconds}s"
    run_one "$target" "$corpus" &
    pid[$target]=$!
done

status=0
for pair in "${targets[@]}"; do
    target="${pair%%:*}"; corpus="${pair##*:}"
    if wait "${pid[$target]}"; then
        echo "fuzz_$target: $(grep -E "^Done [0-9]+ runs" "build-fuzz/fuzz_$target.log" || tail -1 "build-fuzz/fuzz_$target.log")"
    else
        echo "fuzz_$target found a failure (log: build-fuzz/fuzz_$target.log):"
        grep -E "ERROR|SUMMARY|runtime error|terminate|what\(\)" "build-fuzz/fuzz_$target.log" | head -10 || true
        for a in build-fuzz/artifacts/"$target"/*; do
            [ -f "$a" ] || continue
            cp "$a" "fuzz/regressions/$corpus/$target-$(basename "$a")"
            echo "  kept fuzz/regressions/$corpus/$target-$(basename "$a")"
        done
        status=1
    fi
done
exit $status
