# Shared by ./run and ./test: installs what the build needs and builds.
# shellcheck shell=bash

TERVIAN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TERVIAN_BUILD=${TERVIAN_BUILD:-$TERVIAN_ROOT/build}

# Debian packages the suite builds and runs with.
TERVIAN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libsqlite3-dev libsodium-dev libcurl4-openssl-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  postgresql poppler-utils cups-client
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

build_suite() {
  local type=${1:-RelWithDebInfo}
  cmake -S "$TERVIAN_ROOT" -B "$TERVIAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$TERVIAN_BUILD" -j "$(nproc)"
}
