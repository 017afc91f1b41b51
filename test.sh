#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-tests/) and runs every test; then the
# race AI's tests once more on an optimised build (build-tests-release/), where its memory pool is in use (under the
# sanitizers it hands every block to the heap). Both runs go ahead whatever the first gives; the last lines are the
# verdict of each and of the whole, and the exit status is non-zero when any test failed.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODALIA_SANITIZE=ON >/dev/null
cmake --build build-tests
ctest_log=build-tests/ctest.log
ctest_status=0
(cd build-tests && ctest --output-on-failure -j "$(nproc)" "$@") 2>&1 | tee "$ctest_log" || ctest_status=$?

cmake -S . -B build-tests-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tests-release --target race_ai_tests
release_log=build-tests-release/race_ai_tests.log
release_status=0
build-tests-release/tests/race_ai_tests --gtest_brief=1 2>&1 | tee "$release_log" || release_status=$?

echo
echo "== Verdict"
echo "All tests, with the sanitizers (ctest):"
awk '/^[0-9]+% tests passed/ || /^The following tests FAILED:/ {p = 1; print; next} p && /^[ \t]/ {print; next} {p = 0}' \
  "$ctest_log" | grep . || echo "  no summary: ctest stopped early"
echo "The race AI's tests, optimised:"
sed -n '/^\[==========\] .* ran\./,$p' "$release_log" | grep . || echo "  no summary: the tests stopped early"
if [ "$ctest_status" -eq 0 ] && [ "$release_status" -eq 0 ]; then
  echo "ALL TESTS PASSED"
else
  echo "SOME TESTS FAILED"
  exit 1
fi
