#!/bin/bash
# The real program in tmux: the graphic title screen shows first (drawn with
# symbols, the name in light red), a key leaves it for the main menu, and
# that key does not act on the menu: "6" would end the program there.
set -u
BIN=$(realpath "$1")
WORK=$(mktemp -d)
SOCK="tq-$$-title_screen"
T() { tmux -L "$SOCK" -f /dev/null "$@"; }
cleanup() { T kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    T capture-pane -p -t main 2>/dev/null >&2
    exit 1
}

cat > "$WORK/run.sh" <<'SH'
#!/bin/sh
cd "$1" || exit 1
"$2" --terminal --graphics=symbols
echo $? > exitcode
exec sleep 600
SH
chmod +x "$WORK/run.sh"

T new-session -d -s main -x 100 -y 30 "$WORK/run.sh $WORK $BIN" || fail "no tmux"
T set -g escape-time 10

screen() { T capture-pane -p -t main; }
colours() { T capture-pane -p -e -t main; }
# poll DESCRIPTION COMMAND...: until the command succeeds (10 s at most).
poll() {
    local what=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what"
}
title_shown() { colours | grep -qE '38;2;255;85;85|48;2;255;85;85'; }
menu_shown() { screen | grep -qF "CREATE NEW DATA FILE"; }

poll "the title screen never showed its light red name" title_shown
menu_shown && fail "the menu showed before a key was pressed"
# The name sits in the upper middle of the picture: symbols there, not blanks.
drawn=$(screen | sed -n '8,16p' | tr -d ' \n' | wc -c)
[ "$drawn" -gt 20 ] || fail "no picture around the name's rows"

T send-keys -t main 6
poll "the main menu did not follow the key" menu_shown
sleep 0.5
[ -e "$WORK/exitcode" ] && fail "the title's key ended the program from the menu"
menu_shown || fail "the main menu went away"
title_shown && fail "the title picture is still on the screen under the menu"

T send-keys -t main Escape
poll "the program did not end on Esc" test -s "$WORK/exitcode"
[ "$(cat "$WORK/exitcode")" = 0 ] || fail "exit code $(cat "$WORK/exitcode"), expected 0"
echo "title screen: shown first, its key left for the menu to drop: ok"
