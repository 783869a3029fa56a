#!/usr/bin/env bash
# Installs every Debian package the project needs, and nothing when all are present.
# Usage: tools/install-deps.sh [--fuzz]     (--fuzz: also clang and libFuzzer, for tools/fuzz.sh)
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache pkg-config clang-format
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  libbullet-dev librecast-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei fonts-font-awesome
  nlohmann-json3-dev libstb-dev libtinygltf-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
)

# Only the fuzz preset builds with clang; the tests and the game do not need it.
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm-14)
[ "${1:-}" = "--fuzz" ] && PACKAGES+=("${FUZZ_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

install_packages() {
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    SUDO="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The glTF validator that checks assets/models (an npm package, pinned by its lock file). Without
# npm, or when the registry cannot be reached, the models test is skipped rather than failed.
install_gltf_validator() {
  local dir
  dir="$(cd "$(dirname "$0")" && pwd)/gltf-validator"
  [ -d "$dir/node_modules/gltf-validator" ] && return 0
  command -v npm >/dev/null 2>&1 || return 0
  echo "Installing the glTF validator into $dir"
  npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error ||
    echo "warning: the glTF validator could not be installed; the models test will be skipped" >&2
}

install_packages
install_gltf_validator
