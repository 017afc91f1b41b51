#!/usr/bin/env bash
# The harnesses' regression run: builds every harness (or those named) with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each once over its seeds (tests/fuzz/semillas/<name>/) and its past findings
# (tests/fuzz/hallazgos/<name>/), without fuzzing: seconds per harness once built. A harness that no longer compiles
# fails here, and so does a mended fault that came back. CI does not run it; run it after changing a reader.
#
#   tests/fuzz/repetir.sh [-b BUILD_DIR] [-j JOBS] [HARNESS ...]
#
# -b: the clang build (build-fuzz, shared with run.sh); -j: build jobs and harnesses run at once (2).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-fuzz
jobs=2
while getopts "b:j:h" opcion; do
    case $opcion in
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) sed -n '2,9p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

if [ $# -gt 0 ]; then
    nombres=("$@")
else
    nombres=()
    for f in tests/fuzz/*_fuzz.cpp; do
        f=${f##*/}
        nombres+=("${f%_fuzz.cpp}")
    done
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRODALIA_FUZZ=ON \
    -DRODALIA_TESTS=OFF >/dev/null
# Keep going past a harness that does not build: ctest reports it as not run, the others still run.
cmake --build "$build" -j "$jobs" --target "${nombres[@]/%/_fuzz}" -- -k 0 || true

filtro=$(printf '|%s' "${nombres[@]}")
ctest --test-dir "$build" -L fuzz -R "^fuzz/(${filtro:1})\$" -j "$jobs" --output-on-failure
