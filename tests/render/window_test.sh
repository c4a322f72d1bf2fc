#!/usr/bin/env bash
# The showcase in a real window under Xvfb: press Enter, and in a second run
# click the Play button, with xdotool; check in the saved screenshots that
# the caption turned green.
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

# -noreset, as a desktop's server: otherwise Xvfb resets when its last client
# leaves, and a window that falls back from EGL to GLX (its video restarts)
# can meet the server mid-reset and find no display.
Xvfb "$display" -noreset -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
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

# Runs the showcase, does one xdotool action in its window (the word WINDOW
# in it stands for the window's id), and checks in
# the last frame's screenshot, inside the caption box left of the text, that
# the caption turned green.
press_and_check() {
  local what=$1; shift
  rm -f "$work/window.png"
  # Leaks are checked by test_render on the same scene; this run checks the window.
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$showcase" --frames 240 --screenshot "$work/window.png" >"$work/showcase.log" 2>&1 &
  app=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name "Corvane showcase" | head -n 1)
  xdotool windowfocus --sync "$window"
  sleep 0.5
  xdotool "${@/WINDOW/$window}"
  local status=0
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || { echo "window test: showcase exited with $status"; cat "$work/showcase.log"; exit 1; }
  local r g b
  read -r r g b < <("$probe" "$work/window.png" 44 44)
  echo "window test: caption box colour $r $g $b after $what"
  if [ "$g" -gt $((r + 50)) ] && [ "$g" -gt $((b + 25)) ]; then
    echo "window test: $what changed the caption"
  else
    echo "window test: the caption did not change after $what"
    exit 1
  fi
}

press_and_check "Enter" key --clearmodifiers Return
# The Play button's centre (its box is 40..240 x 176..220 from the top left).
press_and_check "a click on Play" mousemove --sync --window WINDOW 140 198 click 1

