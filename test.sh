#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (build-tests/) and runs every test but the
# calibration's full-length cases; then, on an optimised build (build-tests-release/), the race AI's tests once more,
# where its memory pool is in use (under the sanitizers it hands every block to the heap), and the whole calibration
# (its ten-seed races take minutes under the sanitizers, seconds optimised). Both runs go ahead whatever the first
# gives; the last lines are the verdict of each and of the whole, and the exit status is non-zero when any test failed.
# Arguments go to ctest, where each test binary is one test (./test.sh -R core_tests); one case alone:
# build-tests/tests/core_tests --gtest_filter='Fecha*'.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODALIA_SANITIZE=ON >/dev/null
cmake --build build-tests
ctest_log=build-tests/ctest.log
ctest_status=0
(cd build-tests && ctest --output-on-failure --timeout 900 -j "$(nproc)" "$@") 2>&1 | tee "$ctest_log" || ctest_status=$?

cmake -S . -B build-tests-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-tests-release --target race_ai_tests calibracion_tests
release_log=build-tests-release/race_ai_tests.log
release_status=0
# The two binaries at once, each on its own core.
build-tests-release/tests/calibracion_tests --gtest_brief=1 >build-tests-release/calibracion_tests.log 2>&1 &
calibracion_pid=$!
build-tests-release/tests/race_ai_tests --gtest_brief=1 2>&1 | tee "$release_log" || release_status=$?
calibracion_status=0
wait "$calibracion_pid" || calibracion_status=$?
cat build-tests-release/calibracion_tests.log

echo
echo "== Verdict"
echo "All tests, with the sanitizers (ctest):"
awk '/^[0-9]+% tests passed/ || /^The following tests FAILED:/ {p = 1; print; next} p && /^[ \t]/ {print; next} {p = 0}' \
  "$ctest_log" | grep . || echo "  no summary: ctest stopped early"
echo "The race AI's tests, optimised:"
sed -n '/^\[==========\] .* ran\./,$p' "$release_log" | grep . || echo "  no summary: the tests stopped early"
echo "The calibration, optimised:"
sed -n '/^\[==========\] .* ran\./,$p' build-tests-release/calibracion_tests.log | grep . ||
  echo "  no summary: the tests stopped early"
if [ "$ctest_status" -eq 0 ] && [ "$release_status" -eq 0 ] && [ "$calibracion_status" -eq 0 ]; then
  echo "ALL TESTS PASSED"
else
  echo "SOME TESTS FAILED"
  exit 1
fi
