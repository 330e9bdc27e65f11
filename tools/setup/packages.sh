#!/usr/bin/env bash
# Installs the Debian packages the project needs when any is missing; quiet when all are
# there. Sourced by ./run and ./test.
# Grouped by what needs them: build, libraries, tests, the API check, installing.
tavorin_packages=(
  build-essential make cmake pkg-config clang-format
  libsdl2-dev libx11-dev libxext-dev libxrender-dev libpixman-1-dev libfreetype-dev libpng-dev
  zlib1g-dev fonts-dejavu-core fonttools
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps python3 units
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64
  help2man desktop-file-utils appstream lintian dpkg-dev
  libxtst-dev libxdamage-dev strace
  libatk1.0-dev libatk-bridge2.0-dev at-spi2-core dbus-daemon dbus-bin dbus-x11 python3-pyatspi
  emscripten node-acorn nodejs chromium firefox-esr webkit2gtk-driver xclip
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

# Installs the npm packages of the browser tests (pinned in their package-lock.json) when they
# are missing or other pins; quiet when present. A machine without npm skips those tests.
tavorin_install_node_packages() {
  local dir
  # npm comes with some builds of nodejs; Debian's own is a package of its own.
  if ! command -v npm >/dev/null; then
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm \
      >/dev/null 2>&1 || return 0
  fi
  # The lock file copied into node_modules says which pins are installed there.
  for dir in tests/web/browser tests/web/access; do
    cmp -s "$dir/package-lock.json" "$dir/node_modules/.tavorin-installed-lock" && continue
    (cd "$dir" && npm ci --no-audit --no-fund --silent >/dev/null &&
      cp package-lock.json node_modules/.tavorin-installed-lock) ||
      echo "npm ci failed in $dir: its browser tests will be skipped"
  done
}
