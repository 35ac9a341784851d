#!/bin/bash
# A terminal too low for the screen even through its window: the size notice is all there is to
# see, so the keys typed meanwhile reach no hidden screen (the title, then the
# main menu's erase would have taken them), and the screen that was open
# comes back as it was once the terminal is large enough. Ctrl-C at the
# notice ends the program.
set -u
source "$(dirname "$0")/tmux_helpers.bash" small_terminal "$1"
DIR="$WORK/data"
mkdir -p "$DIR"
write_extended "$DIR/VICTIM.DAT" 1 2 3 4
NOTICE="TARQUENEL needs an 80 x 23 terminal; this one is 80 x 22."
menu_shown() { shows "CREATE NEW DATA FILE"; }
# type_blind KEY...: each key, with time for a hidden screen to act on it.
type_blind() {
    for k in "$@"; do
        key -l "$k"
        sleep 0.2
    done
    key Enter
    sleep 0.5
}

# 1. From the start at 80 x 22 (tmux does not grow on request).
start_program 80 22 "$DIR" --terminal --graphics=text
wait_for "$NOTICE"
type_blind x 4 victim
[ -f "$DIR/VICTIM.DAT" ] || fail "keys behind the notice erased VICTIM.DAT"
shows "$NOTICE" || fail "the notice went away at 80 x 22"
T resize-window -t main -x 80 -y 25
wait_gone "$NOTICE"
drawn() { [ "$(screen | tr -d ' \n' | wc -c)" -gt 20 ]; }
poll "the title screen did not come back" drawn
sleep 0.3
menu_shown && fail "a key behind the notice passed the title screen"

# 2. The main menu hidden by a shrink, then shown again whole.
reach_menu
BEFORE=$(settled_colours) || exit 1
T resize-window -t main -x 80 -y 22
wait_for "$NOTICE"
type_blind 4 victim
[ -f "$DIR/VICTIM.DAT" ] || fail "keys behind the notice erased VICTIM.DAT from the menu"
T resize-window -t main -x 80 -y 25
wait_colours "$BEFORE" "the main menu did not come back as it was"

# 3. Ctrl-C at the notice ends the program, without the closing screen.
T resize-window -t main -x 80 -y 22
wait_for "$NOTICE"
key C-c
expect_exit 0
screen | grep -qF "January 28 1993" && fail "Ctrl-C at the notice showed the closing screen"
echo "small terminal: keys behind the notice reach no screen, the screen comes back: ok"
