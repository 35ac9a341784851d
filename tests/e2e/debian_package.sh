#!/usr/bin/env bash
# make deb's package, built into a scratch folder: its version is the
# program's, its dependencies were computed from the program and the module,
# it holds the installed tree under /usr, and that tree runs where unpacked.
set -euo pipefail
bin=$(realpath "$1")
build=$(dirname "$bin")
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (dpkg-dev); the Debian package is not built"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work") >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work/package" -name 'tarquenel_*.deb')
[ -f "$deb" ] || fail "no package in $(ls -R "$work")"
version=$("$bin" --version | awk '{ print $2 }')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), program $version"
[[ $version =~ ^3\.15(\+git[0-9]{8}\.[0-9a-f]{7,})?$ ]] || fail "version '$version' is not 3.15+gitYYYYMMDD.COMMIT"
[ "$(basename "$deb")" = "tarquenel_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng zlib1g libc6; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for file in ./usr/bin/tarquenel ./usr/share/man/man1/tarquenel.1.gz ./usr/share/bash-completion/completions/tarquenel \
            ./usr/share/zsh/vendor-completions/_tarquenel ./usr/share/doc/tarquenel/LICENSE \
            ./usr/share/doc/tarquenel/HERSHEY-FONTS.txt; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
grep -qE '^\./usr/lib/([^/]+/)?tarquenel/tarquenel-window\.so$' <<<"$contents" || fail "the package lacks the window module"
grep -qv '^\./usr/' <<<"$(grep -v '^\./$' <<<"$contents")" && fail "the package holds files outside /usr"

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/bin/tarquenel" --version)" = "tarquenel $version" ] || fail "the unpacked program's --version"
echo "debian package: ok"
