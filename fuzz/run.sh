#!/usr/bin/env bash
# Runs the fuzzers of a fuzz build, each for a bounded time.
#   fuzz/run.sh BUILD_DIR SECONDS [NAME...]      (names: layout filter number; all when none given)
# Each corpus grows in BUILD_DIR/corpus/NAME, seeded from fuzz/corpus/NAME. A finding fails the run
# with its input saved in BUILD_DIR/findings/; replay it with BUILD_DIR/fuzz/velmora-fuzz-NAME FILE.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(layout filter number)

mkdir -p "$build/findings"
status=0
for name in "${names[@]}"; do
  fuzzer="$build/fuzz/velmora-fuzz-$name"
  mkdir -p "$build/corpus/$name"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/findings/$name-")
  echo "== velmora-fuzz-$name, $seconds s"
  if ! "$fuzzer" "${options[@]}" "$build/corpus/$name" "$here/corpus/$name"; then
    echo "velmora-fuzz-$name: a finding, saved in $build/findings/" >&2
    status=1
  fi
done
exit $status
