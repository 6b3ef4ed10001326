#!/bin/sh
# The game in a real X window on a machine without a GPU (Xvfb), for each path to the screen
# (LUMEKO_WINDOW_PATH: surface, software, opengl): % of one core at the main menu at rest and at the
# game selection at rest (reached with xdotool: players, a new player, play), resident memory at the
# menu, and the median time from process start to the first presented splash frame.
# Goals: the menu at most 10 % of a core, the game selection under 3 %, at most 80 MB resident, at
# most 250 ms to the first frame.
#
# Needs Xvfb (installs the packages xvfb and xdotool with apt when they are missing) and the
# `default` build: cmake --preset default && cmake --build --preset default -j4
set -eu
cd "$(dirname "$0")/.."
BIN=build/default/lumeko
STARTUP=build/default/bench/bench_startup
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is missing: installing xvfb and xdotool" >&2
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  # A fresh machine has no package lists yet.
  $SUDO apt-get update -qq && $SUDO apt-get install -y xvfb xdotool
fi
for f in "$BIN" "$STARTUP"; do
  [ -x "$f" ] || { echo "$f is missing: cmake --preset default && cmake --build --preset default -j4" >&2; exit 1; }
done
SCREEN=${LUMEKO_XVFB_DISPLAY:-:77}
Xvfb "$SCREEN" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
DATA=$(mktemp -d)
# The server gone before the script ends: a run right after this one finds the display free.
trap 'kill $XPID 2>/dev/null; wait $XPID 2>/dev/null; rm -rf "$DATA"' EXIT
sleep 1
kill -0 $XPID 2>/dev/null || { echo "Xvfb did not start on $SCREEN" >&2; exit 1; }
export DISPLAY="$SCREEN" SDL_AUDIODRIVER=dummy
TCK=$(getconf CLK_TCK)
# % of one core the process takes over the next ten seconds.
core() {
  t0=$(awk '{print $14 + $15}' /proc/$1/stat)
  sleep 10
  t1=$(awk '{print $14 + $15}' /proc/$1/stat)
  echo "$t0 $t1 $TCK" | awk '{printf "%.1f", ($2 - $1) / $3 / 10 * 100}'
}
# A click at a point of the game's window (1280x800 layout).
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
printf "%-10s %8s %10s %8s %16s\n" path "% menu" "% game sel" "RSS MB" "first frame ms"
for path in ${*:-surface software opengl}; do
  LUMEKO_WINDOW_PATH=$path "$BIN" --size 1280x800 --data "$DATA/$path" --trace "$DATA/$path.log" >/dev/null 2>&1 &
  PID=$!
  sleep 12  # the logo intro, then the main menu
  cpu=$(core $PID)
  rss=$(awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' /proc/$PID/status)
  WIN=$(xdotool search --pid $PID --name Lumeko | head -1)
  click 640 370 && sleep 3     # the players
  click 640 400 && sleep 2     # a new player's avatar editor
  click 1106 692 && sleep 4    # play: the game selection
  sel=$(core $PID)
  grep -q "nacti GameSelect" "$DATA/$path.log" || sel="(not reached)"
  kill $PID
  wait $PID 2>/dev/null || true
  first=$(LUMEKO_WINDOW_PATH=$path SDL_VIDEODRIVER=x11 "$STARTUP" --benchmark_format=json 2>/dev/null |
          awk -F: '/"median_ms"/ {gsub(/[ ,]/, "", $2); printf "%.0f", $2}')
  printf "%-10s %8s %10s %8s %16s\n" "$path" "$cpu" "$sel" "$rss" "${first:-?}"
done
