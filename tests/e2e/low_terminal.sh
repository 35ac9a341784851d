#!/bin/bash
# 80 x 24 (most terminals' default) and 80 x 23 (tmux's status line in an
# 80 x 24 terminal): the 80 x 25 screens show through a window of the
# terminal's height. It shows the top rows, follows the list of the new-file
# screen down to row 25 with its prompt still in view, and returns to the
# top with the next screen.
set -u
source "$(dirname "$0")/tmux_helpers.bash" low_terminal "$1"
DIR="$WORK/data"
mkdir -p "$DIR"
row() { screen | sed -n "$1p"; }
prompt_for() { grep -qE "DATA PAIR $1( |$)" <<<"$(screen)"; }
for rows in 24 23; do
    start_program 80 "$rows" "$DIR" --terminal --graphics=text
    reach_menu
    shows "TARQUENEL VERSION 3.15" || fail "80 x $rows: the menu's title is hidden"
    shows "(6) EXIT PROGRAM" || fail "80 x $rows: a menu row is hidden"
    key 1
    wait_for "ENTER FILE NAME :"
    sleep 0.3
    key -l "low$rows"
    key Enter
    wait_for "PRESS ANY KEY TO CONTINUE"
    sleep 0.3
    key Enter
    wait_for "DATA PAIR 1"
    for i in $(seq 1 24); do
        key -l "$i"
        key Enter
        key -l "$i"
        key Enter
        poll "80 x $rows: never asked for pair $((i + 1))" prompt_for $((i + 1))
    done
    # Pair 24 stands on row 25: the window moved down just far enough.
    [[ $(row "$rows") == *"24) 24.0"* ]] || fail "80 x $rows: pair 24 on row 25 is not on the last row"
    [[ $(row 1) == *"$((25 - rows))) $((25 - rows)).0"* ]] || fail "80 x $rows: the window moved too far"
    shows "DATA PAIR 25" || fail "80 x $rows: the prompt is hidden"
    key Enter
    key Enter
    wait_for "CURRENT DATA FILE IS: LOW$rows.DAT"
    shows "TARQUENEL VERSION 3.15" || fail "80 x $rows: the window did not return to the top"
    T kill-server
done
echo "low terminal: 80 x 24 and 80 x 23 show every row that matters: ok"
