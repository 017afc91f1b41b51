#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer (build-tests/) and runs every test but
# the calibration's full-length cases; beside those tests, on an optimised build (build-tests-release/, g++), the race
# AI's tests once more, where its memory pool is in use (under the sanitizers it hands every block to the heap), and the
# whole calibration (its ten-seed races take minutes under the sanitizers, seconds optimised). The optimised build
# reads the install folder the first build assembled and builds only the tests it runs. The last lines are the
# verdict of each run and of the whole, and the exit status is non-zero when any test failed or when no test ran.
set -euo pipefail
cd "$(dirname "$0")"

uso() {
  cat <<'EOF'
usage: ./test.sh [CTEST ARGUMENTS...]
Builds the game and its tests with the sanitizers in build-tests/ and runs them with ctest, then runs the race AI's
tests and the calibration optimised (build-tests-release/). Arguments go to both ctest runs, for example:
  ./test.sh -R core_tests          only the tests whose name matches core_tests
  ./test.sh -R display_tests       only the window tests
  ./test.sh -E display_tests       all but the window tests
Each test binary is one ctest test or a few (the window tests one per group of cases); `ctest -N` in build-tests/
lists them. One case alone: build-tests/tests/core_tests --gtest_filter='CFecha.*'.
A run in which no test ran says so and exits with 1.
EOF
}
for a in "$@"; do
  case "$a" in
  -h | --help) uso; exit 0 ;;
  esac
done

tools/install-deps.sh
# Clang's heap in 2-MB pages, where the kernel grants them on request: on a virtual machine, where a page fault and a
# missed address translation cost several times what they do on bare metal, the sanitized build then takes about a
# tenth fewer CPU seconds. Set for the whole run: kept to the build alone, the runs cost no less. An older glibc
# ignores the setting; a value the caller set is kept.
case "${GLIBC_TUNABLES:-}" in
*glibc.malloc.hugetlb=*) ;;
*) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac
# The sanitized build is clang's: its front end compiles the tests' code in about a third of g++'s time. The optimised
# pass and ./play.sh keep g++. A folder configured with another compiler starts again: CMake would drop the options
# given here on the configure that switches compilers.
if [ -f build-tests/CMakeCache.txt ] &&
  ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-tests/CMakeCache.txt; then
  echo "build-tests/ was configured with another compiler: configuring it again for clang"
  rm -rf build-tests/CMakeCache.txt build-tests/CMakeFiles
fi
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODALIA_SANITIZE=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-tests

# The optimised pass: its tests carry the label "optimised"; only those the arguments select are built. It runs
# beside the sanitized tests, at a lower priority: those wait on the game's windows much of the time, and the
# calibration races on one core.
release_log=build-tests-release/ctest.log
release_status=0
cmake -S . -B build-tests-release -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DRODALIA_PASO_OPTIMIZADO=ON "-DRODALIA_INSTALL_DIR=$PWD/build-tests/install" >/dev/null
seleccionadas=$(cd build-tests-release && ctest -N -L optimised "$@" | sed -n 's/^Total Tests: //p')
if [ "${seleccionadas:-0}" -gt 0 ]; then
  (
    nice -n 10 cmake --build build-tests-release --target pruebas_optimizadas &&
      cd build-tests-release && nice -n 10 ctest --output-on-failure --timeout 900 -j 2 -L optimised "$@"
  ) >"$release_log" 2>&1 &
  optimizada=$!
else
  echo "No optimised test matches the arguments." >"$release_log"
  optimizada=""
fi

ctest_log=build-tests/ctest.log
ctest_status=0
(cd build-tests && ctest --output-on-failure --timeout 900 -j "$(nproc)" "$@") 2>&1 | tee "$ctest_log" ||
  ctest_status=$?
if [ -n "$optimizada" ]; then
  wait "$optimizada" || release_status=$?
fi
echo
echo "== The optimised pass (build-tests-release/)"
cat "$release_log"

# How many tests a log's ctest run executed: 0 when none matched or it stopped early.
ejecutadas() {
  sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -n 1 | grep . || echo 0
}
echo
echo "== Verdict"
echo "All tests, with the sanitizers (ctest):"
awk '/^[0-9]+% tests passed/ || /^The following tests FAILED:/ {p = 1; print; next} p && /^[ \t]/ {print; next} {p = 0}' \
  "$ctest_log" | grep . || echo "  no test ran"
echo "The race AI's tests and the calibration, optimised (ctest):"
awk '/^[0-9]+% tests passed/ || /^The following tests FAILED:/ {p = 1; print; next} p && /^[ \t]/ {print; next} {p = 0}' \
  "$release_log" | grep . || echo "  no test ran"
total=$(($(ejecutadas "$ctest_log") + $(ejecutadas "$release_log")))
if [ "$total" -eq 0 ]; then
  echo "NO TEST RAN: nothing matched the arguments ($*)"
  exit 1
elif [ "$ctest_status" -eq 0 ] && [ "$release_status" -eq 0 ]; then
  echo "ALL TESTS PASSED ($total ctest tests)"
else
  echo "SOME TESTS FAILED"
  exit 1
fi
