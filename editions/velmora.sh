#!/bin/sh
# velmora: starts an edition of Velmora in the user's data folder ~/Velmora. When the folder has no
# base.mdb it first asks whether to make one with the starter data: in the terminal when there is
# one, otherwise in a window (velmora-newbase --ask, for starts from the menu). The programs never
# create the file themselves.
#
# Exit status: the program's own; 1 when it was not started (no base.mdb, a program missing), 2 for
# wrong arguments. Tests answer the window's question through velmora-newbase's
# VELMORA_NEWBASE_ANSWER=yes|no.
set -u

usage() {
  cat <<'EOF'
Usage: velmora [--edition 2.0|1.0|0.9|0.8|0.7]
Starts Velmora, edition 2.0 unless another is given, in the data folder ~/Velmora (created when
missing). When the folder has no base.mdb, asks whether to create it with the starter reference
data, and starts the program only once it is there.
EOF
}

refuse() {
  printf 'velmora: %s\n' "$1" >&2
  printf "Try 'velmora --help'.\n" >&2
  exit 2
}

edition=2.0
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) usage; exit 0 ;;
    --edition)
      [ $# -ge 2 ] || refuse "--edition needs one of 2.0, 1.0, 0.9, 0.8, 0.7"
      edition=$2
      shift 2 ;;
    --edition=*) edition=${1#--edition=}; shift ;;
    *) refuse "unknown argument '$1'" ;;
  esac
done
case $edition in
  2.0|1.0|0.9|0.8|0.7) ;;
  *) refuse "there is no edition '$edition'; the editions are 2.0, 1.0, 0.9, 0.8 and 0.7" ;;
esac

# The programs installed beside this script, else from PATH.
case $0 in
  */*) here=${0%/*} ;;
  *) here= ;;
esac
program_path() {
  if [ -n "$here" ] && [ -x "$here/$1" ]; then
    printf '%s\n' "$here/$1"
  else
    command -v "$1" || { printf 'velmora: %s is not installed\n' "$1" >&2; return 1; }
  fi
}
program=$(program_path "velmora-$edition") || exit 1

[ -n "${HOME:-}" ] || { echo 'velmora: HOME is not set: no data folder' >&2; exit 1; }
folder=$HOME/Velmora
mkdir -p -- "$folder" && cd -- "$folder" || exit 1

# A dangling link counts as there: velmora-newbase would refuse it, and the program says what it is.
if [ ! -e base.mdb ] && [ ! -L base.mdb ]; then
  newbase=$(program_path velmora-newbase) || exit 1
  if [ -t 0 ] && [ -t 2 ]; then
    printf 'В папке %s нет базы данных base.mdb.\n' "$folder" >&2
    printf 'Создать её со стартовыми справочниками (элементы, удобрения, культуры)? [д/н] ' >&2
    read -r answer || answer=
    # Alternatives, not a bracket list: sh compares bytes, and Cyrillic letters share their first.
    case $answer in
      д*|Д*|y*|Y*) "$newbase" base.mdb >/dev/null || exit 1 ;;
      *) printf 'base.mdb не создана; Velmora не запущена.\n' >&2; exit 1 ;;
    esac
  else
    "$newbase" --ask base.mdb || exit 1
  fi
fi
exec "$program"
