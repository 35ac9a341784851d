#!/usr/bin/env bash
# Every subcommand's JSON, over hostile data files, read by a real parser
# that accepts no NaN or Infinity: each exit 0 prints one valid document
# whose numbers are all finite, and a fit that is no result exits 1.
set -euo pipefail
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

make_data() {   # name, then the CSV text
  printf '%b' "$2" >"$1.csv"
  "$bin" import --force "$1.csv" "$1" >/dev/null 2>&1 || fail "import $1: $("$bin" import --force "$1.csv" "$1" 2>&1)"
}

make_data huge '1,1e2466\n2,3e2466\n3,2e2467\n4,5e2466\n'
make_data hugex '1e2466,1\n2e2466,2\n3e2466,4\n4e2466,3\n'
make_data tiny '1,1e-4900\n2,3e-4900\n3,2e-4899\n4,5e-4900\n'
make_data nans '1,2\n2,nan\n3,5\n4,7\n5,9\n'
make_data infs '1,2\n2,inf\n3,5\n4,-inf\n'
make_data equalx '5,1\n5,2\n5,3\n5,4\n5,5\n'
make_data onepair '2,3\n'
make_data exact '1,3\n2,5\n3,7\n4,9\n5,11\n'
make_data negx '-2,1\n-1,2\n0,4\n1,3\n2,5\n'
make_data flat '1,4\n2,4\n3,4\n4,4\n5,4\n'
make_data years '1990,5.1\n2000,6.2\n2010,6.8\n2020,7.9\n2005,6.5\n1995,5.9\n'
# y = e^(-10^6 / x) and a little: the Root fit's A = e^(-10^6) underflows.
make_data rootq '100,1.25490374589e-4343\n200,4.1157537269e-2172\n300,2.24764122538e-1448\n400,2.02873204906e-1086\n500,3.14698802173e-869\n'
make_data "$(printf 'caf\xe9')" '1,2\n2,3\n3,5\n4,4\n'

# A strict reader: NaN, Infinity and -Infinity are refused, as JSON has none.
cat >check.py <<'PY'
import decimal, json, sys
def bad(token):
    raise ValueError("not JSON: " + token)
def finite(value, path):
    if isinstance(value, decimal.Decimal) and not value.is_finite():
        raise ValueError("not finite at " + path)
    if isinstance(value, dict):
        for k, v in value.items(): finite(v, path + "." + k)
    if isinstance(value, list):
        for i, v in enumerate(value): finite(v, path + "[%d]" % i)
text = open(sys.argv[1], encoding="utf-8").read()
# 80-bit numbers reach 1e4932: decimals keep what a double would overflow.
doc = json.loads(text, parse_constant=bad, parse_float=decimal.Decimal)
finite(doc, "$")
if sys.argv[2] == "fit":
    for k, v in doc["coefficients"].items():
        assert v is not None, "coefficient %s is null in a fit that succeeded" % k
    if doc["model"] != "6":
        assert doc["correlation"] is not None, "no correlation in a fit that succeeded"
    for name, value in doc.items():
        if value is None: assert name in doc["reasons"], "null %s without a reason" % name
    stats = doc.get("stats")
    if stats:
        for name in ("sumOfSquares", "rSquared", "rmse", "aicc"):
            if stats[name] is None: assert name in stats["reasons"], "null %s without a reason" % name
if sys.argv[2] == "rank":
    keys = [e["model"] for e in doc["ranking"]] + [e["model"] for e in doc["unranked"]]
    want = "123456789ABCDEFG" if doc["by"] in ("r2", "aicc") else "12345789ABCDEFG"
    assert sorted(keys) == sorted(want), keys
    assert all(e["reason"] for e in doc["unranked"]), doc["unranked"]
PY

runs=0
for dat in *.DAT; do
  for model in 1 2 3 4 5 6 7 8 9 A B C D E F G; do
    for extra in "" --stats; do
      rc=0
      "$bin" fit "$dat" "$model" --json $extra >out.json 2>err.txt || rc=$?
      runs=$((runs + 1))
      case $rc in
        0) python3 check.py out.json fit || fail "fit $dat $model $extra: $(cat out.json)" ;;
        1) [ ! -s out.json ] || fail "fit $dat $model $extra printed on failure: $(cat out.json)"
           grep -q "model $model" err.txt || fail "fit $dat $model $extra: the refusal names no model: $(cat err.txt)" ;;
        *) fail "fit $dat $model $extra exited $rc: $(cat err.txt)" ;;
      esac
    done
  done
  for by in r se r2 aicc; do
    rc=0
    "$bin" rank "$dat" --by "$by" --json >out.json 2>err.txt || rc=$?
    runs=$((runs + 1))
    case $rc in
      0) python3 check.py out.json rank || fail "rank $dat --by $by: $(cat out.json)" ;;
      1) [ ! -s out.json ] || fail "rank $dat --by $by printed on failure" ;;
      *) fail "rank $dat --by $by exited $rc: $(cat err.txt)" ;;
    esac
  done
done

# The cases that used to pass as results.
expect_code() {   # expected code, then the command's arguments
  local want=$1 rc=0
  shift
  "$bin" "$@" >out.txt 2>err.txt || rc=$?
  [ "$rc" -eq "$want" ] || fail "tarquenel $* gave exit code $rc, not $want; stderr: $(cat err.txt) $(cat out.txt)"
}
expect_code 1 fit huge.DAT 1                  # INF coefficients
expect_code 1 fit equalx.DAT 4                # all X equal: ln x has no spread
expect_code 1 rank equalx.DAT                 # nothing left to rank by r ...
expect_code 1 rank equalx.DAT --by r2         # ... nor by R²
expect_code 1 rank equalx.DAT --by aicc
expect_code 1 fit onepair.DAT 3               # one pair determines no line
expect_code 1 fit rootq.DAT F                 # A = e^(very negative) underflows
grep -q "coefficient A" err.txt || fail "the underflow names no coefficient: $(cat err.txt)"
expect_code 0 rank exact.DAT --by aicc
head -1 out.txt | grep -q '^1 Linear Fit  *exact fit$' || fail "the exact line does not rank first: $(cat out.txt)"
expect_code 0 rank negx.DAT
grep -q 'not ranked' out.txt || fail "rank does not name the models it cannot rank: $(cat out.txt)"
echo "ok: $runs runs"
