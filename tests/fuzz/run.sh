#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs each for
# a while, then prints each one's executions, coverage and verdict.
#
#   tests/fuzz/run.sh [-t SECONDS] [-p PARALLEL] [-b BUILD_DIR] [-j JOBS] [-r] [HARNESS ...]
#
# -t: seconds per harness (180); -p: harnesses run at once (1); -j: build jobs (4); HARNESS: a name such as "script"
# (tests/fuzz/script_fuzz.cpp), none for all. Each keeps its corpus in BUILD_DIR/fuzz/corpus/<name>/ (a second run
# goes on from the first) and starts from tests/fuzz/semillas/<name>/. An input that crashes, leaks, takes over
# 10 s or breaks a harness's property is saved in BUILD_DIR/fuzz/hallazgos/<name>/ with the log beside it; the
# other harnesses still run, and the script exits 1 at the end.
# -r: the regression run instead: each harness runs once over its seeds and its past findings
# (tests/fuzz/hallazgos/<name>/), without fuzzing, through ctest -L fuzz (seconds each); a harness that no longer
# builds, or a mended fault that came back, fails it.
set -euo pipefail
cd "$(dirname "$0")/../.."

segundos=180
paralelos=1
build=build-fuzz
jobs=4
repetir=0
while getopts "t:p:b:j:rh" opcion; do
    case $opcion in
    t) segundos=$OPTARG ;;
    p) paralelos=$OPTARG ;;
    b) build=$OPTARG ;;
    j) jobs=$OPTARG ;;
    r) repetir=1 ;;
    *) sed -n '2,14p' "$0"; exit 2 ;;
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
# Keep going past a harness that does not build: the others still run, and it is reported.
cmake --build "$build" -j "$jobs" --target "${nombres[@]/%/_fuzz}" -- -k 0 || true

if [ "$repetir" -eq 1 ]; then
    filtro=$(printf '|%s' "${nombres[@]}")
    exec ctest --test-dir "$build" -L fuzz -R "^fuzz/(${filtro:1})\$" -j "$paralelos" --output-on-failure
fi

# One harness: its run, then one line of summary in BUILD_DIR/fuzz/<name>.resumen.
correr() {
    local n=$1
    local corpus=$build/fuzz/corpus/$n hallazgos=$build/fuzz/hallazgos/$n registro=$build/fuzz/$n.log
    mkdir -p "$corpus" "$hallazgos"
    local semillas=()
    [ -d "tests/fuzz/semillas/$n" ] && semillas=("tests/fuzz/semillas/$n")
    if [ ! -x "$build/tests/fuzz/${n}_fuzz" ]; then
        printf '%-16s BUILD FAILED\n' "$n" >"$build/fuzz/$n.resumen"
        echo "done: $n (BUILD FAILED)"
        return
    fi
    local estado=0
    "$build/tests/fuzz/${n}_fuzz" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$hallazgos/" "$corpus" "${semillas[@]}" >"$registro" 2>&1 || estado=$?
    local ejecuciones cobertura rasgos veredicto
    ejecuciones=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" | tail -1)
    cobertura=$(grep -o 'cov: [0-9]*' "$registro" | tail -1 | cut -d' ' -f2 || true)
    rasgos=$(grep -o 'ft: [0-9]*' "$registro" | tail -1 | cut -d' ' -f2 || true)
    if [ "$estado" -eq 0 ]; then
        veredicto=clean
    else
        veredicto="FOUND: see $registro and $hallazgos/"
    fi
    printf '%-16s %12s execs  cov %6s  ft %7s  %s\n' "$n" "${ejecuciones:-?}" "${cobertura:-?}" "${rasgos:-?}" \
        "$veredicto" >"$build/fuzz/$n.resumen"
    echo "done: $n ($veredicto)"
}

mkdir -p "$build/fuzz"
for n in "${nombres[@]}"; do
    rm -f "$build/fuzz/$n.resumen"
    while [ "$(jobs -rp | wc -l)" -ge "$paralelos" ]; do
        wait -n || true
    done
    echo "== $n: $segundos s"
    correr "$n" &
done
wait

echo
fallos=0
for n in "${nombres[@]}"; do
    cat "$build/fuzz/$n.resumen"
    grep -q ' clean$' "$build/fuzz/$n.resumen" || fallos=$((fallos + 1))
done
[ "$fallos" -eq 0 ]
