#!/bin/bash
# The README's example graph as text at the sizes terminals open at: 80 x 23
# (tmux in an 80 x 24 terminal), 80 x 24, 80 x 25, 120 x 40 and 160 x 50.
# Read from the pane as text: every data point, the title, the equation, the
# coefficients and r whole, and both axes' labels across, in even steps,
# none merged with a neighbour.
set -u
source "$(dirname "$0")/tmux_helpers.bash" graph_sizes "$1"
DIR="$WORK/data"
mkdir -p "$DIR"
printf 'x,y\n1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n' > "$DIR/growth.csv"
(cd "$DIR" && "$BIN" import growth.csv >/dev/null) || fail "import failed"

start_program 80 25 "$DIR" --terminal --graphics=text
reach_menu
load_file growth
key 5
wait_for "QUADRATIC FIT"
key 5
wait_for "Quadratic Fit"

# check_graph SIZE: the pane read as text.
check_graph() {
    screen | python3 -c '
import re, sys
size, rows = sys.argv[1], sys.stdin.read().split("\n")
text = "\n".join(rows)
def fail(why):
    print(size + ": " + why); sys.exit(1)
for want in ("Quadratic Fit", "Y=A+B*X+C*X^2", "A: 2.8400000", "B: 2.2171429", "C: -0.0428571",
             "correlation coefficient: 0.999139", "PRESS H FOR HOTKEYS"):
    if want not in text: fail("no \"%s\"" % want)
if text.count("\u25cf") != 5: fail("%d data points shown, not 5" % text.count("\u25cf"))
# A label is a number standing alone: what touches it is a blank or a line.
number = r"-?\d+\.\d+"
def labels(line):
    return [(m.start(), float(m.group())) for m in re.finditer(number, line)]
def even(values, what):
    # The graph labels no zero: the axes cross there.
    if values and values[0] < 0 < values[-1] and 0.0 not in values: values = sorted(values + [0.0])
    steps = {round(b - a, 6) for a, b in zip(values, values[1:])}
    if len(values) < 3 or len(steps) != 1: fail("%s labels not in even steps: %s" % (what, values))
# The Y axis: the column where most rows hold a vertical stroke.
width = max(len(r) for r in rows)
axis = max(range(width), key=lambda c: sum(1 for r in rows if len(r) > c and r[c] in "\u2847\u28b8"))
# The X labels: the row with the most numbers standing across, the Y
# label just right of the axis left out.
def xlabels(line):
    return [(s, v) for s, v in labels(line) if s != axis + 1]
xrow = max(range(len(rows)), key=lambda r: len(xlabels(rows[r])))
for m in re.finditer(number, rows[xrow]):
    for at in (m.start() - 1, m.end()):
        if 0 <= at < len(rows[xrow]) and re.match(r"[\d.]", rows[xrow][at]): fail("X labels merged: " + rows[xrow])
even(sorted(v for _, v in xlabels(rows[xrow])), "X")
# The Y labels: numbers just right of the axis column, top down.
ys = []
for line in rows:
    rest = line[axis + 1:]
    m = re.match(number, rest)
    if not m: continue
    if m.end() < len(rest) and re.match(r"[\d.-]", rest[m.end()]): fail("a Y label merged with its neighbour: " + line)
    if re.match(r"[\w.:]", line[axis:axis + 1]): fail("a Y label merged with the text before it: " + line)
    ys.append(float(m.group()))
even(ys[::-1], "Y")
' "$1"
}
for size in "80 25" "80 24" "80 23" "120 40" "160 50"; do
    set -- $size
    T resize-window -t "$PANE" -x "$1" -y "$2"
    sleep 0.5
    poll "$1 x $2: never redrawn" shows "PRESS H FOR HOTKEYS"
    sleep 0.3
    out=$(check_graph "$1 x $2") || fail "$out"
done
echo "graph sizes: every point, the texts and even labels at 80 x 23 to 160 x 50: ok"
