#!/usr/bin/env bash
# cmake --install into a scratch prefix: programs, menu entries and icons land where a desktop
# looks for them, every entry starts an installed program with an installed icon, and the
# installed velmora-newbase and starter database give the same complete working folder.
# Usage: check_install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/usr" >/dev/null
usr=$tmp/usr

for p in velmora-1.0 velmora-0.9 velmora-0.8 velmora-0.7 velmora-newbase; do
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
[ ${#entries[@]} -eq 4 ] || fail "expected four menu entries, found ${#entries[@]}"
grep -qx 'Name=Velmora' "$usr/share/applications/velmora.desktop" || fail "velmora.desktop is not named Velmora"
grep -qx 'Exec=velmora-1.0' "$usr/share/applications/velmora.desktop" || fail "velmora.desktop does not start 1.0"
for e in "${entries[@]}"; do
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$e" 2>&1) || fail "$e: $out"
  fi
  exec_line=$(sed -n 's/^Exec=//p' "$e")
  [ -x "$usr/bin/${exec_line%% *}" ] || fail "$e starts '$exec_line', which is not installed"
  [ "$(sed -n 's/^Icon=//p' "$e")" = velmora ] || fail "$e has another icon"
  [ "$(sed -n 's/^StartupWMClass=//p' "$e")" = "${exec_line%% *}" ] || fail "$e: StartupWMClass is not its program"
done
names=$(sed -n 's/^Name=//p' "${entries[@]}" | LC_ALL=C sort | tr '\n' '|')
[ "$names" = "Velmora|Velmora 0.7 (earlier edition)|Velmora 0.8 (earlier edition)|Velmora 0.9 (earlier edition)|" ] \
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
