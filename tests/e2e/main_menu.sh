#!/bin/bash
# The real program in tmux: the main menu's texts and colours, keys that do
# nothing, the three ways out with the closing screen left on the terminal,
# and the terminal's settings given back after a normal end and after
# SIGTERM and SIGHUP.
set -u
BIN=$(realpath "$1")
WORK=$(mktemp -d)
SOCK="tq-$$-main_menu"
T() { tmux -L "$SOCK" -f /dev/null "$@"; }
cleanup() { T kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    T capture-pane -p -e -t "$PANE" 2>/dev/null | cat -v >&2
    exit 1
}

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
    T new-window -d -t main -n "$PANE" "env $* $WORK/run.sh $DIR $BIN" || fail "cannot start a pane"
}
screen() { T capture-pane -p -t "$PANE"; }
colours() { T capture-pane -p -e -t "$PANE"; }
# wait_for TEXT: until the pane shows TEXT (5 s at most).
wait_for() {
    for _ in $(seq 50); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never showed: $1"
}
# The title screen waits for a key; keys sent before it waits are flushed,
# so keep pressing a key the menu ignores until the menu is there.
reach_menu() {
    for _ in $(seq 50); do
        # Only once it owns the terminal and shows the title: a key typed
        # before raw mode would be echoed onto the main screen.
        [ "$(T display -p -t "$PANE" '#{alternate_on}')" = 1 ] && screen | grep -q '[^ ]' &&
            T send-keys -t "$PANE" x
        sleep 0.1
        screen | grep -qF "CREATE NEW DATA FILE" && return 0
    done
    fail "the main menu never appeared"
}
wait_exit() {
    for _ in $(seq 50); do
        [ -s "$DIR/exitcode" ] && return 0
        sleep 0.1
    done
    fail "the program did not end"
}
# The terminal is as before: same settings, and cooked.
check_restored() {
    cmp -s "$DIR/before" "$DIR/after" || fail "$1: terminal settings differ after the end"
    for flag in icanon echo isig ixon; do
        grep -qE "(^| )$flag( |$)" "$DIR/after_a" || fail "$1: $flag not restored"
    done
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
expect_sgr "  TARQUENEL VERSION 3.15  " '\[44m'
[[ $(colours | head -1) =~ \[41m ]] || fail "the screen is not red"
expect_sgr " (1) CREATE NEW DATA FILE" '\[93m'
expect_sgr " (6) EXIT PROGRAM" '\[93m'
expect_sgr " (3) EDIT DATA FILE " '\[31m'
expect_sgr "-NONE-" '(\[5m.*\[94m|\[94m.*\[5m|\[5;94m|\[94;5m)'
BEFORE=$(colours)
T send-keys -t "$PANE" x a Q F1 F9 Up Down Left Right Home End Tab Space 3 5 7
T send-keys -t "$PANE" -l '!'
sleep 0.5
[ "$(colours)" = "$BEFORE" ] || fail "keys that do nothing changed the menu"
# A terminal too small for the screen shows a notice; enlarged, the menu is back.
T resize-window -t "$PANE" -x 70 -y 20
wait_for "needs an 80 x 25 terminal; this one is 70 x 20"
T resize-window -t "$PANE" -x 100 -y 30
wait_for "CREATE NEW DATA FILE"
[ "$(colours)" = "$BEFORE" ] || fail "the menu is not repainted whole after a resize"
T send-keys -t "$PANE" 6
wait_exit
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
    T send-keys -t "$PANE" "$key"
    wait_exit
    [ "$(cat "$DIR/exitcode")" = 0 ] || fail "$key: exit code $(cat "$DIR/exitcode")"
    check_restored "$key"
    screen | grep -qF "Version 3.15  January 28 1993" || fail "$key: no closing screen after the end"
    [ "$(screen | sed -n 21p)" = "EXIT=0" ] || fail "$key: the output after the end is not at row 21"
done

# 3. Signals while the menu waits: the terminal comes back all the same.
for sig in TERM HUP INT QUIT SEGV ABRT FPE BUS; do
    start ""
    reach_menu
    kill -"$sig" "$(cat "$DIR/pid")"
    wait_exit
    [ "$(cat "$DIR/exitcode")" != 0 ] || fail "SIG$sig: exit code 0"
    check_restored "SIG$sig"
    screen | grep -qF "CREATE NEW DATA FILE" && fail "SIG$sig: still on the alternate screen"
done

echo "main menu: ok"
