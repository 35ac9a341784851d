#!/usr/bin/env bash
# The subcommands of the real binary: import a CSV, export it back bit for
# bit, fit, rank and plot, with their exit codes and messages. They never
# touch the terminal, so they run without tmux.
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

expect_code() {   # expected code, then the command's arguments
  local want=$1 rc=0
  shift
  "$bin" "$@" >out.txt 2>err.txt || rc=$?
  [ "$rc" -eq "$want" ] || fail "tarquenel $* gave exit code $rc, not $want; stderr: $(cat err.txt)"
}

"$bin" --help | grep -q 'tarquenel import DATA.csv' || fail "--help does not list import"
for c in export fit rank plot; do "$bin" --help | grep -q "tarquenel $c " || fail "--help does not list $c"; done
"$bin" --help | grep -q '^Exit status: 0 success; 1 bad data' || fail "--help does not list the exit codes"

printf 'x,y\n1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n' >growth.csv
expect_code 0 import growth.csv
grep -q 'growth.DAT: 5 pairs' out.txt || fail "import said: $(cat out.txt)"
[ "$(stat -c %s growth.DAT)" -eq 100 ] || fail "growth.DAT is not 5 records"
expect_code 1 import growth.csv
grep -q 'exists already' err.txt || fail "a second import did not refuse: $(cat err.txt)"
expect_code 0 import --force growth.csv

expect_code 0 export growth.DAT
head -1 out.txt | grep -qx '1,5.1' || fail "export gave: $(head -1 out.txt)"
cp out.txt back.csv
expect_code 0 import back.csv BACK
cmp -s growth.DAT BACK.DAT || fail "export then import changed the file"
"$bin" export growth.DAT | "$bin" import - PIPED >/dev/null || fail "import from standard input failed"
cmp -s growth.DAT PIPED.DAT || fail "export piped into import changed the file"

printf '1,2\n3;4\nfive,6\n' >bad.csv
expect_code 1 import --strict bad.csv
grep -q 'bad.csv:2:' err.txt || fail "the bad line was not named: $(cat err.txt)"
expect_code 0 import bad.csv
grep -q '2 rows skipped, .*: lines 2, 3$' err.txt || fail "the skipped rows were not named: $(cat err.txt)"
rm bad.DAT
# A spreadsheet's semicolons and decimal commas, read by fit as they are.
printf 'time (s);counts (1/s)\r\n0,5;863,63\r\n1,5;900,1\r\n2,5;NA\r\n3,0;950,5\r\n' >eu.csv
expect_code 0 fit eu.csv 1
grep -q '^pairs  *3$' out.txt || fail "fit of eu.csv printed: $(cat out.txt)"
grep -q 'skipped, .*: line 4$' err.txt || fail "fit of eu.csv did not name the skipped row: $(cat err.txt)"
expect_code 0 export eu.csv
[ "$(tr '\n' ' ' <out.txt)" = "0.5,863.63 1.5,900.1 3,950.5 " ] || fail "export of eu.csv printed: $(cat out.txt)"
cp eu.csv EU.DAT
expect_code 1 fit EU.DAT 1
grep -q "holds text, not data records.*tarquenel import EU.DAT" err.txt || fail "a text .DAT gave: $(cat err.txt)"
[ ! -e bad.DAT ] || fail "a file was written after an error"
ls | grep -q tmp && fail "a temporary file was left behind"

expect_code 0 fit growth.DAT 1
sed -n 1,2p out.txt | tr '\n' '|' | grep -qx 'Linear Fit|Y=A+B\*X|' || fail "fit printed: $(cat out.txt)"
grep -Eq '^B +1\.9[0-9]{16}E\+0000$' out.txt || fail "fit's slope: $(cat out.txt)"
grep -q '^correlation coefficient' out.txt || fail "fit printed no correlation: $(cat out.txt)"
expect_code 0 fit growth.DAT e --json
python3 -c 'import json,sys; d=json.load(open("out.txt")); assert d["model"]=="E" and set(d["coefficients"])=={"A","B","C"}, d' \
  || fail "fit --json is not the expected JSON: $(cat out.txt)"
expect_code 0 rank growth.DAT --by se
[ "$(wc -l <out.txt)" -eq 15 ] || fail "rank listed $(wc -l <out.txt) models"
head -1 out.txt | grep -q '^5 Quadratic Fit ' || fail "rank by standard error starts with: $(head -1 out.txt)"
expect_code 0 rank growth.DAT --json
python3 -c 'import json; d=json.load(open("out.txt")); assert len(d["ranking"])==15, d' || fail "rank --json: $(cat out.txt)"
expect_code 0 fit growth.DAT 3 --stats --json
python3 - <<'PY' || fail "fit --stats --json: $(cat out.txt)"
import json, math
d = json.load(open("out.txt"))
s = d["stats"]
a = s["coefficients"]["A"]
assert a["lower"] < d["coefficients"]["A"] < a["upper"] and s["degreesOfFreedom"] == 3, s
assert 0 < s["rSquared"] < 1 and math.isclose(s["rmse"], d["standardError"], rel_tol=1e-15), s
PY
expect_code 0 rank growth.DAT --by aicc --json
python3 - <<'PY' || fail "rank --by aicc --json: $(cat out.txt)"
import json
r = json.load(open("out.txt"))["ranking"]
assert len(r) == 16, r
scores = [e["score"] for e in r if e["score"] is not None]
assert scores == sorted(scores) and all(e["aicc"] == e["score"] for e in r), r
# Five pairs leave the quadratics (K = 4) and the polynomial no AICc: they come last.
assert [e["model"] for e in r if e["score"] is None] == ["5", "6", "E"], r
assert r[-1]["score"] is None and r[-1]["reasons"]["aicc"], r[-1]
PY
printf '0,1\n1,2\n' >zero.csv
expect_code 0 import zero.csv
expect_code 1 fit zero.DAT 2
grep -q 'DATA INCONSISTENT WITH SELECTED CURVE FIT!' err.txt || fail "unsuitable data gave: $(cat err.txt)"

expect_code 0 plot growth.DAT 2 -o growth.png
python3 - <<'PY' || fail "growth.png is not a 640 x 480 PNG"
import struct
b = open("growth.png", "rb").read()
assert b[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", b[16:24]) == (640, 480)
PY
expect_code 0 plot growth.DAT 2 -o growth.svg
if command -v xmllint >/dev/null; then
  xmllint --noout growth.svg || fail "growth.svg is not well-formed XML"
else
  python3 -c 'import xml.dom.minidom,sys; xml.dom.minidom.parse("growth.svg")' || fail "growth.svg is not well-formed XML"
fi
grep -q 'stroke="#55ff55" stroke-width="3"' growth.svg || fail "growth.svg has no curve path"
expect_code 2 plot growth.DAT 2 -o growth.gif

# Nothing lost, nothing hangs, no false success.
ln -s /dev/full full.png
echo old >old.png && chmod 444 old.png
expect_code 1 plot growth.DAT 2 -o full.png
expect_code 1 plot growth.DAT 2 -o old.png
[ -L full.png ] && [ "$(cat old.png)" = old ] || fail "plot removed a picture it could not write"
cp growth.png before.png
(trap '' XFSZ; ulimit -f 2; "$bin" plot growth.DAT 2 -o growth.png 2>err.txt) && fail "plot past the file size limit succeeded"
cmp -s growth.png before.png || fail "a failed plot changed the old picture"
mkfifo pipe.csv
timeout 10 "$bin" import pipe.csv FIFO 2>err.txt && fail "import of a FIFO succeeded"
grep -q 'not a regular file' err.txt || fail "import of a FIFO said: $(cat err.txt)"
timeout 10 "$bin" export pipe.csv 2>err.txt && fail "export of a FIFO succeeded"
for args in "--help" "--version" "fit growth.DAT 1" "rank growth.DAT" "import --force growth.csv" "fit --help"; do
  rc=0
  "$bin" $args >/dev/full 2>err.txt || rc=$?
  [ "$rc" -eq 1 ] && grep -q 'cannot write the output' err.txt || fail "$args into a full disk gave code $rc: $(cat err.txt)"
done
# Under a memory limit; the sanitizers' shadow memory cannot start under one.
if ! grep -q __asan_init "$bin"; then
  rc=0
  (ulimit -v 400000; "$bin" import - ZERO </dev/zero 2>err.txt) || rc=$?
  [ "$rc" -eq 1 ] && grep -q 'is not text' err.txt || fail "import of /dev/zero gave code $rc: $(cat err.txt)"
  # Export streams: a file larger than the memory it may use.
  truncate -s 120M HUGE.DAT
  rc=0
  (ulimit -v 100000; "$bin" export HUGE.DAT 2>err.txt | tail -1 >out.txt) || rc=$?
  [ "$rc" -eq 0 ] && [ "$(cat out.txt)" = 0,0 ] || fail "export of a large file gave code $rc: $(cat err.txt)"
  rm HUGE.DAT
fi
timeout 20 "$bin" import - ZERO </dev/zero 2>err.txt && fail "import of /dev/zero succeeded"
grep -q 'is not text' err.txt || fail "import of /dev/zero said: $(cat err.txt)"
# A stopped import removes its temporary file and ends by the signal.
for sig in INT TERM HUP QUIT PIPE XCPU ALRM USR1 USR2 VTALRM PROF; do
  mkfifo feed
  (printf '1,2\n3,4\n'; sleep 120) >feed &
  writer=$!
  env --default-signal=INT,QUIT "$bin" import - STOPPED <feed &
  importer=$!
  end=$((SECONDS + 30))
  until compgen -G 'tarquenel-*.tmp' >/dev/null || [ "$SECONDS" -ge "$end" ]; do sleep 0.05; done
  compgen -G 'tarquenel-*.tmp' >/dev/null || fail "import made no temporary file"
  kill -"$sig" "$importer"
  rc=0
  { wait "$importer"; } 2>/dev/null || rc=$?
  kill "$writer" 2>/dev/null || true
  wait "$writer" 2>/dev/null || true
  rm feed
  [ "$rc" -eq $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: import ended with code $rc"
  compgen -G 'tarquenel-*.tmp' >/dev/null && fail "SIG$sig left a temporary file"
  [ ! -e STOPPED.DAT ] || fail "SIG$sig left STOPPED.DAT"
done
# --window without a display refuses with code 2, never falling back to an invisible driver.
# (The system's display and bus libraries keep a few allocations the sanitizers would report.)
for display in "" ":97"; do
  rc=0
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" timeout 20 "$bin" --window </dev/null >/dev/null 2>err.txt || rc=$?
  [ "$rc" -eq 2 ] && grep -q 'no graphical display' err.txt || fail "--window with DISPLAY='$display' gave code $rc"
done

expect_code 2 import
expect_code 2 frobnicate
# An unknown option is shown, never obeyed.
expect_code 2 $'--\e[2J'
grep -qF "unknown option '--\\x1B[2J'" err.txt || fail "the unknown option was shown as: $(head -1 err.txt)"
grep -q $'\e' err.txt && fail "an escape reached the terminal"

# import --force is refused while another program holds the file's lock.
python3 -c 'import fcntl, time; f = open("growth.DAT", "rb"); fcntl.flock(f, fcntl.LOCK_EX); time.sleep(60)' \
  >/dev/null 2>&1 &
holder=$!
end=$((SECONDS + 30))
while flock -n growth.DAT true && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
before=$(od -An -tx1 growth.DAT)
expect_code 1 import --force back.csv growth
grep -q 'another program is writing it' err.txt || fail "import --force over a held file said: $(cat err.txt)"
[ "$(od -An -tx1 growth.DAT)" = "$before" ] || fail "import --force changed a held file"
kill "$holder"
wait "$holder" 2>/dev/null || true
expect_code 0 import --force back.csv growth
expect_code 1 export missing.DAT
echo "cli: all good"
