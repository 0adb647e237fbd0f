#!/usr/bin/env bash
# Installs what building and playing need (not the test tools), builds the game alone in release
# mode (build-release/) and starts it full screen (--windowed: in a window). Options are passed to
# the game. QUORVEL_JOBS limits the build's parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
cmake --preset release >/dev/null
cmake --build build-release -j "${QUORVEL_JOBS:-$(nproc)}" --target quorvel
exec build-release/app/quorvel "$@"
