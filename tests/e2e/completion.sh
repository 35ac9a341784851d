#!/usr/bin/env bash
# bash completion as a user's Tab runs it: subcommands, the program's own
# options (read from its --help), data and text files where a file goes,
# model keys with their names, and the values of --by.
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
touch growth.DAT old.dat table.csv notes.txt picture.png readme.md
mkdir folder
source "$source_dir/completion/tarquenel.bash"

# complete WORD... : the candidates for the last word, one a line, sorted.
complete_words() {
  COMP_WORDS=("$bin" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _tarquenel
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {   # expect "CANDIDATES" WORD...
  local got
  got=$(complete_words "${@:2}" | tr '\n' ' ')
  [ "$got" = "$1 " ] || fail "tarquenel ${*:2}<Tab>: '$got', expected '$1'"
}

expect "export fit import plot rank" ""
expect "fit" f
expect "export" ex
expect "folder growth.DAT notes.txt old.dat table.csv" fit ""
expect "folder growth.DAT old.dat" export ""
expect "folder notes.txt table.csv" import ""
expect "5" fit growth.DAT 5
expect "folder picture.png" plot growth.DAT 2 -o ""
expect "r r2" rank growth.DAT --by r
expect "--stats --strict" fit growth.DAT 1 --s
# A subcommand's options are those of its usage line in --help.
expect "--by --decimal-comma --help --json --refine --strict --x --y" rank growth.DAT --
expect "--decimal-comma --force --help --strict --x --y" import table.csv --
models=$(complete_words fit growth.DAT "")
[ "$(wc -l <<<"$models")" -eq 16 ] || fail "fit NAME.DAT<Tab> offers $(wc -l <<<"$models") models: $models"
grep -qF 'A  Y=1/(A+B*ln(X))' <<<"$models" || fail "the models are not shown with their names: $models"
# Every option --help lists, new ones included.
options=$(complete_words --)
for option in --terminal --window --help --version; do
  grep -qx -- "$option" <<<"$options" || fail "--<Tab> lacks $option: $options"
done
if command -v zsh >/dev/null; then
  zsh -n "$source_dir/completion/_tarquenel" || fail "the zsh completion does not parse"
fi
echo "completion: ok"
