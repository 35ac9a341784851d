#!/bin/bash
# The real program in tmux: the main menu's texts and colours, keys that do
# nothing, the three ways out with the closing screen left on the terminal,
# and the terminal's settings given back after a normal end and after
# signals.
set -u
source "$(dirname "$0")/tmux_helpers.bash" main_menu "$1"
dump_screen() { colours | cat -v; }

# Runs the program in a pane, recording the terminal settings before and
# after, its exit code and its process id.
cat > "$WORK/run.sh" <<'EOF'
#!/bin/sh
cd "$1" || exit 1
ulimit -c 0
stty -g > before
sh -c 'echo $$ > pid; exec "$0" --terminal' "$2"
code=$?
echo "EXIT=$code"
stty -g > after
stty -a > after_a
echo "$code" > exitcode
exec sleep 600
EOF
chmod +x "$WORK/run.sh"

T new-session -d -s main -x 100 -y 30 "sleep 600" || fail "no tmux"
T set -g escape-time 10
T set -g default-terminal screen
RUN=0
# start NAME ENV...: a fresh folder and pane running the program.
start() {
    RUN=$((RUN + 1))
    DIR="$WORK/run$RUN"
    mkdir -p "$DIR"
    PANE="w$RUN"
    EXITCODE="$DIR/exitcode"
    T new-window -d -t main -n "$PANE" "env $* $WORK/run.sh $DIR $BIN" || fail "cannot start a pane"
}
# The terminal is as before: same settings, and cooked.
check_restored() {
    cmp -s "$DIR/before" "$DIR/after" || fail "$1: terminal settings differ after the end"
    for flag in icanon echo isig ixon; do
        grep -qE "(^| )$flag( |$)" "$DIR/after_a" || fail "$1: $flag not restored"
    done
}
# wait_end: the program has ended and the pane shows what the shell said
# after it (so whatever the program wrote before is on the pane too).
wait_end() {
    wait_exit
    wait_for "EXIT="
}
# The SGR sequences just before TEXT on the captured line holding it.
sgr_before() {
    local line prefix
    line=$(colours | grep -F -- "$1" | head -1)
    prefix=${line%%"$1"*}
    local re=$'((\e\\[[0-9;]*m)*)$'
    [[ $prefix =~ $re ]] && echo "${BASH_REMATCH[1]}"
}
expect_sgr() {
    local got
    got=$(sgr_before "$1" | tr -d '\033')
    [[ $got =~ $2 ]] || fail "'$1' has colours '$got', expected /$2/"
}

# 1. The menu in sixteen colours; keys that do nothing; "6" ends it.
start "-u COLORTERM TERM=screen"
reach_menu
BEFORE=$(settled_colours) || exit 1
expect_sgr "  TARQUENEL VERSION 3.15  " '\[44m'
# A larger terminal shows the 80 x 25 screen in its middle: 100 x 30 puts
# its first row on row 3 and its first column on column 11.
[[ $(colours | sed -n 3p) =~ \[41m ]] || fail "the screen is not red"
row=$(screen | sed -n 3p)
[ "${row%%TARQUENEL*}" = "$(printf '%37s' '')" ] || fail "the screen is not centred"
expect_sgr " (1) CREATE NEW DATA FILE" '\[93m'
expect_sgr " (6) EXIT PROGRAM" '\[93m'
expect_sgr " (3) EDIT DATA FILE " '\[31m'
expect_sgr "-NONE-" '(\[5m.*\[94m|\[94m.*\[5m|\[5;94m|\[94;5m)'
key x a Q F1 F9 Up Down Left Right Home End Tab Space 3 5 7
key -l '!'
sleep 0.5
[ "$(colours)" = "$BEFORE" ] || fail "keys that do nothing changed the menu"
# A terminal too small for the screen shows a notice; enlarged, the menu is back.
T resize-window -t "$PANE" -x 70 -y 20
wait_for "needs an 80 x 23 terminal; this one is 70 x 20"
T resize-window -t "$PANE" -x 100 -y 30
wait_colours "$BEFORE" "the menu is not repainted whole after a resize"
key 6
wait_end
[ "$(cat "$DIR/exitcode")" = 0 ] || fail "'6': exit code $(cat "$DIR/exitcode")"
check_restored "'6'"
# The closing screen stays, the shell's output going on at row 21.
screen | grep -qF "Version 3.15  January 28 1993" || fail "'6': no closing screen after the end"
[ "$(screen | sed -n 21p)" = "EXIT=0" ] || fail "'6': the output after the end is not at row 21"
[ "$(screen | sed -n 1p)" = "                             TARQUENEL" ] || fail "'6': closing screen not at the top"

# 2. Escape, Ctrl-C and the keypad's 6 end it the same way; 24-bit colours
# where announced.
for key in Escape C-c KP6; do
    start "COLORTERM=truecolor"
    reach_menu
    [ "$key" = Escape ] && expect_sgr " (1) CREATE NEW DATA FILE" '38;2;255;255;85m'
    [ "$key" = Escape ] && expect_sgr "  TARQUENEL VERSION 3.15  " '48;2;0;0;170m'
    key "$key"
    wait_end
    [ "$(cat "$DIR/exitcode")" = 0 ] || fail "$key: exit code $(cat "$DIR/exitcode")"
    check_restored "$key"
    screen | grep -qF "Version 3.15  January 28 1993" || fail "$key: no closing screen after the end"
    [ "$(screen | sed -n 21p)" = "EXIT=0" ] || fail "$key: the output after the end is not at row 21"
done

# 3. Signals while the menu waits: the terminal comes back all the same, and
# the exit code is 128 + the signal's number, as shells expect.
for sig in TERM HUP INT QUIT SEGV ABRT FPE BUS XCPU PIPE ALRM USR1 USR2 VTALRM PROF SYS TRAP; do
    start ""
    reach_menu
    kill -"$sig" "$(cat "$DIR/pid")"
    wait_end
    [ "$(cat "$DIR/exitcode")" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: exit code $(cat "$DIR/exitcode")"
    check_restored "SIG$sig"
    screen | grep -qF "CREATE NEW DATA FILE" && fail "SIG$sig: still on the alternate screen"
done

# SIGXFSZ is ignored: a write past the file size limit fails instead.
start ""
reach_menu
kill -XFSZ "$(cat "$DIR/pid")"
sleep 0.3
shows "CREATE NEW DATA FILE" || fail "SIGXFSZ ended the program"
key 6
wait_end
[ "$(cat "$DIR/exitcode")" = 0 ] || fail "after SIGXFSZ: exit code $(cat "$DIR/exitcode")"

# 4. A signal during data entry: the pair typed before it is whole on disk.
start ""
reach_menu
key 1
wait_for "ENTER FILE NAME :"
key -l pairs
key Enter
wait_for "PRESS ANY KEY TO CONTINUE"
key Space
wait_for "DATA PAIR 1"
key -l 1
key Enter
key -l 2
key Enter
wait_for "DATA PAIR 2"
kill -TERM "$(cat "$DIR/pid")"
wait_end
[ "$(cat "$DIR/exitcode")" = 143 ] || fail "SIGTERM in data entry: exit code $(cat "$DIR/exitcode")"
check_restored "SIGTERM in data entry"
[ "$(stat -c %s "$DIR/PAIRS.DAT")" = 20 ] || fail "PAIRS.DAT holds $(stat -c %s "$DIR/PAIRS.DAT") bytes, not one pair"

echo "main menu: ok"
