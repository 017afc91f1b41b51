#!/usr/bin/env bash
# A compiler launcher that notes each compile's CPU seconds (user and system, the compiler's own processes) in
# cpu_compilacion.log of the build folder, for tools/tiempos_ci.sh. A step's wall time in .ninja_log counts the
# waits of a loaded machine too; its CPU seconds do not. Set it before a build folder's first configure:
#   CMAKE_CXX_COMPILER_LAUNCHER=$PWD/tools/cpu_compilacion.sh CMAKE_C_COMPILER_LAUNCHER=$PWD/tools/cpu_compilacion.sh \
#     ./test.sh
# Each line: user seconds, system seconds, the object file.
set -uo pipefail
salida=""
anterior=""
for a in "$@"; do
  [ "$anterior" = "-o" ] && salida=$a
  anterior=$a
done
TIMEFORMAT='%U %S'
# ninja runs compile commands from the build folder's top.
{ time "$@" 2>&3; } 3>&2 2>"${TMPDIR:-/tmp}/cpu_compilacion.$$"
estado=$?
echo "$(tail -n 1 "${TMPDIR:-/tmp}/cpu_compilacion.$$") $salida" >>"${RODALIA_CPU_LOG:-$PWD/cpu_compilacion.log}"
rm -f "${TMPDIR:-/tmp}/cpu_compilacion.$$"
exit $estado
