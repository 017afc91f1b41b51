#!/usr/bin/env bash
# Runs the commands the README shows, as written, from a folder that mirrors the source folder and in which build/,
# build-tests/ and build-release/ all name the build under test. A command line is every line of a ```sh block
# (joined over its trailing backslashes) and every `quoted` span that starts like a command and has arguments.
# Each must be run here or be named below with what runs it instead; a command of neither kind fails the test, so
# the README and this test change together.
# The calibration's commands race whole stages: an optimised build runs them (PASS optimised), the sanitized one
# the rest.
# usage: comandos_readme.sh SOURCE_FOLDER BUILD_FOLDER [sanitized|optimised]
set -uo pipefail
fuente=$(cd "$1" && pwd)
construccion=$(cd "$2" && pwd)
pasada=${3:-sanitized}

# Commands not run here, each with what runs it.
declare -A fuera=(
  ["./play.sh"]="its two steps (the registrar, then the game) are run by display_tests/game_start (ComandoJuego)"
  ["./test.sh"]=".ci/run"
  ["cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRODALIA_TESTS=OFF && cmake --build build-release"]="a whole optimised build, as ./play.sh makes"
  ["build-release/tools/bench/bench_ia --benchmark_counters_tabular=true"]="a benchmark of the optimised build, run by hand"
  ["build/tools/bench/bench_ia --benchmark_counters_tabular=true"]="a benchmark of the optimised build, run by hand"
  ["build/tools/calibracion"]="the optimised pass's calibracion_tests, which race the same cases"
  ["build/tools/calibracion --case classics --seeds 10"]="seventy races of 243-292 km, about 5 minutes: calibracion_tests' ClasicasLargas.* races two of them on four seeds; run by hand"
  ["build/tools/calibracion --case summit-giro-8"]="a summit case whose marks are still open: it exits with 4 until they are met, run by hand"
  ["xvfb-run -a build-tests/tests/display/display_tests --gtest_filter='TemporadaJuego.*'"]="ctest's display_tests/season, the same filter"
  ["mkdir -p /tmp/screens && RODALIA_SCREENS_DIR=/tmp/screens xvfb-run -a build-tests/tests/display/display_tests --gtest_filter='EquipoJuego.*:CargarPartidaJuego.SavedCareers*'"]="ctest's display_tests/team_pages and display_tests/saved_career, the same tests"
  ["cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release"]="a whole optimised build with its tests, run by hand"
  ["xvfb-run -a build-tests/tests/display/display_tests --gtest_filter='Carrera3DJuego.*'"]="ctest's display_tests/race_3d, the same filter"
  ["RODALIA_PLAY_SEEDS=2,3,4 RODALIA_PLAY_SECONDS=600 xvfb-run -a build-tests/tests/display/display_tests --gtest_filter='JugadorAzarJuego.*'"]="ctest's display_tests/random_player, the same test on its default seed and time"
  ["(cd build-release && LP_NUM_THREADS=2 ctest -R display_tests/race_3d)"]="ctest's display_tests/race_3d on the sanitized build"
  ["tools/capturas_png.py /tmp/screens docs/screens"]="refreshes docs/screens/ by hand after that walk"
  ["tests/fuzz/run.sh"]="fuzzing by hand, on a clang build of its own"
  ["tests/fuzz/run.sh -t 600 -p 4"]="fuzzing by hand, on a clang build of its own"
  ["tests/fuzz/run.sh -t 60 script zip"]="fuzzing by hand, on a clang build of its own"
  ["tests/fuzz/run.sh -r"]="the fuzzing harnesses' regression run by hand, on a clang build of its own"
)

# Commands whose verdict the README leaves open, with the exit statuses they may give and a line their output must
# hold all the same. Five seeds are too few for the calibration's marks, which are shares of twenty: the sample holds
# or misses by its draw, and the command is there for its trace.
declare -A admitidos=(
  ["build/tools/calibracion --case mountain --seeds 5 --trace 300"]="0 4|^T [0-9]+:[0-9]{2}:[0-9]{2}"
)

# The README's command lines.
comandos() {
  awk '
    /^```sh/ { dentro = 1; next }
    /^```/ { dentro = 0; next }
    dentro {
      sub(/[ \t]+#.*$/, "")
      if ($0 ~ /\\$/) { sub(/[ \t]*\\$/, " "); linea = linea $0; next }
      linea = linea $0
      gsub(/[ \t]+/, " ", linea); sub(/^ /, "", linea); sub(/ $/, "", linea)
      if (linea != "") print linea
      linea = ""
    }
  ' "$fuente/README.md"
  grep -o '`[^`]*`' "$fuente/README.md" | tr -d '`' | grep -E '^(\./|build[^ ]*/|xvfb-run |tests/|tools/)[^ ]* ' |
    grep -v '^tools/[a-z_]*$'
}

trabajo=$(mktemp -d)
trap 'rm -rf "$trabajo"' EXIT
for e in "$fuente"/* "$fuente"/.[!.]*; do
  case "$(basename "$e")" in build | build-*) ;; *) ln -s "$e" "$trabajo/$(basename "$e")" ;; esac
done
for b in build build-tests build-release; do ln -s "$construccion" "$trabajo/$b"; done
export RODALIA_REGISTRY="$trabajo/registry.ini"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

fallos=0
ejecutados=0
mapfile -t lineas < <(comandos | awk '!visto[$0]++')
for c in "${lineas[@]}"; do
  case "$pasada:$c" in
  "sanitized:build/tools/calibracion "*) echo "not run here: $c  (readme_commands of the optimised pass)"; continue ;;
  "optimised:build/tools/calibracion "*) ;;
  optimised:*) continue ;;
  esac
  if [ -n "${fuera[$c]+x}" ]; then
    echo "not run here: $c  ($(printf '%s' "${fuera[$c]}"))"
    continue
  fi
  case "$c" in
  "./test.sh -R "*)
    # The tests the arguments pick, as test.sh's ctest would: at least one.
    patron=${c#./test.sh -R }
    n=$(cd "$construccion" && ctest -N -R "$patron" | sed -n 's/^Total Tests: //p')
    if [ "${n:-0}" -gt 0 ]; then echo "ok ($n tests): $c"; else echo "FAILED (no test matches): $c"; fallos=$((fallos + 1)); fi
    ejecutados=$((ejecutados + 1))
    continue
    ;;
  esac
  salida="$trabajo/salida.txt"
  inicio=$(date +%s)
  (cd "$trabajo" && timeout 600 bash -c "$c") >"$salida" 2>&1
  estado=$?
  ejecutados=$((ejecutados + 1))
  # A gtest run that ran no case exits 0 all the same.
  if [ $estado -eq 0 ] && grep -q '^\[==========\] 0 tests' "$salida"; then estado=100; fi
  if [ -n "${admitidos[$c]+x}" ]; then
    estados=${admitidos[$c]%%|*}
    patron=${admitidos[$c]#*|}
    if [[ " $estados " == *" $estado "* ]] && grep -Eq "$patron" "$salida"; then estado=0; fi
  fi
  if [ $estado -eq 0 ]; then
    echo "ok ($(($(date +%s) - inicio)) s): $c"
  else
    echo "FAILED (exit $estado): $c"
    tail -n 30 "$salida"
    fallos=$((fallos + 1))
  fi
done
echo "$ejecutados README commands run, $fallos failed"
[ $fallos -eq 0 ] && [ $ejecutados -gt 0 ]
