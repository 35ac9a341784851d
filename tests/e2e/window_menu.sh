#!/usr/bin/env bash
# The window display under a virtual X server: the main menu's colours on
# screen, the keypad's 6 ending the program with the closing screen printed to
# the terminal, and the close button ending it with exit code 0 from the menu
# and from the title screen.
set -euo pipefail
bin=$(realpath "$1")
for tool in xvfb-run xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done
if [ -z "${TQ_WINDOW_UNDER_X:-}" ]; then
  # Without any graphical display --window refuses with a message and code 2.
  rc=0
  msg=$(cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" --window 2>&1 </dev/null) || rc=$?
  [ "$rc" -eq 2 ] || { echo "FAIL: --window without a display gave exit code $rc"; exit 1; }
  grep -q 'no graphical display' <<<"$msg" || { echo "FAIL: --window without a display said: $msg"; exit 1; }
  export TQ_WINDOW_UNDER_X=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$bin"
fi

# In the sanitizer build: the system's display and bus libraries keep a few
# allocations to the end (some in modules already unloaded), so leaks are not
# counted here; the unit tests count ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() {
  echo "FAIL: $*"
  [ -f err.txt ] && sed 's/^/  stderr: /' err.txt
  exit 1
}

start() {
  rm -f out.txt err.txt
  SDL_AUDIODRIVER=dummy "$bin" --window >out.txt 2>err.txt &
  pid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^TARQUENEL$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool windowfocus --sync "$wid"
}

# Colour (RRGGBB) of pixel (dx, dy) inside text cell (column, row) on screen.
cell_pixel() {
  local s=$(( WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400 ))
  local x=$(( (WIDTH - 640 * s) / 2 + (($1 - 1) * 8 + $3) * s ))
  local y=$(( (HEIGHT - 400 * s) / 2 + (($2 - 1) * 16 + $4) * s ))
  import -window "$wid" png:- 2>/dev/null | convert - -format "%[hex:p{$x,$y}]" info:- 2>/dev/null | cut -c1-6 | tr A-F a-f
}

# Waits until the cell pixel has the colour (the screen is drawn by then).
wait_pixel() {
  local got=""
  for _ in $(seq 50); do
    got=$(cell_pixel "$1" "$2" "$3" "$4")
    [ "$got" = "$5" ] && return 0
    sleep 0.1
  done
  fail "pixel of cell ($1, $2) is '$got', expected $5"
}

# Passes the title screen: a key typed before it waits is flushed, so keep
# typing until the menu's red shows.
to_menu() {
  for _ in $(seq 50); do
    xdotool key space
    [ "$(cell_pixel 5 10 3 8)" = "aa0000" ] && return 0
    sleep 0.1
  done
  fail "the main menu did not appear"
}

wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  local rc=0
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq "$1" ] || fail "exit code $rc, expected $1"
}

# The close button: the window manager's WM_DELETE_WINDOW message.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
ev = ClientMessage()
ev.type = 33
ev.window = int(sys.argv[1])
ev.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ev.format = 32
ev.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, ev.window, 0, 0, ctypes.byref(ev))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# 1. Title screen, then the main menu: red background, blue title bar,
#    yellow entries; the keypad's 6 (raw key code 85, host NumLock off) exits.
start
to_menu
[ "$(cell_pixel 26 1 3 8)" = "0000aa" ] || fail "title bar is not blue"
# "-NONE-" blinks while the program waits for a key: its "N" shows light blue,
# then only the red background.
seen=""
for _ in $(seq 30); do
  seen="$seen $(cell_pixel 50 21 0 8)"
  [[ "$seen" == *5555ff* && "$seen" == *aa0000* ]] && break
  sleep 0.1
done
[[ "$seen" == *5555ff* && "$seen" == *aa0000* ]] || fail "-NONE- does not blink:$seen"
# A smaller window shows the screen at scale 1, centred.
xdotool windowsize --sync "$wid" 700 500
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 700 ] || fail "window did not resize: $WIDTH x $HEIGHT"
wait_pixel 26 1 3 8 0000aa
[ "$(cell_pixel 1 1 0 0)" = "aa0000" ] && [ "$(cell_pixel 1 1 -1 -1)" = "000000" ] ||
  fail "screen not centred in black after resizing"
xdotool key 85
wait_exit 0
grep -q '^                    Version 3.15  January 28 1993$' out.txt || fail "closing screen not printed: $(cat out.txt)"
[ "$(head -1 out.txt)" = "                             TARQUENEL" ] || fail "closing screen's first row: $(head -1 out.txt)"

# 2. The close button at the main menu ends the program at once with 0.
start
to_menu
close_window "$wid"
wait_exit 0
[ ! -s out.txt ] || fail "closing by the button printed: $(cat out.txt)"

# 3. The close button on the title screen (graphics mode).
start
sleep 0.3
close_window "$wid"
wait_exit 0

echo "window display: menu colours, keypad exit, close button: ok"
