#!/bin/bash
# The data file screens in the real program under tmux: a file created by
# typing pairs (each listed as it is stored, the bytes checked against 80-bit
# encodings computed here independently), loaded from the listing, edited and
# extended, and erased.
set -u
BIN=$(realpath "$1")
WORK=$(mktemp -d)
SOCK="tq-$$-data_files"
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
cat > "$WORK/run.sh" <<'SH'
#!/bin/sh
cd "$1" || exit 1
"$2" --terminal
echo "$?" > "$1/../exitcode"
exec sleep 600
SH
chmod +x "$WORK/run.sh"
T new-session -d -s main -x 80 -y 25 "$WORK/run.sh $DIR $BIN" || fail "no tmux"
T set -g escape-time 10

screen() { T capture-pane -p -t "$PANE"; }
# row N of the pane
row() { screen | sed -n "$1p"; }
# wait_for TEXT: until the pane shows TEXT (5 s at most).
wait_for() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never showed: $1"
}
# wait_row N TEXT: until row N holds TEXT.
wait_row() {
    for _ in $(seq 50); do
        row "$1" | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    fail "row $1 never showed: $2"
}
# type TEXT: the text and Enter. Letters go in small: the program keeps
# CapsLock on, so they arrive as capitals.
type_line() {
    [ -n "$1" ] && T send-keys -t "$PANE" -l -- "$1"
    T send-keys -t "$PANE" Enter
}
key() { T send-keys -t "$PANE" "$@"; }

# The title screen waits for a key; keys sent before it waits are dropped,
# so keep pressing a key the menu ignores until the menu is there.
for _ in $(seq 50); do
    key x
    sleep 0.1
    screen | grep -qF "CREATE NEW DATA FILE" && break
done
wait_for "CURRENT DATA FILE IS: -NONE-"

# --- Create a file by typing pairs.
key 1
wait_for "ENTER FILE NAME :"
type_line demo
wait_for "PRESS ANY KEY TO CONTINUE"
key x
# X and Y as typed; "" is an empty line, "abc" reads as 0.
inputs=("1.5" "-2.25"  "-3" "1e3"  "2.5e-3" "-7.25e+2"  "abc" "4"  "" "0.1")
listed_x=("1.500000000000000000" "-3.000000000000000000" "0.002500000000000000" \
          "0.000000000000000000" "0.000000000000000000")
listed_y=("-2.250000000000000000" "1000.000000000000000" "-725.0000000000000000" \
          "4.000000000000000000" "0.100000000000000000")
for i in 0 1 2 3 4; do
    n=$((i + 1))
    wait_for "DATA PAIR $n"
    type_line "${inputs[$((2 * i))]}"
    type_line "${inputs[$((2 * i + 1))]}"
    wait_row $((n + 1)) "$n) ${listed_x[$i]}"
    line=$(row $((n + 1)))
    [ "${line:53:${#listed_y[$i]}}" = "${listed_y[$i]}" ] || fail "pair $n: Y listed as '${line:53}'"
done
wait_for "DATA PAIR 6"
type_line ""
type_line ""
wait_for "CURRENT DATA FILE IS: DEMO.DAT"

# The 80-bit little-endian encodings of the values, from their exact decimal
# values, rounded to nearest (ties to even) at 64 significant bits.
expect_bytes() {
    python3 - "$@" <<'PY'
import sys
from fractions import Fraction
def enc(text):
    v = Fraction(text)
    if v == 0:
        return bytes(10)
    sign = 0x8000 if v < 0 else 0
    v = abs(v)
    e = v.numerator.bit_length() - v.denominator.bit_length()
    if Fraction(2) ** e > v:
        e -= 1
    if Fraction(2) ** (e + 1) <= v:
        e += 1
    m = v / Fraction(2) ** e * 2 ** 63
    q, r = divmod(m.numerator, m.denominator)
    if 2 * r > m.denominator or (2 * r == m.denominator and q % 2 == 1):
        q += 1
    if q == 2 ** 64:
        q //= 2
        e += 1
    return q.to_bytes(8, "little") + (sign | (e + 16383)).to_bytes(2, "little")
print(b"".join(enc(t) for t in sys.argv[1:]).hex())
PY
}
file_bytes() { od -An -tx1 -v "$DIR/$1" | tr -d ' \n'; }
want=$(expect_bytes 1.5 -2.25 -3 1000 0.0025 -725 0 4 0 0.1)
got=$(file_bytes DEMO.DAT)
[ "$got" = "$want" ] || fail "DEMO.DAT holds $got, expected $want"

# --- Load: an empty answer leaves no file current; the listing shows the file.
key 2
wait_for " ENTER NAME OF FILE TO LOAD:"
screen | grep -qE '^DEMO\.DAT +100 ' || fail "the listing does not show DEMO.DAT with 100 bytes"
screen | grep -qE '1 file\(s\) +100 bytes' || fail "the listing has no summary line"
type_line ""
wait_for "CURRENT DATA FILE IS: -NONE-"
key 2
wait_for " ENTER NAME OF FILE TO LOAD:"
type_line demo
wait_for "CURRENT DATA FILE IS: DEMO.DAT"

# --- Edit pair 2, then append pair 6.
key 3
wait_for "ENTER   - EDIT PAIR"
wait_row 6 "(5)  "
key Enter
wait_for "DATA PAIR #"
type_line 2
type_line 8
type_line -0.5
wait_row 3 "(2)         8.000000000000000000"
key Enter
wait_for "DATA PAIR #"
type_line 7        # past n + 1: asked again
type_line 6
type_line 9
type_line 10
wait_row 7 "(6)         9.000000000000000000"
key Escape
wait_for "CURRENT DATA FILE IS: DEMO.DAT"
want=$(expect_bytes 1.5 -2.25 8 -0.5 0.0025 -725 0 4 0 0.1 9 10)
got=$(file_bytes DEMO.DAT)
[ "$got" = "$want" ] || fail "after editing DEMO.DAT holds $got, expected $want"

# --- Erase it.
key 4
wait_for " ENTER NAME OF FILE TO ERASE:"
screen | grep -qE '^DEMO\.DAT +120 ' || fail "the erase listing does not show DEMO.DAT with 120 bytes"
type_line demo
wait_for "CURRENT DATA FILE IS: -NONE-"
[ ! -e "$DIR/DEMO.DAT" ] || fail "DEMO.DAT is still there"

key 6
for _ in $(seq 50); do
    [ -s "$WORK/exitcode" ] && break
    sleep 0.1
done
[ "$(cat "$WORK/exitcode" 2>/dev/null)" = "0" ] || fail "exit code '$(cat "$WORK/exitcode" 2>/dev/null)'"
echo "data files: ok"
