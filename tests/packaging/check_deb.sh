#!/usr/bin/env bash
# Builds the .deb from this build tree into a scratch folder and inspects it: the files a user
# needs, nothing outside /usr, no path into the build tree, and the dependencies the program
# cannot start without.
# Usage: check_deb.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2
for tool in dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/velmora_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one velmora_*.deb, found: ${debs[*]}"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' > "$tmp/contents"
for f in /usr/bin/velmora-1.0 /usr/bin/velmora-0.9 /usr/bin/velmora-0.8 /usr/bin/velmora-0.7 \
         /usr/bin/velmora-newbase /usr/share/velmora/base.mdb \
         /usr/share/applications/velmora.desktop /usr/share/applications/velmora-0.9.desktop \
         /usr/share/applications/velmora-0.8.desktop /usr/share/applications/velmora-0.7.desktop \
         /usr/share/icons/hicolor/scalable/apps/velmora.svg /usr/share/icons/hicolor/48x48/apps/velmora.png; do
  grep -qx "$f" "$tmp/contents" || fail "$f is not in the package"
done
outside=$(grep -v '^/usr\(/\|$\)' "$tmp/contents" | grep -vx '/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' | grep . && fail "files not owned by root" || true

[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libc6 libstdc++6 qt6-qpa-plugins; do
  [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || fail "Depends lacks $d: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-translations-l10n* ]] || fail "qt6-translations-l10n is not recommended"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"

dpkg-deb -x "$deb" "$tmp/root"
for p in "$tmp"/root/usr/bin/*; do
  if readelf -d "$p" | grep -q 'R\(UN\)\?PATH'; then fail "$p carries a library search path"; fi
  if readelf -S "$p" | grep -q '\.debug_info'; then fail "$p is not stripped"; fi
done
echo "package OK: $(basename "$deb")"
echo "Depends: $depends"
