#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are
# there. Uses sudo when not run as root. Never asks questions.
#   scripts/setup.sh                  what building and running the program need
#   scripts/setup.sh --tests          also what the tests, benchmarks and fuzzers need
#   scripts/setup.sh --check [--tests] install nothing: name what is missing, exit 1
set -euo pipefail

# One package a line, so that lists added to from several sides merge cleanly.
program_packages=(
  cmake
  ninja-build
  pkg-config
  g++
  make
  libsdl2-dev
  zlib1g-dev
  libpng-dev
  hershey-fonts-data
  console-setup-linux
)
test_packages=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  tmux
  xvfb
  xauth
  imagemagick
  xdotool
  xterm
  dpkg-dev
  groff-base
  zsh
)

tests=0 check=0
for arg in "$@"; do
  case "$arg" in
    --tests) tests=1 ;;
    --check) check=1 ;;
    *) echo "usage: scripts/setup.sh [--tests] [--check]" >&2; exit 2 ;;
  esac
done
packages=("${program_packages[@]}")
[ "$tests" -eq 1 ] && packages+=("${test_packages[@]}")
command_line="make setup (scripts/setup.sh)"
[ "$tests" -eq 1 ] && command_line="make setup-tests (scripts/setup.sh --tests)"

missing=()
if command -v dpkg-query >/dev/null; then
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
              awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
  for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
  done
elif [ "$check" -eq 1 ]; then
  exit 0   # not Debian: nothing to tell from here, the build names what it lacks
else
  missing=("${packages[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$check" -eq 1 ]; then
  echo "Missing packages: ${missing[*]}; install them with: $command_line" >&2
  exit 1
fi
if ! command -v apt-get >/dev/null; then
  echo "This needs the Debian packages ${missing[*]} (or their equivalents); there is no apt-get here, so install them with this system's package manager." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q </dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
