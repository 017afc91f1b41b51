#!/usr/bin/env bash
# Builds the game and its install folder (build/), then starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRODALIA_TESTS=OFF >/dev/null
cmake --build build
exec build/app/rodalia "$@"
