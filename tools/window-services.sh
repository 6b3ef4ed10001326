#!/usr/bin/env bash
# The window-mode services for real: the game in an X window (Xvfb) with sound through a private
# sound server (PulseAudio with a null sink, recorded from its monitor), links through a recording
# xdg-open, and the X screen saver, driven with xdotool at 1280x800. Prints one line a check and
# exits 1 when any fails. Needs the `default` build; installs its tools (tools/install-deps --window).
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=build/default/lumeko
SERVER=build/default/tools/content-server/content_server
for f in "$BIN" "$SERVER"; do
  [ -x "$f" ] || { echo "$f is missing: cmake --preset default && cmake --build --preset default -j4" >&2; exit 2; }
done
tools/install-deps --window

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

failed=0
check() {  # check NAME COMMAND...
  if "${@:2}"; then echo "ok    $1"; else echo "FAIL  $1"; failed=1; fi
}
wait_for() {  # wait_for FILE TEXT SECONDS [COUNT]: until TEXT is in more than COUNT lines (default 0)
  for _ in $(seq $((10 * $3))); do
    [ "$(grep -cF -- "$2" "$1" 2>/dev/null)" -gt "${4:-0}" ] && return 0
    sleep 0.1
  done
  return 1
}

# X server on a free display of its own; -noreset keeps the screen-saver timeout set below.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
PIDS+=($!)
wait_for "$WORK/display" "" 5 && sleep 0.3
export DISPLAY=":$(head -1 "$WORK/display")"

# Sound server with a private socket and runtime folder, so nothing of the machine's is touched.
mkdir -p "$WORK/pa"
XDG_RUNTIME_DIR="$WORK/pa" HOME="$WORK/pa" pulseaudio --daemonize=no -n --exit-idle-time=-1 --use-pid-file=no \
  -L "module-native-protocol-unix socket=$WORK/pa/sock auth-anonymous=1" -L "module-null-sink sink_name=out" \
  >"$WORK/pa.log" 2>&1 &
PA=$!
PIDS+=($PA)
export PULSE_SERVER="unix:$WORK/pa/sock" SDL_AUDIODRIVER=pulseaudio
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

# The loudest sample of the next 1.5 s that reaches the server (0: silence).
peak() {
  timeout 1.5 parec --raw --format=s16le --rate=22050 --channels=1 -d out.monitor 2>/dev/null |
    od -An -v -td2 -w2 | awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}'
}
heard() { [ "$(peak)" -gt 300 ]; }
silent() { [ "$(peak)" -lt 30 ]; }
# The screen saver's state after three idle seconds (its timeout is two).
xset s 2 0
saver() { xset s reset; sleep 3; xssstate -s; }
saver_held_off() { [ "$(saver)" != on ]; }
saver_allowed() { [ "$(saver)" = on ]; }

# Links: a recording xdg-open first on PATH.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$WORK/opened" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
touch "$WORK/opened"
opened() { wc -l <"$WORK/opened"; }

# The sample settings server: its project settings switch the intro promotion wall on.
"$SERVER" --port 0 --cert-dir "$WORK/cert" >"$WORK/server.log" 2>&1 &
PIDS+=($!)
wait_for "$WORK/server.log" "listening on" 5
URL=$(sed -n 's/.*listening on \(https:[^ ]*\).*/\1/p' "$WORK/server.log")norvane_google/

PATH="$WORK/bin:$PATH" "$BIN" --size 1280x800 --data "$WORK/data" --trace-sounds --settings-url "${URL}settings/" \
  --promo-url "${URL}promo/" --ca-file "$WORK/cert/cert.pem" >"$WORK/game.log" 2>&1 &
GAME=$!
PIDS+=($GAME)
tap() { xdotool mousemove "$1" "$2" click 1; }
hold() { xdotool mousemove "$1" "$2" mousedown 1; sleep 4; xdotool mouseup 1; }

check "the intro promotion wall starts its music" wait_for "$WORK/game.log" "sound snd/music/default_background" 30
sleep 2
check "sound reaches the sound server" heard
check "the screen saver is held off while playing" saver_held_off

# A wall tile asks for its link through the parental gate.
tap 478 260 && sleep 1.5
check "no link opens while the gate waits for its answer" [ "$(opened)" -eq 0 ]
tap 640 565 && sleep 1
check "a tap beside the answers closes the gate and opens nothing" [ "$(opened)" -eq 0 ]
# The right answer is on a random one of the four buttons: wrong ones open nothing, the right one the link.
answers=(415 563 711 859)
attempt_ok=1
for i in $(seq 0 11); do
  tap 478 260 && sleep 1.2
  tap "${answers[$((i % 4))]}" 457 && sleep 1.2
  n=$(opened)
  [ "$n" -le 1 ] || attempt_ok=0
  [ "$n" -eq 1 ] && break
done
check "one gate answer opens one link, the wrong ones none" [ "$attempt_ok" = 1 ]
check "the right answer opens the tile's link in the browser" grep -q "^https://" "$WORK/opened"

tap 640 732
check "the wall's play button goes on to the main menu" wait_for "$WORK/game.log" "nacti Menu" 10
sleep 2
# The rating button shows whatever the settings' makeRate says ("no" here); held, it opens this app's
# store page without the gate.
links=$(opened)
hold 1199 725 && sleep 1
check "the rating button held three seconds opens one link" [ "$(opened)" -eq $((links + 1)) ]
check "the link is this app's store page" grep -q "details?id=com.norvane.lumeko" "$WORK/opened"
hold 1195 70
check "the settings button held three seconds opens the settings" wait_for "$WORK/game.log" "nacti Sett" 10
sleep 1
tap 1113 57 && sleep 1.5
check "music off: nothing is heard" silent
tap 1113 57 && sleep 1.5
check "music on: the music is heard again" heard

WIN=$(xdotool search --name Lumeko | head -1)
xdotool windowunmap "$WIN" && sleep 1
check "hidden window: every sound is silent" silent
check "hidden window: the screen saver is allowed again" saver_allowed
xdotool windowmap "$WIN" && sleep 1
check "shown again: the sound is back" heard
check "shown again: the screen saver is held off again" saver_held_off

kill "$PA" && wait "$PA" 2>/dev/null || true
sleep 2
menus=$(grep -c "nacti Menu" "$WORK/game.log")
tap 60 60  # the settings screen's back button
check "the sound server gone: the game goes on" wait_for "$WORK/game.log" "nacti Menu" 10 "$menus"

kill "${PIDS[0]}"  # the X server
status=0
for _ in $(seq 100); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.1; done
wait "$GAME" || status=$?
check "the X server gone: the game ends in order with status 0, without a crash" \
  [ "$status" -eq 0 -a -n "$(grep 'display lost' "$WORK/game.log")" ]

[ "$failed" = 0 ] || { echo "game log: see above"; tail -20 "$WORK/game.log"; }
exit "$failed"
