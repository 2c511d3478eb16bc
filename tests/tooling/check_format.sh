#!/usr/bin/env bash
# Every C++ source of the repository is laid out as .clang-format says: `make format` fixes it.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "SKIP: no clang-format"; exit 77; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "FAIL: the files above are not formatted; run make format" >&2
  exit 1
fi
echo "${#files[@]} files formatted"
