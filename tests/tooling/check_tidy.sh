#!/usr/bin/env bash
# The program's own sources pass the checks of .clang-tidy (bugs and waste; layout is
# clang-format's). Usage: check_tidy.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
command -v run-clang-tidy >/dev/null || { echo "SKIP: no run-clang-tidy"; exit 77; }
cd "$source"
run-clang-tidy -p "$build" -j "$(nproc)" -quiet \
  "^$source/(platform|schema|session|shell|references|calculator|editions|data|translations)/" \
  > "$build/clang-tidy.log" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E -A3 "(error|warning): " | grep -v "warnings generated" >&2
  echo "FAIL: clang-tidy found the above (whole output in $build/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: no findings"
