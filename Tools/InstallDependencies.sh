#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with. Idempotent: installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format lld
  libgc-dev
  uuid-dev
  libsdl2-dev libegl-dev libgles-dev libgl1-mesa-dri
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  libglu1-mesa-dev
  xvfb xauth libx11-dev
  rapidjson-dev
  libssl-dev
  libcurl4-openssl-dev
  libfontconfig-dev libfreetype-dev fonts-dejavu-core
  libcairo2-dev
  python3 python3-fonttools
  lzma-dev liblzma-dev nettle-dev
  libavformat-dev libavcodec-dev libswscale-dev
  libvorbis-dev libogg-dev
  libbullet-dev
  libbox2d-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A machine that has just started may be installing or upgrading packages of its own: wait for its lock (up to ten
# minutes) rather than fail at once.
apt_options=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" update -qq || true
"${sudo_cmd[@]}" apt-get "${apt_options[@]}" install -y -qq --no-install-recommends "${missing[@]}"
