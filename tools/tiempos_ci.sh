#!/usr/bin/env bash
# Where the time of a ./test.sh run went, from the logs it leaves: each build folder's build (wall time and the
# targets that cost most to compile, from .ninja_log) and each ctest test's time (from the ctest logs).
# usage: tools/tiempos_ci.sh [SOURCE_FOLDER]   (default: this clone)
set -euo pipefail
raiz=${1:-$(cd "$(dirname "$0")/.." && pwd)}
for d in build-tests build-tests-release; do
  log="$raiz/$d/.ninja_log"
  [ -f "$log" ] || continue
  echo "== $d"
  # The log keeps the last run of each step; a fresh build's steps span its whole build.
  awk 'NR > 1 { if (!i || $1 < i) i = $1; if ($2 > f) f = $2; n++ }
       END { printf "build: %d steps, %.0f s from the first step to the last\n", n, (f - i) / 1000 }' "$log"
  echo "compile time by target (seconds summed over its sources, the ten largest):"
  awk 'NR > 1 && $4 ~ /\.o$/ { split($4, a, ".dir/"); sub(/.*CMakeFiles\//, "", a[1]); t[a[1]] += ($2 - $1) / 1000 }
       END { for (k in t) printf "  %7.1f  %s\n", t[k], k }' "$log" | sort -rn | head -n 10
  # CPU seconds, when the build ran with tools/cpu_compilacion.sh as its compiler launcher.
  if [ -f "$raiz/$d/cpu_compilacion.log" ]; then
    echo "compile CPU seconds by target (user + system, the ten largest):"
    awk '{ o = $3; sub(/\.dir\/.*/, "", o); sub(/.*CMakeFiles\//, "", o); t[o] += $1 + $2; s += $1 + $2 }
         END { for (k in t) printf "  %7.1f  %s\n", t[k], k; printf "  %7.1f  (all %d compiles)\n", s, NR }' \
      "$raiz/$d/cpu_compilacion.log" | sort -rn | head -n 11
  fi
  if [ -f "$raiz/$d/ctest.log" ]; then
    echo "tests:"
    grep -E '^ *[0-9]+/[0-9]+ Test +#' "$raiz/$d/ctest.log" | sed -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: //' |
      awk '{ t = $(NF - 1); $0 = $0; sub(/ \.+.*/, ""); printf "  %7.1f  %s\n", t, $0 }' | sort -rn
    grep -E '^Total Test time' "$raiz/$d/ctest.log" || true
  fi
done
