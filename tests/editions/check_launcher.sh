#!/usr/bin/env bash
# The launcher `velmora` in a temporary HOME: which edition it starts and where, the data folder made
# when missing, the question about base.mdb answered yes and no (in the window through
# VELMORA_NEWBASE_ANSWER, in a terminal through a pseudo-terminal), wrong arguments refused.
# The editions are stand-ins that record how they were started; velmora-newbase is the real one.
# Usage: check_launcher.sh LAUNCHER VELMORA_NEWBASE
set -euo pipefail
launcher=$1
newbase=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $case_name: $*" >&2; failures=$((failures + 1)); }

bin=$tmp/bin
mkdir "$bin"
cp "$launcher" "$bin/velmora"
ln -s "$newbase" "$bin/velmora-newbase"
for e in 2.0 1.0 0.9 0.8 0.7; do
  cat > "$bin/velmora-$e" <<EOF
#!/bin/sh
printf '%s|%s|%s\n' "\${0##*/}" "\$PWD" "\$#" >> "$tmp/started"
exit \${STUB_EXIT:-0}
EOF
  chmod +x "$bin/velmora-$e"
done
reference=$tmp/reference.mdb
"$newbase" "$reference" >/dev/null

# run CASE_NAME HOME ARGS...: the launcher with HOME, output in $out and $err, status in $status.
run() {
  case_name=$1
  local home=$2
  shift 2
  rm -f "$tmp/started"
  status=0
  HOME=$home "$bin/velmora" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
}
started() { cat "$tmp/started" 2>/dev/null || true; }

export QT_QPA_PLATFORM=offscreen

# Which edition, with a base already there: no question is asked (an answer of "no" would show).
home=$tmp/ready
mkdir -p "$home/Velmora"
cp "$reference" "$home/Velmora/base.mdb"
before=$(cksum < "$home/Velmora/base.mdb")
while IFS='|' read -r args program; do
  # shellcheck disable=SC2086 # the arguments are words of the table
  VELMORA_NEWBASE_ANSWER=no run "edition ($args)" "$home" $args
  [ "$status" = 0 ] || fail "exit $status: $err"
  [ "$(started)" = "$program|$home/Velmora|0" ] || fail "started '$(started)', wanted $program in $home/Velmora"
  [ -z "$err" ] || fail "said: $err"
done <<'EOF'
--edition=2.0|velmora-2.0
--edition=1.0|velmora-1.0
--edition 1.0|velmora-1.0
--edition 0.9|velmora-0.9
--edition=0.8|velmora-0.8
--edition 0.7|velmora-0.7
EOF
VELMORA_NEWBASE_ANSWER=no run "default edition" "$home"
[ "$(started)" = "velmora-2.0|$home/Velmora|0" ] || fail "started '$(started)'"
[ "$(cksum < "$home/Velmora/base.mdb")" = "$before" ] || fail "base.mdb was changed"
STUB_EXIT=7 run "the program's exit status" "$home" --edition 0.8
[ "$status" = 7 ] || fail "exit $status"

# Refused before anything is made or started.
while IFS='|' read -r name args message; do
  # shellcheck disable=SC2086
  run "$name" "$tmp/refused" $args
  [ "$status" = 2 ] || fail "exit $status"
  [[ "$err" == *"$message"* ]] || fail "said: $err"
  [ -z "$(started)" ] || fail "started $(started)"
  [ ! -e "$tmp/refused" ] || fail "made the data folder"
done <<'EOF'
unknown edition|--edition 2.5|there is no edition '2.5'
edition 1|--edition 1|there is no edition '1'
empty edition|--edition=|there is no edition ''
edition without value|--edition|--edition needs
unknown option|--fast|unknown argument '--fast'
a stray word|0.9|unknown argument '0.9'
EOF
for help in --help -h; do
  run "$help" "$tmp/refused" "$help"
  [ "$status" = 0 ] && [[ "$out" == *"--edition"* && "$out" == *"~/Velmora"* ]] || fail "exit $status: $out"
  [ -z "$(started)" ] && [ ! -e "$tmp/refused" ] || fail "did more than print"
done

# A new HOME: the data folder is made, the question is asked in the window, and the answer decides.
home="$tmp/new home/Анна"
mkdir -p "$home"
VELMORA_NEWBASE_ANSWER=no run "answer no" "$home" --edition 0.9
[ -d "$home/Velmora" ] || fail "no data folder"
[ "$status" = 1 ] || fail "exit $status"
[ -z "$(started)" ] || fail "started $(started)"
[ -z "$(ls -A "$home/Velmora")" ] || fail "left $(ls -A "$home/Velmora")"
[[ "$err" == *"В папке $home/Velmora нет базы данных base.mdb."* && "$err" == *"Создать её"* ]] || fail "asked: $err"

VELMORA_NEWBASE_ANSWER=yes run "answer yes" "$home" --edition 0.9
[ "$status" = 0 ] || fail "exit $status: $err"
[ "$(started)" = "velmora-0.9|$home/Velmora|0" ] || fail "started '$(started)'"
cmp -s "$home/Velmora/base.mdb" "$reference" || fail "base.mdb is not the starter database"
[ "$(ls -A "$home/Velmora")" = base.mdb ] || fail "left $(ls -A "$home/Velmora")"

run "no HOME" ""
[ "$status" = 1 ] && [ -z "$(started)" ] || fail "exit $status, started '$(started)'"

# A terminal: the question is asked there, in Russian, and answered with a letter of either script.
if command -v script >/dev/null; then
  n=0
  while IFS='|' read -r name answer created; do
    n=$((n + 1))
    home=$tmp/tty-$n
    mkdir -p "$home"
    case_name="terminal, $name"
    rm -f "$tmp/started"
    status=0
    printf '%s\n' "$answer" | HOME=$home script -qec "'$bin/velmora' --edition 0.7" /dev/null >"$tmp/out" 2>&1 || status=$?
    out=$(cat "$tmp/out")
    [[ "$out" == *"Создать её со стартовыми справочниками"* ]] || fail "asked: $out"
    if [ "$created" = yes ]; then
      [ "$status" = 0 ] && cmp -s "$home/Velmora/base.mdb" "$reference" || fail "exit $status, no base.mdb: $out"
      [ "$(started)" = "velmora-0.7|$home/Velmora|0" ] || fail "started '$(started)'"
    else
      [ "$status" = 1 ] && [ ! -e "$home/Velmora/base.mdb" ] && [ -z "$(started)" ] || fail "exit $status: $out"
    fi
  done <<'EOF'
д|д|yes
да|Да|yes
y|y|yes
н (shares its first byte with д)|н|no
нет|нет|no
nothing|||no
EOF
else
  echo "no 'script': the terminal question is not checked"
fi

[ "$failures" = 0 ] || { echo "$failures failed" >&2; exit 1; }
echo "launcher OK"
