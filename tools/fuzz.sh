#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s) on a copy
# of the seed corpus. A crash fails the run; the input that caused it is kept in fuzz/regressions/
# so that the regression test replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_scene fuzz_input_asset fuzz_store_settings
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for pair in scene:scene input_asset:input store_settings:store; do
  target="${pair%%:*}"; corpus="${pair##*:}"
  work="build-fuzz/corpus/$corpus"
  mkdir -p "$work" "fuzz/regressions/$corpus" build-fuzz/artifacts
  cp -n fuzz/corpus/"$corpus"/* "$work"/ 2>/dev/null || true
  echo "== fuzz_$target for ${seconds}s"
  if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
       -artifact_prefix="build-fuzz/artifacts/${target}-" "$work" > "build-fuzz/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target found a failure:"; tail -40 "build-fuzz/fuzz_$target.log"
    for a in build-fuzz/artifacts/"${target}"-*; do
      [ -f "$a" ] && cp "$a" "fuzz/regressions/$corpus/$(basename "$a")"
    done
    status=1
  else
    grep -E "Done [0-9]+ runs" "build-fuzz/fuzz_$target.log" || tail -2 "build-fuzz/fuzz_$target.log"
  fi
done
exit $status
