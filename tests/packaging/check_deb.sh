#!/usr/bin/env bash
# Builds the .deb from this build tree into a scratch folder and inspects it: the files a user
# needs, nothing outside /usr, no path into the build tree, the dependencies the program cannot
# start without, the maintainer, the changelog of this version, and lintian (its errors fail).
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
for f in /usr/bin/velmora /usr/bin/velmora-2.0 /usr/bin/velmora-1.0 /usr/bin/velmora-0.9 /usr/bin/velmora-0.8 /usr/bin/velmora-0.7 \
         /usr/bin/velmora-newbase /usr/share/velmora/base.mdb \
         /usr/share/doc/velmora/copyright /usr/share/doc/velmora/changelog.gz \
         /usr/share/man/man1/velmora.1.gz /usr/share/man/man1/velmora-newbase.1.gz \
         /usr/share/man/man1/velmora-2.0.1.gz /usr/share/man/man1/velmora-1.0.1.gz /usr/share/man/man1/velmora-0.7.1.gz \
         /usr/share/applications/velmora.desktop /usr/share/applications/velmora-1.0.desktop \
         /usr/share/applications/velmora-0.9.desktop \
         /usr/share/applications/velmora-0.8.desktop /usr/share/applications/velmora-0.7.desktop \
         /usr/share/icons/hicolor/scalable/apps/velmora.svg /usr/share/icons/hicolor/48x48/apps/velmora.png; do
  grep -qx "$f" "$tmp/contents" || fail "$f is not in the package"
done
outside=$(grep -v '^/usr\(/\|$\)' "$tmp/contents" | grep -vx '/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' | grep . && fail "files not owned by root" || true

[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 libc6 libstdc++6 qt6-qpa-plugins fonts-liberation2; do
  [[ ", $depends," == *", $d "* || ", $depends," == *", $d,"* ]] || fail "Depends lacks $d: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *qt6-translations-l10n* ]] || fail "qt6-translations-l10n is not recommended"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer is not 'Name <address>': '$maintainer'"

dpkg-deb -x "$deb" "$tmp/root"
[ -x "$tmp/root/usr/bin/velmora" ] && head -1 "$tmp/root/usr/bin/velmora" | grep -qx '#!/bin/sh' \
  || fail "the launcher is not an executable sh script"
version=$(dpkg-deb -f "$deb" Version)
top=$(gzip -dc "$tmp/root/usr/share/doc/velmora/changelog.gz" | head -1)
[[ "$top" == "velmora ($version) "* ]] || fail "the changelog's latest entry is not $version: $top"
for p in "$tmp"/root/usr/bin/*; do
  [ "$(head -c4 "$p")" = $'\x7fELF' ] || continue  # the launcher is a script
  if readelf -d "$p" | grep -q 'R\(UN\)\?PATH'; then fail "$p carries a library search path"; fi
  if readelf -S "$p" | grep -q '\.debug_info'; then fail "$p is not stripped"; fi
done
if ! command -v lintian >/dev/null; then
  echo "SKIP: the package is fine but lintian is not installed"
  exit 77
fi
lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log" >&2; fail "lintian found errors"; }
grep -v 'running with root privileges' "$tmp/lintian.log" || true
echo "package OK: $(basename "$deb")"
echo "Depends: $depends"
