#!/usr/bin/env bash
# The command line's conventions: -h and -V as --help and --version; a
# terminal type that cannot show screens refused with one message and code 2
# before anything is drawn; and the set-up script on a system without
# apt-get naming the packages and failing.
set -euo pipefail
bin=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*"
  exit 1
}

[ "$("$bin" -h)" = "$("$bin" --help)" ] || fail "-h is not --help"
[ "$("$bin" -V)" = "$("$bin" --version)" ] || fail "-V is not --version"
"$bin" --version | grep -qE '^tarquenel 3\.15(\+git[0-9]{8}\.[0-9a-f]+)?$' || fail "--version: $("$bin" --version)"

for term in unset "" dumb unknown; do
  rc=0
  if [ "$term" = unset ]; then
    env -u TERM -u DISPLAY -u WAYLAND_DISPLAY "$bin" --terminal >out 2>err </dev/null || rc=$?
  else
    env -u DISPLAY -u WAYLAND_DISPLAY TERM="$term" "$bin" >out 2>err </dev/null || rc=$?
  fi
  [ "$rc" -eq 2 ] || fail "TERM $term: exit code $rc"
  [ ! -s out ] || fail "TERM $term: something was drawn: $(od -c out | head -3)"
  [ "$(wc -l <err)" -eq 1 ] && grep -q '^tarquenel: TERM' err || fail "TERM $term said: $(cat err)"
done
# The subcommands draw nothing and need no terminal type.
env -u TERM "$bin" export missing.DAT 2>err && fail "export of a missing file succeeded"
grep -q TERM err && fail "a subcommand asked for TERM: $(cat err)"

# No dpkg, no apt-get: the packages are named, and nothing is tried.
mkdir tools
for tool in bash env grep awk mawk id cat; do
  path=$(command -v "$tool" || true)
  [ -n "$path" ] && ln -s "$path" "tools/$tool"
done
rc=0
PATH=$work/tools bash "$source_dir/scripts/setup.sh" >out 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "setup.sh without apt-get gave exit code $rc: $(cat out)"
grep -q 'libsdl2-dev' out && grep -q 'apt-get' out || fail "setup.sh without apt-get said: $(cat out)"
grep -q 'libgtest-dev' out && fail "setup.sh asked for the test packages by default: $(cat out)"
PATH=$work/tools bash "$source_dir/scripts/setup.sh" --tests >out 2>&1 || true
grep -q 'libgtest-dev' out || fail "setup.sh --tests did not name the test packages: $(cat out)"
# What plain make asks first: on Debian without the packages, one line naming
# them and the command that installs them.
printf '#!/bin/sh\nexit 1\n' >tools/dpkg-query
chmod +x tools/dpkg-query
rc=0
PATH=$work/tools bash "$source_dir/scripts/setup.sh" --check >out 2>&1 || rc=$?
[ "$rc" -eq 1 ] && [ "$(wc -l <out)" -eq 1 ] && grep -q 'libsdl2-dev.*make setup' out ||
  fail "setup.sh --check without the packages gave $rc: $(cat out)"
echo "start-up: ok"
