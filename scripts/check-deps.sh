#!/usr/bin/env bash
# Fails, naming the package, when the build or a script uses something that scripts/install-deps.sh does
# not install, so that a package a machine happens to have cannot hide a missing install step.
#
#   bash scripts/check-deps.sh [--build-only] [SOURCE_DIR]
#
# What the build uses is read off a CMake configure of SOURCE_DIR (default: this checkout) in a scratch
# folder: every file and config folder its find_package, find_library, find_program and pkg-config
# checks found (CMakeCache.txt), and the .pc file of every pkg-config module. What the scripts and tests
# call is read off their own `command -v NAME` checks (and `for tool in A B; do command -v` loops).
# Each file is mapped to its Debian package with dpkg -S; the package must be in the install lists, or
# be what a listed package depends on directly (a transitional or meta package such as imagemagick
# names the real one), or be part of every Debian system (priority required). --build-only leaves the
# programs out (a machine with the build's packages only, as the test command installs them).
set -euo pipefail

build_only=0
if [[ "${1:-}" == "--build-only" ]]; then
  build_only=1
  shift
fi
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "${1:-$here/..}" && pwd)"
command -v dpkg-query >/dev/null || { echo "check-deps: dpkg-query is missing (not a Debian system)"; exit 2; }

mapfile -t listed < <(bash "$source_dir/scripts/install-deps.sh" --list desktop-tests web fuzz lint)
# What a listed package depends on directly, and what every Debian system has.
accepted="$(
  printf '%s\n' "${listed[@]}"
  dpkg-query -W -f='${Pre-Depends}, ${Depends}\n' "${listed[@]}" 2>/dev/null | tr ',|' '\n\n' |
    sed -e 's/(.*)//' -e 's/:any//' -e 's/[[:space:]]//g'
  dpkg-query -W -f='${db:Status-Abbrev} ${Priority} ${Package}\n' | awk '$1 == "ii" && $2 == "required" { print $3 }'
)"
accepted="$(sort -u <<<"$accepted" | sed '/^$/d')"

status=0
fail() {
  echo "check-deps: $1"
  status=1
}

# owner PATH: the package that ships PATH (as named, else the file a link resolves to).
owner() {
  local found
  found="$(dpkg -S "$1" 2>/dev/null | head -n 1 | cut -d: -f1)" || true
  if [[ -z "$found" ]]; then
    found="$(dpkg -S "$(readlink -f "$1")" 2>/dev/null | head -n 1 | cut -d: -f1)" || true
  fi
  echo "$found"
}

# check WHAT PATH: WHAT (for the message) is provided by PATH, whose package must be accepted.
check() {
  local what="$1" path="$2" package
  package="$(owner "$path")"
  if [[ -z "$package" ]]; then
    fail "$what: $path belongs to no Debian package (installed by hand?); add the package that provides it to scripts/install-deps.sh"
  elif ! grep -qxF "$package" <<<"$accepted"; then
    fail "$what: $path comes from the package $package, which scripts/install-deps.sh does not install"
  fi
}

# The build: configure in a scratch folder and read what CMake found.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if ! cmake -S "$source_dir" -B "$scratch" -G Ninja >"$scratch/configure.log" 2>&1; then
  grep -E "not found|Could not find|Error" "$scratch/configure.log" | head -n 10 | sed 's/^/  /'
  fail "the build does not configure: a dependency it declares is not installed (see above)"
  exit 1
fi
cache="$scratch/CMakeCache.txt"
# Extras that a find module looks for on its own and the build never uses.
optional='^(LIBXML2_XMLLINT_EXECUTABLE)$'
checked=0
while IFS='=' read -r key value; do
  name="${key%%:*}"
  type="${key#*:}"
  [[ "$name" == CMAKE_* || "$name" =~ $optional ]] && continue
  [[ "$value" == /* && -e "$value" ]] || continue
  [[ "$value" == "$source_dir"/* || "$value" == "$scratch"/* ]] && continue
  if [[ "$type" == PATH ]]; then
    # A package's config folder names its package through its config file; a shared folder such as
    # /usr/include names nothing, and the library found beside it is checked instead.
    config="$(find "$value" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) | head -n 1)"
    [[ -n "$config" ]] || continue
    value="$config"
  fi
  check "$name (CMake)" "$value"
  checked=$((checked + 1))
done < <(grep -E '^[A-Za-z_][A-Za-z0-9_]*:(FILEPATH|PATH)=' "$cache")
# Every module of every pkg_check_modules call, by its .pc file.
while IFS= read -r module; do
  pc="$(pkg-config --path "$module" 2>/dev/null || true)"
  if [[ -z "$pc" ]]; then
    fail "pkg-config module $module: no .pc file found"
    continue
  fi
  check "pkg-config module $module" "$pc"
  checked=$((checked + 1))
done < <(sed -n 's/^__pkg_config_arguments_[^:]*:INTERNAL=//p' "$cache" | tr ';' '\n' |
  grep -vE '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$' | sed 's/[<>=].*//' | sort -u)

# The programs that scripts and tests call, as their own checks name them.
if [[ $build_only -eq 0 ]]; then
  while IFS=' ' read -r file program; do
    path=""
    for folder in /usr/bin /bin /usr/sbin /sbin; do
      if [[ -x "$folder/$program" ]]; then
        path="$folder/$program"
        break
      fi
    done
    if [[ -z "$path" ]]; then
      fail "program $program (called by $file): not installed by any package; add the package that provides it to scripts/install-deps.sh"
      continue
    fi
    check "program $program (called by $file)" "$path"
    checked=$((checked + 1))
  done < <(
    cd "$source_dir"
    calls='command -v [A-Za-z0-9_.+-]+|for tool in [^;]*; do'
    # Code lines only; install-deps.sh runs before any package is there (its sudo is optional).
    grep -rnE --include='*.sh' --include='*.mjs' --include='run' "$calls" scripts tests bench .ci 2>/dev/null |
      grep -vE '^[^:]+:[0-9]+:[[:space:]]*(#|//)' | grep -v '^scripts/install-deps.sh:' |
      while IFS=: read -r file _ line; do
        grep -oE "$calls" <<<"$line" | while IFS= read -r match; do
          words="${match#command -v }"
          words="${words#for tool in }"
          words="${words%; do}"
          for word in $words; do
            [[ "$word" == *'$'* || "$word" == '"'* ]] && continue
            echo "$file $word"
          done
        done
      done | sort -u -k2,2
  )
fi

if [[ $status -eq 0 ]]; then
  echo "check-deps: the $checked files the build and the scripts use all come from the packages scripts/install-deps.sh installs"
fi
exit $status
