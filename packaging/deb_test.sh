#!/usr/bin/env bash
# Builds the Debian package from the build directory with cpack and checks
# it: the file list (dpkg -c) and the control fields (Qt 6 among the
# dependencies, the German Qt texts recommended). Skipped (77) where cpack
# or dpkg-deb is missing.
#   deb_test.sh BUILDDIR VERSION
set -euo pipefail
build=$1 version=$2
for tool in cpack dpkg-deb; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
debs=("$tmp"/varnel_"$version"_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { ls "$tmp"; fail "no varnel_${version}_*.deb"; }
deb=${debs[0]}

expected=(./usr/bin/varnel ./usr/bin/varnel-mb ./usr/share/applications/varnel.desktop
          ./usr/share/man/man1/varnel-mb.1 ./usr/share/varnel/VARNEL.WAV)
for s in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${s}x${s}/apps/varnel.png")
done
printf '%s\n' "${expected[@]}" | sort > "$tmp/expected"
dpkg -c "$deb" > "$tmp/contents"
# Files only (directories end in "/"), the path is the sixth column.
awk '{print $6}' "$tmp/contents" | grep -v '/$' | sort > "$tmp/actual"
diff -u "$tmp/expected" "$tmp/actual" || fail "package files differ from the list (- expected, + packaged)"
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/varnel$' "$tmp/contents" ||
  { cat "$tmp/contents"; fail "varnel not executable by all"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = mail ] || fail "Section: $(field Section)"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6; do
  field Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib: $(field Depends)"
done
field Recommends | grep -q 'qt6-translations-l10n' || fail "Recommends: $(field Recommends)"
echo "Package $(basename "$deb"): files and dependencies as they should be."
