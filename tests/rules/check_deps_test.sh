#!/usr/bin/env bash
# The dependency guard (scripts/check-deps.sh) passes on the tree as it is and fails, naming the package,
# on a copy whose build declares one more library that the install lists lack: zlib, which the listed
# packages only pull in as a dependency of a dependency, so it is there on every machine that ran
# install-deps.sh and a build relying on it would pass there and fail on a machine without it.
# Skips (77) off Debian.
set -uo pipefail
root="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
command -v dpkg-query >/dev/null || { echo "check_deps_test: not a Debian system: skipped"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

if ! bash "$root/scripts/check-deps.sh" --build-only "$root" >"$work/clean.log" 2>&1; then
  echo "FAILED: the guard refuses the tree as it is:"
  cat "$work/clean.log"
  status=1
fi

tar -C "$root" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$work" --one-top-level=tree -xf -
echo 'pkg_check_modules(PLANTED REQUIRED IMPORTED_TARGET zlib)' >>"$work/tree/CMakeLists.txt"
if bash "$work/tree/scripts/check-deps.sh" --build-only "$work/tree" >"$work/planted.log" 2>&1; then
  echo "FAILED: the guard passes a build that uses zlib, which the install lists lack"
  status=1
elif ! grep -q "pkg-config module zlib: .* zlib1g-dev, which scripts/install-deps.sh does not install" "$work/planted.log"; then
  echo "FAILED: the guard fails on the planted zlib without naming its package:"
  status=1
fi
cat "$work/planted.log"
[[ $status -eq 0 ]] && echo "check_deps_test: the guard passes the tree and names the planted zlib1g-dev"
exit $status
