#!/bin/bash
# The graph drawn as text in tmux (which shows no images): the exponential
# fit of a 20-pair file at 80 x 25 and at 160 x 50. Its texts are found as
# text, the curve's cells carry the curve's colour (light green), the grid
# labels go with F2, and the hotkey help comes and goes.
set -u
source "$(dirname "$0")/tmux_helpers.bash" graph_text "$1"

DIR="$WORK/data"
mkdir -p "$DIR"
# Twenty pairs close to 2.5 e^(0.2 x).
pairs=()
for i in $(seq 20); do
    pairs+=("$i" "$(python3 -c "import math; print(2.5 * math.exp(0.2 * $i) * (1.02, 0.97, 1.01, 0.99, 1.03)[$i % 5])")")
done
write_extended "$DIR/GROWTH.DAT" "${pairs[@]}"
start_program 80 25 "$DIR" --terminal

reach_menu
load_file growth
key 5
wait_for "EXPONENTIAL FIT"
key 3
wait_for "Exponential Fit"

texts=("Exponential Fit" "Y=A*e^(B*X)" "A: 2.49" "B: 0.20" "correlation coefficient: 0.99"
       "PRESS H FOR HOTKEYS" "Zoom:  1X" "GRID" "LABEL" "-40.00"
       "-10.0" "10.0")
expect_texts() {
    for t in "${texts[@]}"; do shows "$t" || fail "$1: '$t' is not on the screen as text"; done
}
# At least a few braille cells drawn in light green, the curve's colour:
# 24-bit (85, 255, 85) or the bright ANSI green, as tmux passes it on.
curve_green() {
    colours | python3 -c '
import re, sys
green = count = 0
for line in sys.stdin.read().split("\n"):
    for part in re.split(r"(\x1b\[[0-9;:]*m)", line):
        if part.startswith("\x1b["):
            codes = part[2:-1]
            if codes in ("", "0", "39"): green = 0
            elif re.search(r"(^|;)(92|38;2;85;255;85)(;|$)", codes): green = 1
            elif re.search(r"(^|;)(3[0-79]|9[013-7]|38;[25];)", codes): green = 0
        elif green:
            count += sum(1 for c in part if 0x2801 <= ord(c) <= 0x28FF)
sys.exit(0 if count >= 10 else 1)'
}
expect_texts "80 x 25"
curve_green || fail "80 x 25: no braille cell in the curve's colour"
# where TEXT: "row column" (from 0, in characters) of its first place on the pane.
where() {
    screen | python3 -c '
import sys
for row, line in enumerate(sys.stdin.read().split("\n")):
    if sys.argv[1] in line:
        print(row, line.index(sys.argv[1]))
        break' "$1"
}
[ "$(where "Exponential Fit")" = "0 5" ] || fail "80 x 25: the title is not where the frame puts it"

T resize-window -t "$PANE" -x 160 -y 50
title_moved() { [ "$(where "Exponential Fit")" = "1 9" ]; }
poll "160 x 50: not redrawn at the new size" title_moved
expect_texts "160 x 50"
curve_green || fail "160 x 50: no braille cell in the curve's colour"
# The picture fills the whole terminal: drawn cells in its last column and row.
screen | cut -c160- | grep -q '[^ ]' || fail "160 x 50: the last column is empty"
[ -n "$(screen | tail -1 | tr -d ' ')" ] || fail "160 x 50: the last row is empty"

key F2
wait_gone "LABEL"
shows "-40.00" && fail "F2 left the grid labels"
key z   # the program's CapsLock: unshifted z arrives as Z, zoom in
wait_for "Zoom:  2X"
key h
wait_gone "Exponential Fit"
key Escape
wait_for "Exponential Fit"
shows "Zoom:  2X" || fail "the view changed across the hotkey help"

key Escape
wait_for "EXPONENTIAL FIT"
key Escape
wait_for "CURRENT DATA FILE IS: GROWTH.DAT"
key 6
expect_exit 0
echo "graph as text: ok"
