#!/usr/bin/env bash
# Builds the game and its install folder (build/), records the folder in the registry file, then starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRODALIA_TESTS=OFF >/dev/null
cmake --build build
build/tools/registrar "$PWD/build/install"
exec build/app/rodalia "$@"
