#!/bin/bash
# The graph hotkeys in the real program under tmux: a data file on y = 2 + 3x,
# the linear model's graph as symbols, zoom, pan, F1..F9 and R each giving a
# new picture, and the text screens of V, C, H and D each shown and left.
set -u
BIN=$(realpath "$1")
WORK=$(mktemp -d)
SOCK="tq-$$-graph_hotkeys"
PANE=main
T() { tmux -L "$SOCK" -f /dev/null "$@"; }
cleanup() { T kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    T capture-pane -p -t "$PANE" >&2 2>/dev/null
    exit 1
}
command -v tmux >/dev/null || fail "tmux is not installed (scripts/setup.sh)"
command -v python3 >/dev/null || fail "python3 is not installed"

DIR="$WORK/data"
mkdir -p "$DIR"
# Five pairs on y = 2 + 3x: 20-byte records, X then Y, each an 80-bit
# extended real, little-endian.
python3 - "$DIR/LINE.DAT" <<'PY'
import sys
def extended(v):
    if v == 0:
        return bytes(10)
    e = v.bit_length() - 1
    return (v << (63 - e)).to_bytes(8, "little") + (e + 16383).to_bytes(2, "little")
with open(sys.argv[1], "wb") as f:
    for x in range(1, 6):
        f.write(extended(x) + extended(2 + 3 * x))
PY
cat > "$WORK/run.sh" <<'SH'
#!/bin/sh
cd "$1" || exit 1
"$2" --terminal --graphics=symbols
echo "$?" > "$1/../exitcode"
exec sleep 600
SH
chmod +x "$WORK/run.sh"
T new-session -d -s main -x 80 -y 25 "$WORK/run.sh $DIR $BIN" || fail "no tmux"
T set -g escape-time 10

screen() { T capture-pane -p -t "$PANE"; }
picture() { T capture-pane -p -e -t "$PANE"; }
wait_for() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never showed: $1"
}
wait_gone() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "still shows: $1"
}
key() { T send-keys -t "$PANE" "$@"; }
# Waits for a settled graph (two equal captures, ten rows drawn or more) that differs
# from the one given; prints it.
new_picture() {
    local before="$1" what="$2" a b
    for _ in $(seq 60); do
        a=$(picture)
        sleep 0.05
        b=$(picture)
        if [ "$a" = "$b" ] && [ "$a" != "$before" ] \
            && [ "$(screen | grep -c '[^ ]')" -ge 10 ]; then
            printf '%s' "$a"
            return 0
        fi
        sleep 0.05
    done
    fail "$what: the graph did not change"
}

for _ in $(seq 50); do
    key x
    sleep 0.1
    screen | grep -qF "CREATE NEW DATA FILE" && break
done
wait_for "CURRENT DATA FILE IS: -NONE-"
key 2
wait_for "ENTER NAME OF FILE TO LOAD:"
key -l line
key Enter
wait_for "CURRENT DATA FILE IS: LINE.DAT"
key 5
wait_for "LINEAR FIT"
key 1
wait_gone "LINEAR FIT"
graph=$(new_picture "" "the first frame")

# CapsLock is on, so an unshifted letter arrives as a capital: z zooms in,
# Z (shifted) zooms out.
key z;        graph=$(new_picture "$graph" "zoom in")        || exit 1
key Z;        graph=$(new_picture "$graph" "zoom out")       || exit 1
key Right;    graph=$(new_picture "$graph" "pan right")      || exit 1
key 8;        graph=$(new_picture "$graph" "keypad pan up")  || exit 1
# Thickness first, while the curve is the widest thing drawn.
for f in F6 F2 F1 F3 F4 F5 F7 F8 F9; do
    key "$f"; graph=$(new_picture "$graph" "$f")             || exit 1
done
key r;        graph=$(new_picture "$graph" "reset")          || exit 1

key v
wait_for "ENTER X VALUE :"
wait_for "Y=A+B*X"
key -l 3
key Enter
wait_for "     Y =    1.10000000000000000E+0001"
screen | grep -qE '^ {9}     Y = +1[01]\.[09]{18}' || fail "no fixed result on row 11"
key x
for _ in $(seq 50); do
    screen | grep -qF "Y =" || break
    sleep 0.1
done
screen | grep -qF "Y =" && fail "the prompt did not come back"
wait_for "ENTER X VALUE :"
key Enter
wait_gone "ENTER X VALUE :"
graph=$(new_picture "" "back from V")

key c
wait_for "M: "
wait_for "R: "
key x
wait_gone "M: "
graph=$(new_picture "" "back from C")

key h
wait_for " F1           -  TOGGLES GRID"
wait_for " ((/))        -  SHRINKS/EXPANDS SCREEN"
key Escape
wait_gone "TOGGLES GRID"
graph=$(new_picture "" "back from H")

key d
wait_for "     STANDARD ERROR  : "
wait_for "     MAXIMUM ERROR   : "
screen | grep -qE '^ {6}5\.0{18} {5}17\.0{17} {5}1[67]\.[09]{17}' || fail "no line for the pair (5, 17)"
key x
wait_gone "MAXIMUM ERROR"
graph=$(new_picture "" "back from D")

key Escape
wait_for "LINEAR FIT"
key Escape
wait_for "CURRENT DATA FILE IS: LINE.DAT"
key 6
for _ in $(seq 50); do
    [ -s "$WORK/exitcode" ] && break
    sleep 0.1
done
[ "$(cat "$WORK/exitcode" 2>/dev/null)" = "0" ] || fail "exit code $(cat "$WORK/exitcode" 2>/dev/null)"
echo "graph hotkeys: ok"
