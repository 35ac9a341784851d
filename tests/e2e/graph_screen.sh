#!/bin/bash
# The graph screen in the real program under tmux: a data file on y = 2 + 3x
# is loaded, the linear model chosen in the curve-fit menu, the graph shown
# as symbols, and Esc leads back to the menu and then out of the program.
set -u
BIN=$(realpath "$1")
WORK=$(mktemp -d)
SOCK="tq-$$-graph_screen"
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
# Five pairs on y = 2 + 3x as 80-bit extended reals, X then Y, little-endian.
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
# The graph as symbols: most rows are drawn, not blank.
for _ in $(seq 50); do
    drawn=$(screen | grep -c '[^ ]')
    [ "$drawn" -ge 20 ] && break
    sleep 0.1
done
[ "$drawn" -ge 20 ] || fail "the graph did not appear ($drawn rows drawn)"
screen | grep -qF "CURRENT DATA FILE" && fail "the main menu shows through the graph"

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
echo "graph screen: ok"
