#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with.
# Idempotent: when every package is already present it installs nothing.
# `install-deps.sh clang` adds clang, for `make test-clang`.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build make pkg-config
  # engine libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libcurl4-openssl-dev libssl-dev libsqlite3-dev nlohmann-json3-dev
  # the Unicode bidirectional algorithm
  libfribidi-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libharfbuzz-dev
  # a private X display for the window test and the window benchmark
  xvfb
  # fonts: Latin and Presentation Forms-B, Arabic script Forms-A and B
  fonts-dejavu-core fonts-noto-core
  # fonts: Chinese and Japanese
  fonts-wqy-microhei
  # content tools, only for regenerating the shipped pictures and sounds
  espeak-ng sox libsox-fmt-base librsvg2-bin python3
)

for extra in "$@"; do
  case "$extra" in
    clang) packages+=(clang) ;;
    *) echo "install-deps.sh: unknown extra '$extra' (known: clang)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo is missing; run this as root (or install sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
