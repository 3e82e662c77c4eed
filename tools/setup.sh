#!/usr/bin/env bash
# Installs the Debian packages Brindle needs to build and test, when missing.
# Sourced by test.sh and run.sh; uses sudo when not run as root.
brindle_packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libjemalloc-dev
    qt6-base-dev xvfb xauth x11-apps x11-utils imagemagick poppler-utils xdg-utils
    fonts-dejavu-core
)

brindle_install_missing() {
    local missing=()
    local pkg
    for pkg in "${brindle_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
