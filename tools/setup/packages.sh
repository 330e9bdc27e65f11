#!/usr/bin/env bash
# Installs the Debian packages the project needs when any is missing; quiet when all are
# there. Sourced by ./run and ./test.
# Grouped by what needs them: build, libraries, tests, the API check, installing.
tavorin_packages=(
  build-essential make cmake pkg-config
  libsdl2-dev libpixman-1-dev libfreetype-dev libpng-dev zlib1g-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps python3 units
  g++-mingw-w64-i686
  help2man desktop-file-utils appstream lintian dpkg-dev
  libxtst-dev libxdamage-dev strace
)

tavorin_install_packages() {
  local missing=()
  local p
  for p in "${tavorin_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
}
