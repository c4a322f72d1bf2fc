#!/usr/bin/env bash
# The showcase in a real window under Xvfb: press Enter with xdotool and
# check in the saved screenshot that the caption turned green.
# Usage: window_test.sh SHOWCASE PNG_PROBE WORK_DIR
set -euo pipefail
showcase=$1 probe=$2 work=$3
mkdir -p "$work"
rm -f "$work/window.png"

# A display number nobody uses.
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window test: no free X display number"; exit 1; }

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=$display
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export LIBGL_ALWAYS_SOFTWARE=1
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Leaks are checked by test_render on the same scene; this run checks the window.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$showcase" --frames 240 --screenshot "$work/window.png" >"$work/showcase.log" 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --name "Corvane showcase" | head -n 1)
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --clearmodifiers Return
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || { echo "window test: showcase exited with $status"; cat "$work/showcase.log"; exit 1; }

# Inside the caption box, left of the text: green after Enter.
read -r r g b < <("$probe" "$work/window.png" 44 44)
echo "window test: caption box colour $r $g $b"
if [ "$g" -gt $((r + 50)) ] && [ "$g" -gt $((b + 25)) ]; then
  echo "window test: Enter changed the caption"
  exit 0
fi
echo "window test: the caption did not change after Enter"
exit 1
