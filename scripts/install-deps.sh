#!/usr/bin/env bash
# Installs the Debian packages that building and testing Shiftstack need. When every package is already
# installed it does nothing, so it needs no root and is quick to repeat.
#
#   bash scripts/install-deps.sh [GROUP|PACKAGE...]     installs the build's packages and those named
#   bash scripts/install-deps.sh --list [GROUP...]      prints them, one a line, and installs nothing
#
# The build's packages always come; a group adds the packages of one job: desktop-tests (the window's
# end-to-end tests in a virtual display), web (the browser build and its tests), fuzz (libFuzzer with
# clang), lint (clang-tidy and clang-format, for CI's checks). Any other word is a package of its own.
# .ci/run checks these lists against what the build and the scripts use (scripts/check-deps.sh), so a
# package a machine happens to have cannot hide.
set -euo pipefail

build=(
  build-essential make cmake ninja-build pkgconf
  libsqlite3-dev libmd-dev nlohmann-json3-dev libbox2d-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libxml2-dev
)
desktop_tests=(xvfb xdotool imagemagick python3)
# The tests run under node; npm installs playwright-core, which drives Debian's chromium.
web=(emscripten nodejs npm dpkg-dev chromium python3 fonttools)
fuzz=(clang libclang-rt-14-dev)
# The style and static checks CI runs (scripts/tidy.sh, the format check).
lint=(clang-tidy clang-format)

list=0
if [[ "${1:-}" == "--list" ]]; then
  list=1
  shift
fi
packages=("${build[@]}")
for word in "$@"; do
  case "$word" in
    desktop-tests) packages+=("${desktop_tests[@]}") ;;
    web) packages+=("${web[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    lint) packages+=("${lint[@]}") ;;
    *) packages+=("$word") ;;
  esac
done
if [[ $list -eq 1 ]]; then
  printf '%s\n' "${packages[@]}" | sort -u
  exit 0
fi

# A package counts as there when it is installed, or when an installed package provides it (as apt
# counts it for a dependency): a Node.js that ships its own npm provides npm, and conflicts with it.
provided="$(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null | sed -n 's/^ii *//p' |
  tr ',' '\n' | sed -e 's/(.*)//' -e 's/:any//' -e 's/[[:space:]]//g' | sort -u)"
missing=()
for package in "${packages[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  if [[ "$status" != "install ok installed" ]] && ! grep -qxF "$package" <<<"$provided"; then
    missing+=("$package")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

as_root=()
if [[ $EUID -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: root is needed to install: ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
