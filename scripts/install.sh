#!/usr/bin/env bash
# make install / make uninstall: installs the build under PREFIX (DESTDIR, if
# set, in front of it) and removes it again: the files the install wrote and
# the folders it had to make, never a folder that was there before.
#   scripts/install.sh install|uninstall BUILD_DIR PREFIX [STATE_DIR]
# STATE_DIR (BUILD_DIR by default) keeps the lists of what was installed.
set -euo pipefail
action=$1 build=$2 prefix=$3 state=${4:-$2}
destdir=${DESTDIR:-}
root="$destdir$prefix"
files="$state/installed_files.txt"
folders="$state/installed_folders.txt"

case "$action" in
  install)
    # The folders under the nearest one that is there already.
    base=$root
    while [ ! -d "$base" ]; do base=$(dirname "$base"); done
    before=$(find "$base" -type d 2>/dev/null | sort || true)
    # cmake leaves its list of files in the build folder; ours is kept apart.
    cmake --install "$build" --prefix "$prefix"
    mv "$build/install_manifest.txt" "$files"
    after=$(find "$base" -type d 2>/dev/null | sort || true)
    # A folder made by this install, or by an earlier one not yet undone;
    # kept without DESTDIR, as cmake keeps the files.
    { comm -13 <(echo "$before") <(echo "$after") | grep "^$destdir/" | cut -c$((${#destdir} + 1))-
      cat "$folders" 2>/dev/null || true; } |
      grep -v '^$' | sort -u >"$folders.new" || true
    mv "$folders.new" "$folders"
    ;;
  uninstall)
    [ -f "$files" ] || { echo "Nothing to uninstall: $files is missing (run make install first)" >&2; exit 1; }
    while IFS= read -r file || [ -n "$file" ]; do
      [ -n "$file" ] && rm -f -- "$destdir$file"
    done <"$files"
    # Deepest first, and only those left empty.
    if [ -f "$folders" ]; then
      sort -r "$folders" | while IFS= read -r folder; do
        rmdir -- "$destdir$folder" 2>/dev/null || true
      done
    fi
    rm -f "$files" "$folders"
    ;;
  *)
    echo "usage: scripts/install.sh install|uninstall BUILD_DIR PREFIX [STATE_DIR]" >&2
    exit 2
    ;;
esac
