#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quillon needs.
# Idempotent: installs nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  libpcre2-dev
  libfmt-dev
  libutf8proc-dev
  libtsl-ordered-map-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libcli11-dev
  nlohmann-json3-dev
  libsimpleini-dev
  libicu-dev
  # The workbench: Qt 6 Widgets, QScintilla, and a virtual display for
  # screenshots.
  qt6-base-dev
  qt6-qpa-plugins
  libqscintilla2-qt6-dev
  fonts-dejavu-core
  xvfb
  xauth
)

# --fuzz: also what the fuzz target needs (clang and its sanitizer runtimes).
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "quillon: missing packages: ${missing[*]}" >&2
  echo "quillon: run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "quillon: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
