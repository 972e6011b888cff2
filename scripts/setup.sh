#!/usr/bin/env bash
# Installs what building, testing and profiling need on Debian, then builds.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev valgrind
  fp-compiler fp-units-rtl fp-units-base fp-units-fcl fpc-source-3.2.2
  locales
  qt6-base-dev fonts-dejavu-core
  poppler-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi

# --lazarus: lazbuild for the tests of the Lazarus road (lcl-utils holds it,
# lcl-units the Lazarus directory it insists on); without the IDE itself.
if [ "${1:-}" = --lazarus ] && ! command -v lazbuild >/dev/null 2>&1; then
  echo "Installing lazbuild: lcl-utils-2.2 lcl-units-2.2"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends lcl-utils-2.2 lcl-units-2.2
fi

# A test runs a profiled program under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# Configure only: demo.sh builds the few targets the demo needs, test.sh the rest.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
