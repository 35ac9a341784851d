#!/usr/bin/env bash
# The curve-fit menu in a real terminal: load a data file, see a model
# rejected with the blinking message, and both best-fit rankings.
set -euo pipefail
source "$(dirname "$0")/tmux_helpers.bash" fitmenu "$1"

# Pairs on y = 2 + 3x with one X = 0: the models needing X > 0 or X not 0 are
# rejected, six models are ranked, the line exactly first.
DIR="$WORK/data"
mkdir -p "$DIR"
write_extended "$DIR/E2E.DAT" 0 2 1 5 2 8 3 11 4 14
start_program 80 25 "$DIR" --terminal

# CapsLock is on in the program: small letters typed arrive as capitals.
reach_menu
load_file e2e

key 5
wait_for "(I) BEST FIT"
wait_for "(9) MODIFED EXPONENTIAL FIT"

# Power fit needs X > 0: the blinking rejection.
key 2
wait_for "DATA INCONSISTENT WITH SELECTED CURVE FIT!"
line=$(colours | grep -F "DATA INCONSISTENT")
grep -qE $'\e\\[([0-9;]*;)?5[;m]' <<<"$line" || fail "rejection message does not blink"
key x
wait_for "(M) MAIN MENU"

# key, criterion line, the names of rows 6.. joined by "|" (an extended
# regex), the score text of the first row.
check_ranking() {
    key "$1"
    wait_for "Linear Fit"   # the menu itself shows "BEST FIT" and both criteria
    wait_for "$2"
    local screen names
    screen=$(screen)
    names=$(sed -n '6,20p' <<<"$screen" | cut -c23-49 | sed 's/ *$//' | grep -v '^$' | paste -sd'|')
    grep -qxE "$3" <<<"$names" || fail "key $1: ranked as '$names'"
    sed -n 6p <<<"$screen" | grep -qE "^ {22}Linear Fit {17}$4 *$" || fail "key $1: first score is not $4"
    key x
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

key m
wait_for "CURRENT DATA FILE IS:"
echo "ok"
