#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, and the
# packages named as arguments (make bench adds its peer); quick and silent
# when everything is already there.
set -euo pipefail

packages=(
    cmake make g++ python3
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
    mingw-w64-i686-dev libz-mingw-w64-dev mingw-w64-tools
    wine wine32:i386 wine64
    googletest zlib1g-dev libtomlplusplus-dev libcli11-dev
    xvfb xauth openssl osslsigncode wixl fonts-dejavu-core
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
