#!/usr/bin/env bash
# The layering check: every include in src/ must run down to a floor the
# table allows (or stay in its own folder). Run from anywhere; `make test`
# runs it. Prints each include that runs up or sideways and fails.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}/src"

# folder: the folders its files may include, besides their own.
declare -A MAY=(
  [numbers]=""
  [pc]="numbers"
  [display/headless]="pc"
  [display/terminal]="pc numbers"
  [display/window]="pc"
  [pictures]="pc numbers"
  [data]="pc numbers"
  [data_screens]="data pc numbers"
  [fitting]="data numbers"
  [graph]="fitting data pc numbers"
  [shell]="graph fitting data_screens data pictures pc numbers"
  [.]="shell display/headless display/terminal display/window pictures pc numbers"
)
# The outside libraries, each to the folders that may use it.
declare -A LIBRARY=(
  [SDL]="display/window"
  [png]="pictures"
  [zlib]="display/terminal pictures"
)

floor_of() {   # a path under src/ or an include -> its folder
  case $1 in
    display/*/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

allowed() { [[ " $2 " == *" $1 "* ]]; }

status=0
while IFS= read -r file; do
  from=$(floor_of "$file")
  if [[ -z ${MAY[$from]+set} ]]; then
    echo "$file: folder $from is not in the table"; status=1; continue
  fi
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      to=$(floor_of "${BASH_REMATCH[1]}")
      [[ $to == "$from" ]] || allowed "$to" "${MAY[$from]}" ||
        { echo "$file: includes ${BASH_REMATCH[1]} ($from may not include $to)"; status=1; }
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(SDL|png|zlib)[^\>]*\> ]]; then
      library=${BASH_REMATCH[1]}
      allowed "$from" "${LIBRARY[$library]}" ||
        { echo "$file: includes <${BASH_REMATCH[0]#*<} ($library belongs to ${LIBRARY[$library]})"; status=1; }
    fi
  done < "$file"
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
exit $status
