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

# The title screen waits for a key and flushes keys sent earlier: keep
# pressing one the main menu ignores until the menu is there.
for _ in $(seq 1 100); do
    tmx capture-pane -p -t tq | grep -qF "CURRENT DATA FILE IS:" && break
    tmx send-keys -t tq x
    sleep 0.1
done
wait_for "CURRENT DATA FILE IS:"

# CapsLock is on in the program: small letters typed arrive as capitals.
# The prompt flushes the keyboard after it is drawn: typing too early is
# lost and loads nothing, so try again then.
for attempt in 1 2 3; do
    tmx send-keys -t tq 2
    wait_for "ENTER NAME OF FILE TO LOAD:"
    sleep 0.3
    tmx send-keys -t tq e2e Enter
    wait_for "CURRENT DATA FILE IS:"
    tmx capture-pane -p -t tq | grep -qF "CURRENT DATA FILE IS: E2E.DAT" && break
    [ "$attempt" -lt 3 ] || fail "the data file never became current"
done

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

# key, criterion line, the names of rows 6.. joined by "|" (an extended
# regex), the score text of the first row.
check_ranking() {
    tmx send-keys -t tq "$1"
    wait_for "Linear Fit"   # the menu itself shows "BEST FIT" and both criteria
    wait_for "$2"
    local screen names
    screen=$(tmx capture-pane -p -t tq)
    names=$(sed -n '6,20p' <<<"$screen" | cut -c23-49 | sed 's/ *$//' | grep -v '^$' | paste -sd'|')
    grep -qxE "$3" <<<"$names" || fail "key $1: ranked as '$names'"
    sed -n 6p <<<"$screen" | grep -qE "^ {22}Linear Fit {17}$4 *$" || fail "key $1: first score is not $4"
    tmx send-keys -t tq x
    wait_for "(M) MAIN MENU"
}
# Exponential and Modified Power fit the same ln y on x: equal correlations
# keep catalogue order; their standard errors differ only in the last bits.
check_ranking h "CORRELATION COEFFICIENT" \
    'Linear Fit\|Quadratic Fit\|Reciprocal Quadratic Fit\|Exponential Fit\|Modified Power Fit\|Reciprocal Linear Fit' \
    '1\.000000'
check_ranking i "STANDARD ERROR" \
    'Linear Fit\|Quadratic Fit\|(Exponential Fit\|Modified Power Fit|Modified Power Fit\|Exponential Fit)\|Reciprocal Quadratic Fit\|Reciprocal Linear Fit' \
    '0\.000000'

tmx send-keys -t tq m
wait_for "CURRENT DATA FILE IS:"
echo "ok"
