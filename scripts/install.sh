#!/usr/bin/env bash
# make install / make uninstall: installs the build under PREFIX (DESTDIR, if
# set, in front of it) and removes it again: the files the install wrote and
# the folders it had to make, never a folder that was there before.
#   scripts/install.sh install|uninstall BUILD_DIR PREFIX
set -euo pipefail
action=$1 build=$2 prefix=$3
root="${DESTDIR:-}$prefix"
files="$build/install_manifest.txt"
folders="$build/install_folders.txt"

case "$action" in
  install)
    before=$(find "$root" -type d 2>/dev/null | sort || true)
    # cmake writes the manifest in the folder it runs in.
    (cd "$build" && cmake --install . --prefix "$prefix")
    after=$(find "$root" -type d | sort)
    # A folder made by this install, or by an earlier one not yet undone.
    { comm -13 <(echo "$before") <(echo "$after"); cat "$folders" 2>/dev/null || true; } |
      grep -v '^$' | sort -u >"$folders.new" || true
    mv "$folders.new" "$folders"
    ;;
  uninstall)
    [ -f "$files" ] || { echo "Nothing to uninstall: $files is missing (run make install first)" >&2; exit 1; }
    while IFS= read -r file; do
      [ -n "$file" ] && rm -f -- "$file"
    done <"$files"
    # Deepest first, and only those left empty.
    if [ -f "$folders" ]; then
      sort -r "$folders" | while IFS= read -r folder; do
        rmdir -- "$folder" 2>/dev/null || true
      done
    fi
    rm -f "$files" "$folders"
    ;;
  *)
    echo "usage: scripts/install.sh install|uninstall BUILD_DIR PREFIX" >&2
    exit 2
    ;;
esac
