#!/bin/bash
# The data file screens in the real program under tmux: a file created by
# typing pairs (each listed as it is stored, the bytes checked against 80-bit
# encodings the test computes on its own), loaded from the listing, edited and
# extended, and erased.
set -u
source "$(dirname "$0")/tmux_helpers.bash" data_files "$1"

DIR="$WORK/data"
mkdir -p "$DIR"
start_program 80 25 "$DIR" --terminal

# row N of the pane
row() { screen | sed -n "$1p"; }
# wait_row N TEXT: until row N holds TEXT.
row_shows() { row "$1" | grep -qF -- "$2"; }
wait_row() { poll "row $1 never showed: $2" row_shows "$1" "$2"; }
# type TEXT: the text and Enter. Letters go in small: the program keeps
# CapsLock on, so they arrive as capitals.
type_line() {
    [ -n "$1" ] && T send-keys -t "$PANE" -l -- "$1"
    T send-keys -t "$PANE" Enter
}

reach_menu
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

file_bytes() { od -An -tx1 -v "$DIR/$1" | tr -d ' \n'; }
want=$(extended_hex 1.5 -2.25 -3 1000 0.0025 -725 0 4 0 0.1)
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
want=$(extended_hex 1.5 -2.25 8 -0.5 0.0025 -725 0 4 0 0.1 9 10)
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
expect_exit 0
echo "data files: ok"
