#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# all are there. Uses sudo when not run as root. Never asks questions.
set -euo pipefail
packages=(
  cmake ninja-build pkg-config g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsdl2-dev zlib1g-dev libpng-dev
  hershey-fonts-data console-setup-linux
  tmux xvfb xauth imagemagick xdotool xterm
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q </dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
