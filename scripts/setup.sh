#!/usr/bin/env bash
# Installs the build and test dependencies on a Debian 12 machine.
# Idempotent: prints nothing and installs nothing when everything is present; otherwise it names
# the packages it installs on stderr before the install, which may take minutes.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libboost-dev libboost-thread-dev libboost-date-time-dev libboost-system-dev libboost-iostreams-dev
  libpcre2-dev zlib1g-dev libxerces-c-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tzdata python3 libxml2-utils clang libclang-rt-14-dev binutils
  libhpdf-dev poppler-utils qpdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
