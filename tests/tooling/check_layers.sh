#!/usr/bin/env bash
# Includes point down the layers only: editions → shell → calculator, references → session →
# schema → platform. The windows include neither shell/ nor each other's folder, and no header
# includes a generated ui_*.h (a window's Ui object stays private to its .cpp).
# Usage: check_layers.sh SOURCE_DIR
set -uo pipefail
cd "$1"
status=0
# forbid FOLDER PATTERN WHY: no file in FOLDER includes a path matching PATTERN.
forbid() {
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^#include \"($2)" "$1" || true)
  if [ -n "$hits" ]; then
    echo "FAIL: $1 includes $3:" >&2
    echo "$hits" >&2
    status=1
  fi
}
forbid platform 'schema/|session/|shell/|calculator/|references/|editions/' 'a layer above it'
forbid schema 'session/|shell/|calculator/|references/' 'a layer above it'
forbid session 'shell/|references/|calculator/' 'a layer above it'
forbid calculator 'shell/|references/' 'the shell or the references'
forbid references 'shell/|calculator/' 'the shell or the calculator'
ui_headers=$(grep -rln --include='*.h' '#include "ui_' platform schema session shell calculator references editions || true)
if [ -n "$ui_headers" ]; then
  echo "FAIL: headers that include a generated form (keep Ui private to the .cpp):" >&2
  echo "$ui_headers" >&2
  status=1
fi
[ $status -eq 0 ] && echo "layers hold"
exit $status
