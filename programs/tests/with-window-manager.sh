#!/usr/bin/env bash
# with-window-manager.sh <Xvfb> <openbox> <command...>
# Runs the command on a private X server of a counter's size (1366x768) managed by a
# window manager with a tall title bar (openbox-rc.xml beside this script), and stops
# both when it ends.
set -u
xvfb=$1 wm=$2
shift 2
display= themes= wpid= xpid=
# The X server picks a free display itself and writes its number (tests that run at the same
# moment must never share one: two window managers on one display frame nothing).
displayfile=$(mktemp)
trap 'kill "$wpid" 2>/dev/null; kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$themes" "$displayfile"' EXIT
"$xvfb" -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do
  display=$(tr -dc '0-9' < "$displayfile")
  [ -n "$display" ] && [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "the X server gave no display" >&2; exit 1; }
export DISPLAY=":$display"
# The theme: a stock one with more room around the title.
themes=$(mktemp -d)
mkdir -p "$themes/themes/TervianTall/openbox-3"
base=/usr/share/themes/Clearlooks/openbox-3/themerc
[ -f "$base" ] || base=$(ls -d /usr/share/themes/*/openbox-3/themerc 2>/dev/null | head -n 1)
{ [ -n "$base" ] && grep -v '^padding.height' "$base"; echo 'padding.height: 8'; } \
  > "$themes/themes/TervianTall/openbox-3/themerc"
XDG_DATA_HOME=$themes "$wm" --sm-disable --config-file "$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml" >/dev/null 2>&1 &
wpid=$!
sleep 2
"$@"
