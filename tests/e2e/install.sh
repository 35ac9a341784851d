#!/usr/bin/env bash
# make install's steps into a scratch prefix (with DESTDIR), the installed
# program run from another folder (its version, a fit, the window module
# found from the installed tree under Xvfb, a moved tree too), the manual page
# holding every option --help names, and the uninstall leaving nothing behind.
set -euo pipefail
bin=$(realpath "$1")
build=$(dirname "$bin")
source_dir=$(realpath "$(dirname "$0")/../..")
if [ -z "${TQ_INSTALL_UNDER_X:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "FAIL: xvfb-run is not installed (scripts/setup.sh --tests)"; exit 1; }
  export TQ_INSTALL_UNDER_X=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$1"
fi
source "$(dirname "$0")/waits.bash"
# The sanitizer build: the display libraries keep allocations to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

work=$(mktemp -d)
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
stage=$work/stage prefix=/opt/tarquenel-test
mkdir -p "$stage" "$work/state" "$work/data"

DESTDIR=$stage "$source_dir/scripts/install.sh" install "$build" "$prefix" "$work/state" >"$work/install.log" ||
  fail "install failed: $(cat "$work/install.log")"
root=$stage$prefix
installed=$root/bin/tarquenel
for file in bin/tarquenel share/man/man1/tarquenel.1.gz share/bash-completion/completions/tarquenel \
            share/zsh/site-functions/_tarquenel share/doc/tarquenel/LICENSE \
            share/doc/tarquenel/README.md share/doc/tarquenel/HERSHEY-FONTS.txt; do
  [ -f "$root/$file" ] || fail "not installed: $file"
done
module=$(find "$root/lib" -name tarquenel-window.so)
[[ $module == "$root"/lib/*/tarquenel/tarquenel-window.so || $module == "$root"/lib/tarquenel/tarquenel-window.so ]] ||
  fail "the window module is at '$module'"

cd "$work/data"
[ "$("$installed" --version)" = "$("$bin" --version)" ] || fail "the installed --version differs"
printf '1,5.1\n2,6.9\n3,9.2\n4,11.1\n5,12.8\n' >growth.csv
"$installed" import growth.csv >/dev/null || fail "import failed"
"$installed" fit growth.DAT 1 | grep -q '^Linear Fit$' || fail "fit failed: $("$installed" fit growth.DAT 1 2>&1)"

# The window, from the installed tree and from that tree moved elsewhere.
window_opens() {
  SDL_AUDIODRIVER=dummy "$1" --window >"$work/out" 2>"$work/err" </dev/null &
  pid=$!
  within "$WAIT_SECONDS" xdotool search --onlyvisible --name '^TARQUENEL$' >/dev/null ||
    fail "$1 --window opened no window: $(cat "$work/err")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}
window_opens "$installed"
cp -a "$root" "$work/moved"
window_opens "$work/moved/bin/tarquenel"
rm -rf "$work/moved"

# Every option and subcommand --help names is in the manual page.
page=$(zcat "$root/share/man/man1/tarquenel.1.gz")
text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' <<<"$page")
words=$("$installed" --help | grep -oE -- '(^|[][ |,(])--?[A-Za-z][A-Za-z0-9=-]*' | sed 's/^[][ |,(]*//' | sort -u)
[ -n "$words" ] || fail "no options found in --help"
for word in $words import export fit rank plot; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not name $word"
done
if command -v groff >/dev/null; then
  warnings=$(groff -t -man -ww -z <<<"$page" 2>&1)
  [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
fi

cd "$work"
DESTDIR=$stage "$source_dir/scripts/install.sh" uninstall "$build" "$prefix" "$work/state" ||
  fail "uninstall failed"
left=$(find "$stage" -mindepth 1)
[ -z "$left" ] || fail "the uninstall left: $left"
echo "install: ok"
