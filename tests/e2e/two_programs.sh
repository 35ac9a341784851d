#!/bin/bash
# Two real programs on one folder under tmux: while A types pairs into a new
# file or edits it, B is refused at once (entry, erase, editor) and `import
# --force` too, while B still loads it; once A is done, B may write. B runs
# under a file size limit of 256 records: appending pair 257 fails as a full
# disk does, and the program goes on.
set -u
source "$(dirname "$0")/tmux_helpers.bash" two_programs "$1"

DIR="$WORK/data"
mkdir -p "$DIR"
start_program 80 25 "$DIR" --terminal
B_EXIT="$WORK/b_exit"
cat > "$WORK/limited.sh" <<'SH'
#!/bin/bash
cd "$1" || exit 1
out=$2
shift 2
ulimit -f 5   # 5 x 1024 bytes: 256 records
"$@"
echo "$?" > "$out"
exec sleep 600
SH
chmod +x "$WORK/limited.sh"
T new-session -d -s other -x 80 -y 25 "$WORK/limited.sh $DIR $B_EXIT $BIN --terminal" || fail "no second program"

in_a() { PANE=main; }
in_b() { PANE=other; }
type_line() {
    [ -n "$1" ] && T send-keys -t "$PANE" -l -- "$1"
    T send-keys -t "$PANE" Enter
}
in_use=" FILE IS IN USE BY ANOTHER PROGRAM."
# An alert beeps before it waits for its key, and keys typed meanwhile are
# flushed: the key goes once the alert surely waits.
dismiss() {
    wait_for "$1"
    sleep 1
    key x
}

in_a
reach_menu
in_b
reach_menu

# --- A creates SHARED.DAT and types two pairs.
in_a
key 1
wait_for "ENTER FILE NAME :"
type_line shared
wait_for "PRESS ANY KEY TO CONTINUE"
key x
for pair in "1 2" "3 4"; do
    set -- $pair
    wait_for "DATA PAIR"
    type_line "$1"
    type_line "$2"
done
wait_for "2) 3.000000000000000000"

# --- B may neither write it over nor erase it, and is told at once.
in_b
key 1
wait_for "ENTER FILE NAME :"
type_line shared
wait_for "$in_use"
hides "WRITE OVER IT" || fail "B was asked to write over a file A is writing"
dismiss "$in_use"
wait_for "ENTER FILE NAME :"
type_line ""
wait_for "CURRENT DATA FILE IS: -NONE-"
key 4
wait_for " ENTER NAME OF FILE TO ERASE:"
type_line shared
dismiss "$in_use"
wait_for "CURRENT DATA FILE IS: -NONE-"
[ -e "$DIR/SHARED.DAT" ] || fail "B erased the file A is writing"

# --- A ends its entry and opens the editor on the file.
in_a
wait_for "DATA PAIR 3"
type_line 5
type_line 6
wait_for "3) 5.000000000000000000"
type_line ""
type_line ""
wait_for "CURRENT DATA FILE IS: SHARED.DAT"
key 3
wait_for "ENTER   - EDIT PAIR"

# --- B loads it (readers are never held up) but may not edit it.
in_b
load_file shared
key 3
wait_for "$in_use"
[ "$(screen | sed -n 22p | cut -c1-35)" = "$in_use" ] || fail "B's refusal is not on row 22"
dismiss "$in_use"
wait_for "CURRENT DATA FILE IS: SHARED.DAT"

# --- import --force is refused too, and nothing is written.
printf '9,9\n' > "$WORK/other.csv"
rc=0
(cd "$DIR" && "$BIN" import --force "$WORK/other.csv" SHARED >/dev/null 2>"$WORK/err.txt") || rc=$?
[ "$rc" = 1 ] || fail "import --force gave code $rc while A edits the file"
grep -q "another program is writing it" "$WORK/err.txt" || fail "import said: $(cat "$WORK/err.txt")"
want=$(extended_hex 1 2 3 4 5 6)
[ "$(od -An -v -tx1 "$DIR/SHARED.DAT" | tr -d ' \n')" = "$want" ] || fail "SHARED.DAT is not A's three pairs"

# --- A leaves the editor; then B may edit.
in_a
key Escape
wait_for "CURRENT DATA FILE IS: SHARED.DAT"
in_b
key 3
wait_for "ENTER   - EDIT PAIR"
key Escape
wait_for "CURRENT DATA FILE IS: SHARED.DAT"

# --- B, under the file size limit, cannot append pair 257.
pairs=()
for i in $(seq 1 256); do pairs+=("$i" "-$i"); done
write_extended "$DIR/BIG.DAT" "${pairs[@]}"
load_file big
key 3
wait_for "ENTER   - EDIT PAIR"
key Enter
wait_for "DATA PAIR #"
type_line 257
type_line 1
type_line 2
dismiss "PAIR 257 NOT SAVED: DISK WRITE ERROR"
wait_for "CURRENT DATA FILE IS: BIG.DAT"
[ "$(stat -c %s "$DIR/BIG.DAT")" = 5120 ] || fail "BIG.DAT changed size: $(stat -c %s "$DIR/BIG.DAT")"
key 6
poll "B did not end" test -s "$B_EXIT"
[ "$(cat "$B_EXIT")" = 0 ] || fail "B ended with code $(cat "$B_EXIT")"

in_a
key 6
expect_exit 0
echo "two programs: ok"
