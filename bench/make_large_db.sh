#!/bin/sh
# Creates a large benchmark database: the schema, then bench/generate_large.sql at a scale factor.
# Usage: bench/make_large_db.sh OUT.mdb [SCALE]   (SCALE defaults to 1: 20,000 fertilizers)
set -eu

usage() {
    echo "Usage: $0 OUT.mdb [SCALE]" >&2
    echo "  SCALE is a positive number (default 1); 10 gives 200,000 fertilizers." >&2
    exit 2
}

[ $# -ge 1 ] && [ $# -le 2 ] || usage
out=$1
# sqlite3 would take a name starting with "-" for an option.
case $out in -*) out=./$out ;; esac
scale=${2:-1}

# The scale goes into SQL text, so accept nothing but a plain decimal number.
case $scale in
    '' | *[!0-9.]* | *.*.* | .) usage ;;
esac
if ! awk -v s="$scale" 'BEGIN { exit !(s + 0 > 0) }'; then usage; fi

if [ -e "$out" ] || [ -L "$out" ]; then
    echo "$0: $out already exists; it is left as it is." >&2
    exit 1
fi
command -v sqlite3 >/dev/null 2>&1 || { echo "$0: sqlite3 not found (apt-get install sqlite3)" >&2; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
schema=$here/../schema/schema.sql
generator=$here/generate_large.sql

# One sqlite3 session, so that the temp table params set here is the one the generator reads.
# On any failure remove the half-made file rather than leave it looking usable.
if ! { printf 'CREATE TEMP TABLE params(scale REAL NOT NULL);\nINSERT INTO params VALUES (%s);\n' "$scale"
       cat "$schema" "$generator"; } | sqlite3 -bail "$out"; then
    rm -f "$out" "$out-journal"
    echo "$0: generating $out failed" >&2
    exit 1
fi
echo "Created $out (scale $scale)"
