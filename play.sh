#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
tools/bootstrap
cmake --preset release >/dev/null
cmake --build build-release -j "$(nproc)" --target quorvel
exec build-release/app/quorvel "$@"
