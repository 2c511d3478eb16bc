#!/usr/bin/env bash
# cmake --install into a scratch prefix: programs, menu entries and icons land where a desktop
# looks for them, every entry starts its edition through the installed launcher with an installed
# icon, the launcher finds the installed velmora-newbase, and the installed velmora-newbase and
# starter database give the same complete working folder.
# Usage: check_install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/usr" >/dev/null
usr=$tmp/usr

for p in velmora velmora-2.0 velmora-1.0 velmora-0.9 velmora-0.8 velmora-0.7 velmora-newbase; do
  [ -x "$usr/bin/$p" ] || fail "bin/$p is not installed as a program"
done

# PNG width and height, big-endian at bytes 16..23 of the file.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
[ -s "$usr/share/icons/hicolor/scalable/apps/velmora.svg" ] || fail "no scalable icon"
for size in 16 32 48 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/velmora.png
  [ -s "$png" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
done

entries=("$usr"/share/applications/*.desktop)
[ ${#entries[@]} -eq 5 ] || fail "expected five menu entries, found ${#entries[@]}"
grep -qx 'Name=Velmora' "$usr/share/applications/velmora.desktop" || fail "velmora.desktop is not named Velmora"
for e in "${entries[@]}"; do
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$e" 2>&1) || fail "$e: $out"
  fi
  # velmora.desktop is 2.0, velmora-1.0.desktop is 1.0 and so on.
  name=$(basename "$e" .desktop)
  edition=${name#velmora-}
  [ "$name" = velmora ] && edition=2.0
  exec_line=$(sed -n 's/^Exec=//p' "$e")
  if [ "$edition" = 2.0 ]; then want=velmora; else want="velmora --edition $edition"; fi
  [ "$exec_line" = "$want" ] || fail "$e starts '$exec_line', not '$want'"
  [ "$(sed -n 's/^Icon=//p' "$e")" = velmora ] || fail "$e has another icon"
  [ "$(sed -n 's/^StartupWMClass=//p' "$e")" = "velmora-$edition" ] || fail "$e: StartupWMClass is not its program"
done

# The installed launcher finds the installed velmora-newbase beside it (not on PATH): asked with
# the answer No, it makes the data folder, asks, and starts nothing.
home=$tmp/home
mkdir "$home"
status=0
asked=$(HOME=$home PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen VELMORA_NEWBASE_ANSWER=no \
  "$usr/bin/velmora" --edition 0.8 2>&1 </dev/null) || status=$?
[ "$status" = 1 ] || fail "the installed launcher ended with $status: $asked"
[[ "$asked" == *"нет базы данных base.mdb"* ]] || fail "the installed launcher did not ask: $asked"
[ -d "$home/Velmora" ] && [ ! -e "$home/Velmora/base.mdb" ] || fail "the installed launcher left the data folder wrong"
names=$(sed -n 's/^Name=//p' "${entries[@]}" | LC_ALL=C sort | tr '\n' '|')
[ "$names" = "Velmora|Velmora 0.7 (earlier edition)|Velmora 0.8 (earlier edition)|Velmora 0.9 (earlier edition)|Velmora 1.0 (earlier edition)|" ] \
  || fail "menu names: $names"

# The one-step working folder, and the installed copy of the same data.
mkdir "$tmp/work"
(cd "$tmp/work" && "$usr/bin/velmora-newbase" >/dev/null) || fail "velmora-newbase failed in an empty folder"
[ -s "$tmp/work/base.mdb" ] || fail "velmora-newbase made no base.mdb"
before=$(cksum < "$tmp/work/base.mdb")
if (cd "$tmp/work" && "$usr/bin/velmora-newbase" 2>/dev/null); then fail "velmora-newbase overwrote base.mdb"; fi
[ "$(cksum < "$tmp/work/base.mdb")" = "$before" ] || fail "a second velmora-newbase changed base.mdb"

starter=$usr/share/velmora/base.mdb
[ -s "$starter" ] || fail "no starter database"
if command -v sqlite3 >/dev/null; then
  [ "$(sqlite3 "$starter" 'PRAGMA integrity_check')" = ok ] || fail "the starter database is damaged"
  counts='SELECT (SELECT count(*) FROM T_element), (SELECT count(*) FROM t_kof), (SELECT count(*) FROM t_udobra),
                 (SELECT count(*) FROM T_sostav_udobra), (SELECT count(*) FROM T_kult), (SELECT count(*) FROM t_konc),
                 (SELECT count(*) FROM t_rachet), (SELECT count(*) FROM t_head_rar), (SELECT count(*) FROM t_save_rar)'
  got=$(sqlite3 "$starter" "$counts")
  [ "$got" = "17|5|33|55|7|84|7|1|11" ] || fail "starter database rows per table: $got"
  [ "$(sqlite3 "$starter" .dump)" = "$(sqlite3 "$tmp/work/base.mdb" .dump)" ] \
    || fail "the installed starter database differs from what velmora-newbase makes"
fi
echo "install tree OK"
