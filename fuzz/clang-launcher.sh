#!/usr/bin/env bash
# Compiler and linker launcher of the harnesses that link the project's libraries: CMake calls it as
#   clang-launcher.sh CLANG FLAG... -- COMPILER ARGUMENT...
# and it runs CLANG with the arguments and then the flags (later flags win, -O1 over the build's
# -O2), through ccache when there is one and this is a compile.
set -euo pipefail
clang=$1
shift
flags=()
while [[ $1 != -- ]]; do
  flags+=("$1")
  shift
done
shift 2 # "--" and the compiler CMake would have called
if [[ " $* " == *" -c "* ]] && command -v ccache >/dev/null; then
  exec ccache "$clang" "$@" "${flags[@]}"
fi
exec "$clang" "$@" "${flags[@]}"
