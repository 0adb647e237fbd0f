#!/usr/bin/env bash
# Builds in release mode and runs every benchmark program in bench/.
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
cmake --preset release >/dev/null
cmake --build build-release -j "$(nproc)"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
for b in build-release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
