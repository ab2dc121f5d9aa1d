#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it: exactly the
# files of an installation, each of the right kind, and the installed
# programs started from there: --version and --help, the manual page, and
# the program with a scratch HOME and no VARNEL_HOME, which must make and use
# ~/.config/varnel.
#   install_test.sh BUILDDIR VERSION gui|nogui
set -euo pipefail
build=$1 version=$2 gui=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

# The file list.
expected=(bin/varnel-mb share/man/man1/varnel-mb.1)
sizes=(16 22 24 32 48 64 128 256)
if [ "$gui" = gui ]; then
  expected+=(bin/varnel share/applications/varnel.desktop share/varnel/VARNEL.WAV)
  for s in "${sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/varnel.png"); done
fi
printf '%s\n' "${expected[@]}" | sort > "$tmp/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) > "$tmp/actual"
diff -u "$tmp/expected" "$tmp/actual" || fail "installed files differ from the list (- expected, + installed)"

[ -x "$prefix/bin/varnel-mb" ] || fail "varnel-mb is not executable"
"$prefix/bin/varnel-mb" help list | grep -q -- '--from N' || fail "varnel-mb help list"
if command -v man > /dev/null; then
  MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/varnel-mb.1" > "$tmp/man.txt" 2> "$tmp/man.err" ||
    fail "man varnel-mb"
  [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err"; fail "warnings in the manual page"; }
  grep -q 'RÜCKGABEWERT' "$tmp/man.txt" || fail "manual page without exit statuses"
fi
[ "$gui" = gui ] || { echo "Installation without windows is complete."; exit 0; }

# The desktop entry, the icons, the sound.
desktop=$prefix/share/applications/varnel.desktop
for line in 'Type=Application' 'Name=Varnel' 'Exec=varnel' 'Icon=varnel' 'Categories=Network;Email;'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^Comment=FidoNet-Nachrichten' "$desktop" || fail "desktop entry without German comment"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
for s in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${s}x${s}/apps/varnel.png
  # PNG signature, then the IHDR chunk's width and height (big-endian).
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
                  awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$s" ] && [ "$h" = "$s" ] || fail "$png is ${w}x${h}"
done
wav=$prefix/share/varnel/VARNEL.WAV
[ "$(head -c 4 "$wav")" = RIFF ] && [ "$(head -c 16 "$wav" | tail -c 8)" = "WAVEfmt " ] ||
  fail "VARNEL.WAV is no wave file"

# The program: --version and --help print without a window or display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/varnel" --version)" = "Varnel $version" ] ||
  fail "varnel --version"
env -u DISPLAY "$prefix/bin/varnel" --help | grep -q -- '--profile VERZEICHNIS' || fail "varnel --help"
if "$prefix/bin/varnel" --gibtsnicht > /dev/null 2> "$tmp/err"; then fail "unknown option accepted"; fi

# Started with a scratch HOME and no VARNEL_HOME: ~/.config/varnel is made;
# the first start asks about the demo; a TERM signal ends the program as
# closing its window does, and the windows save their state there.
home=$tmp/home
mkdir -p "$home"
env -u VARNEL_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/varnel" > "$tmp/run.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [ -d "$home/.config/varnel" ] && break
  kill -0 "$pid" 2> /dev/null || { cat "$tmp/run.log"; fail "the program ended by itself"; }
  sleep 0.1
done
[ -d "$home/.config/varnel" ] || { kill -KILL "$pid"; fail "no ~/.config/varnel after 30 s"; }
sleep 1
kill -TERM "$pid"
for _ in $(seq 1 300); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then kill -KILL "$pid"; fail "the program did not end on TERM"; fi
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || { cat "$tmp/run.log"; fail "the program ended with status $status"; }
grep -q '^MainW=' "$home/.config/varnel/VARNEL.INI" 2> /dev/null ||
  { cat "$tmp/run.log"; fail "the program did not save into ~/.config/varnel"; }
[ ! -e "$prefix/bin/VARNEL.INI" ] || fail "the program wrote beside its executable"
[ ! -e "$home/.local/share/varnel-demo" ] || fail "demo made without being asked for"
echo "Installation is complete; the installed program made and used ~/.config/varnel."
