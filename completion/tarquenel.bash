# bash completion for tarquenel: subcommands, options, model keys (with their
# names), data files (*.DAT) and text files. The file patterns are extended
# globs, as bash-completion has them.
shopt -s extglob
_tarquenel_models() {
  local IFS=$'\n'
  local models=(
    "1:Y=A+B*X" "2:Y=A*X^B" "3:Y=A*e^(B*X)" "4:Y=A+B*ln(X)" "5:Y=A+B*X+C*X^2" "6:polynomial"
    "7:Y=A+B/X" "8:Y=A*X^(B/X)" "9:Y=A*e^(B/X)" "A:Y=1/(A+B*ln(X))" "B:Y=A*B^X" "C:Y=A*X^(B*X)"
    "D:Y=X/(A+B*X)" "E:Y=1/(A+B*X+C*X^2)" "F:Y=A^(1/X)" "G:Y=1/(A+B*X)"
  )
  local m
  COMPREPLY=()
  for m in "${models[@]}"; do
    [[ ${m%%:*} == "$1"* ]] && COMPREPLY+=("${m%%:*}")
  done
  # Two or more keys left: show their names beside them.
  if [ ${#COMPREPLY[@]} -gt 1 ]; then
    COMPREPLY=()
    for m in "${models[@]}"; do
      [[ ${m%%:*} == "$1"* ]] && COMPREPLY+=("${m%%:*}  ${m#*:}")
    done
  fi
}

_tarquenel_files() {   # $1: glob of the ending, $2: the word
  local IFS=$'\n'
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -f -X "!$1" -- "$2") $(compgen -d -- "$2"))
}

_tarquenel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="import export fit rank plot"
  local command="" i positional=0
  for ((i = 1; i < COMP_CWORD; i++)); do
    case "${COMP_WORDS[i]}" in
      -*) ;;
      *) if [ -z "$command" ]; then command=${COMP_WORDS[i]}; else positional=$((positional + 1)); fi ;;
    esac
  done
  # A word right after an option that takes one is not positional.
  case "$prev" in
    -o) _tarquenel_files '*.@(png|svg|PNG|SVG)' "$cur"; return ;;
    --by) COMPREPLY=($(compgen -W "r se r2 aicc" -- "$cur")); return ;;
  esac
  case "$command" in
    "")
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_tarquenel_options)" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
      fi ;;
    import)
      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "$(_tarquenel_options import) --help" -- "$cur"))
      elif [ "$positional" -eq 0 ]; then _tarquenel_files '*.@(csv|CSV|txt|TXT|tsv|TSV)' "$cur"
      fi ;;
    export)
      [ "$positional" -eq 0 ] && _tarquenel_files '*.@(DAT|dat)' "$cur" ;;
    fit|plot|rank)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_tarquenel_options "$command") --help" -- "$cur"))
      elif [ "$positional" -eq 0 ]; then _tarquenel_files '*.@(DAT|dat|csv|CSV|txt|TXT)' "$cur"
      elif [ "$positional" -eq 1 ] && [ "$command" != rank ]; then _tarquenel_models "$cur"
      fi ;;
  esac
}

# The options, read from --help so that new ones complete too: the
# program's own (its usage lines), or a subcommand's (its usage line and
# the text options every subcommand takes).
_tarquenel_options() {
  local help
  help=$("${COMP_WORDS[0]}" --help 2>/dev/null)
  if [ -n "${1:-}" ]; then
    { grep -E "^ +tarquenel $1 " <<<"$help"
      sed -n '/TEXT OPTIONS:$/,/^$/p' <<<"$help" | grep -E '^  -'; } | grep -oE -- '(^|[][ |,])--?[A-Za-z][A-Za-z0-9-]*=?' | sed 's/^[][ |,]*//'
  else
    grep -E '^(Usage:)? +tarquenel [[-]' <<<"$help" | grep -oE -- '(^|[][ |,])--?[A-Za-z][A-Za-z0-9-]*=?' |
      sed 's/^[][ |,]*//'
  fi | sort -u
}
complete -F _tarquenel tarquenel
