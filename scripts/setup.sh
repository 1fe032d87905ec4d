#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the program and its tests need and the
# machine lacks; the tests also validate the menu entry and the metadata, read the database with
# sqlite3 and build the Debian package and check it with lintian; the checks of the code run
# clang-tidy and clang-format. Safe to run again: it installs nothing when everything
# is there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n qt6-qpa-plugins
    libsqlite3-dev
    fonts-liberation fonts-wine fonts-dejavu-core fonts-dejavu-extra
    poppler-utils
    desktop-file-utils appstream sqlite3 dpkg-dev file lintian
    clang-tidy-14 clang-format-14 python3
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
