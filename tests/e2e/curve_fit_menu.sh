#!/usr/bin/env bash
# The curve-fit menu in a real terminal: load a data file, see a model
# rejected with the blinking message, and both best-fit rankings.
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
sock="tq-$$-fitmenu"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    tmx capture-pane -p -t tq >&2 || true
    exit 1
}

# Waits until the screen shows the text (a fixed string).
wait_for() {
    for _ in $(seq 1 100); do
        if tmx capture-pane -p -t tq | grep -qF -- "$1"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for: $1"
}

# Pairs on y = 2 + 3x with one X = 0: the models needing X > 0 or X not 0 are
# rejected, six models are ranked, the line exactly first.
python3 - "$work/E2E.DAT" <<'PY'
import struct, sys
from fractions import Fraction

def extended(v):
    f = Fraction(v)
    if f == 0:
        return bytes(10)
    sign = 0x8000 if f < 0 else 0
    f = abs(f)
    e = 0
    while f >= 2 * 2**e: e += 1
    while f < 2**e: e -= 1
    mantissa = round(f * Fraction(2) ** (63 - e))
    if mantissa >= 2**64:
        mantissa //= 2
        e += 1
    return struct.pack('<QH', mantissa, sign | (e + 16383))

with open(sys.argv[1], 'wb') as out:
    for x in range(5):
        out.write(extended(x) + extended(2 + 3 * x))
PY

cd "$work"
tmx new-session -d -s tq -x 80 -y 25 "'$bin' --terminal; sleep 30"
tmx set -g escape-time 10

# A title screen may come first: any key passes it.
for _ in $(seq 1 100); do
    screen=$(tmx capture-pane -p -t tq)
    if grep -qF "CURRENT DATA FILE IS:" <<<"$screen"; then break; fi
    if [ -n "$(tr -d ' \n' <<<"$screen")" ]; then tmx send-keys -t tq x; fi
    sleep 0.2
done
wait_for "CURRENT DATA FILE IS:"

tmx send-keys -t tq 2
wait_for "ENTER NAME OF FILE TO LOAD:"
tmx send-keys -t tq E2E Enter
wait_for "E2E.DAT"

tmx send-keys -t tq 5
wait_for "(I) BEST FIT"
wait_for "(9) MODIFED EXPONENTIAL FIT"

# Power fit needs X > 0: the blinking rejection.
tmx send-keys -t tq 2
wait_for "DATA INCONSISTENT WITH SELECTED CURVE FIT!"
line=$(tmx capture-pane -p -e -t tq | grep -F "DATA INCONSISTENT")
grep -qE $'\e\\[([0-9;]*;)?5[;m]' <<<"$line" || fail "rejection message does not blink"
tmx send-keys -t tq x
wait_for "(M) MAIN MENU"

check_ranking() {   # key, criterion line, score of the line
    tmx send-keys -t tq "$1"
    wait_for "BEST FIT"
    wait_for "$2"
    local screen rows
    screen=$(tmx capture-pane -p -t tq)
    rows=$(sed -n '6,20p' <<<"$screen" | grep -c 'Fit' || true)
    [ "$rows" -eq 6 ] || fail "key $1: expected 6 ranked models, saw $rows"
    sed -n 6p <<<"$screen" | grep -qE "^ {22}Linear Fit {17}$3" || fail "key $1: Linear Fit not first with $3"
    sed -n 7p <<<"$screen" | grep -qE "^ {22}Quadratic Fit " || fail "key $1: Quadratic Fit not second"
    for name in "Exponential Fit" "Modified Power Fit" "Reciprocal Quadratic Fit" "Reciprocal Linear Fit"; do
        grep -qF "$name" <<<"$screen" || fail "key $1: $name missing"
    done
    tmx send-keys -t tq x
    wait_for "(M) MAIN MENU"
}
check_ranking H "CORRELATION COEFFICIENT" "1\.000000"
check_ranking I "STANDARD ERROR" "0\.000000"

tmx send-keys -t tq M
wait_for "CURRENT DATA FILE IS:"
echo "ok"
