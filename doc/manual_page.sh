#!/usr/bin/env bash
# Writes the manual page: the template with the synopsis, the subcommands and
# the options taken from the program's own --help, so that the two cannot
# drift apart.
#   doc/manual_page.sh PROGRAM TEMPLATE OUTPUT MODULE_PATH DOC_FOLDER
set -euo pipefail
program=$1 template=$2 output=$3 module=$4 docs=$5
help=$("$program" --help)
version=$("$program" --version | awk '{ print $2 }')

# --help's layout: "Usage:" and the lines under it that start with the
# program's name are the synopsis; a line of two blanks and a word starts an
# entry (the word, two blanks or more, its text), lines indented further go
# on with its text. Options start with "-", subcommands with a letter.
awk '
  function roff(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    sub(/^[.\047]/, "\\\\\\&&", text)
    return text
  }
  function flush() {
    if (term == "") return
    entry = ".TP\n.B " roff(term) "\n" text "\n"
    if (term ~ /^-/) options = options entry; else commands = commands entry
    term = ""
  }
  /^Usage: / { sub(/^Usage: +/, ""); synopsis = synopsis roff($0) "\n"; next }
  /^ +tarquenel / { sub(/^ +/, ""); synopsis = synopsis roff($0) "\n"; next }
  /^  [^ ]/ {
    flush()
    line = substr($0, 3)
    split_at = match(line, /  +/)
    if (split_at) { term = substr(line, 1, split_at - 1); text = roff(substr(line, split_at + RLENGTH)) }
    else { term = line; text = "" }
    next
  }
  /^   +[^ ]/ && term != "" { sub(/^ +/, ""); text = text "\n" roff($0); next }
  { flush() }
  END {
    flush()
    printf "%s", synopsis > "/dev/fd/3"
    printf "%s", commands > "/dev/fd/4"
    printf "%s", options > "/dev/fd/5"
  }
' <<<"$help" 3>"$output.synopsis" 4>"$output.commands" 5>"$output.options"

awk -v version="$version" -v module="$module" -v docs="$docs" -v date="$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)" \
    -v synopsis="$output.synopsis" -v commands="$output.commands" -v options="$output.options" '
  BEGIN { gsub(/-/, "\\-", module); gsub(/-/, "\\-", docs) }
  function insert(file,   line) { while ((getline line < file) > 0) print line; close(file) }
  /^@SYNOPSIS@$/ { insert(synopsis); next }
  /^@COMMANDS@$/ { insert(commands); next }
  /^@OPTIONS@$/ { insert(options); next }
  { gsub(/@VERSION@/, version); gsub(/@DATE@/, date); gsub(/@MODULE@/, module); gsub(/@DOCDIR@/, docs); print }
' "$template" >"$output.new"
rm -f "$output.synopsis" "$output.commands" "$output.options"
mv "$output.new" "$output"
