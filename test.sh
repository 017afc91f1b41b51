#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-tests/) and runs every test; then the
# race AI's tests once more on an optimised build (build-tests-release/), where its memory pool is in use (under the
# sanitizers it hands every block to the heap).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODALIA_SANITIZE=ON >/dev/null
cmake --build build-tests
(cd build-tests && ctest --output-on-failure -j "$(nproc)" "$@")
cmake -S . -B build-tests-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tests-release --target race_ai_tests
build-tests-release/tests/race_ai_tests --gtest_brief=1
