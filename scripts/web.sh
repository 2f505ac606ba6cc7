#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (and the headless runner for node into
# build-web/runner/); with --serve, then serves the site on 127.0.0.1.
#
# Debian's emscripten works offline once its cache is a writable copy and no emscripten port is asked
# for, so the libraries the game links are built here from Debian's own source packages. Those builds
# are kept in a cache folder keyed by emscripten's and each package's version, so a second run reuses
# them: SHIFTSTACK_WEB_CACHE (default ~/.cache/shiftstack-web).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

serve=0
# --libraries builds (or finds in the cache) the libraries only, so CI can build them beside other work.
libraries_only=0
port="${SHIFTSTACK_WEB_PORT:-8000}"
for arg in "$@"; do
  case "$arg" in
    --serve) serve=1 ;;
    --libraries) libraries_only=1 ;;
    *) echo "usage: bash scripts/web.sh [--serve | --libraries]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh web
for tool in emcc emcmake emconfigure emmake node npm python3 apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing after installing the packages" >&2; exit 1; }
done

jobs="${SHIFTSTACK_JOBS:-$(nproc)}"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
cache="${SHIFTSTACK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/shiftstack-web}/emscripten-$emscripten_version"
mkdir -p "$cache"

# The toolchain: a writable copy of the packaged cache (an empty EM_FROZEN_CACHE lets emscripten add a
# library variant it lacks), and node's modules where Debian puts them.
export EM_CACHE="$cache/emcache"
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs
if [[ ! -f "$EM_CACHE/.copied" ]]; then
  echo "web: copying emscripten's cache to $EM_CACHE"
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
  touch "$EM_CACHE/.copied"
fi

# A private apt configuration with deb-src lines for the archives the system's sources already name;
# it needs no root and leaves the system's lists alone.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial"
for sources in /etc/apt/sources.list.d/*.sources; do
  # A system set up with the one-line format only (debootstrap's sources.list) has no such file.
  [[ -e "$sources" ]] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
done
if compgen -G '/etc/apt/sources.list.d/*.list' >/dev/null || [[ -s /etc/apt/sources.list ]]; then
  grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/^deb /deb-src /' \
    >"$apt_dir/sources.list.d/sources.list" || true
fi
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d" -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives" -o "APT::Sandbox::User=root"
)
apt_updated=0
source_version() {
  if [[ $apt_updated -eq 0 ]]; then
    apt-get "${apt_options[@]}" -qq update
    apt_updated=1
  fi
  apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n 1
}

prefixes=()
prefix_path() { local IFS=';'; echo "${prefixes[*]}"; }

# build_package SOURCE KIND [OPTION...]: fetches, unpacks and builds one source package (KIND cmake or
# configure) into its own prefix in the cache, unless a build of the same versions is already there.
# Each prefix is keyed by the package's version, those of the prefixes it was built against and the
# options.
build_package() {
  local package="$1" kind="$2"
  shift 2
  local version
  version="$(source_version "$package")"
  if [[ -z "$version" ]]; then
    echo "web: no source package $package in the archives apt names" >&2
    return 1
  fi
  local key="${package}_${version}"
  for prefix in "${prefixes[@]}"; do key+="+$(basename "$prefix")"; done
  # The options too: a build with other options is another build.
  key+=" $*"
  local prefix="$cache/deps/$(echo "$key" | md5sum | cut -c1-12)-${package}_${version}"
  prefixes+=("$prefix")
  if [[ -f "$prefix/.built" ]]; then
    return 0
  fi
  echo "web: building $package $version"
  local work="$cache/work/$package"
  rm -rf "$work" "$prefix"
  mkdir -p "$work"
  (cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "$package=$version" >/dev/null 2>&1 &&
    dpkg-source --no-check -x ./*.dsc source >/dev/null)
  local log="$work/build.log"
  if ! {
    if [[ "$kind" == cmake ]]; then
      emcmake cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$(prefix_path)" -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$work/build" -j"$jobs" && cmake --install "$work/build"
    else
      mkdir -p "$work/build" && (cd "$work/build" &&
        emconfigure "$work/source/configure" --host=wasm32 --prefix="$prefix" --disable-shared --enable-static "$@" &&
        emmake make -j"$jobs" && make install)
    fi
  } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "web: building $package failed; the whole log is $log" >&2
    return 1
  fi
  touch "$prefix/.built"
  rm -rf "$work"
}

# SDL's own character conversion, not the C library's iconv: the game converts nothing but UTF-8, and
# the C library's brings tables of every legacy character set, a seventh of the page's module gzipped.
build_package libsdl2 cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DHAVE_BUILTIN_ICONV=0 -DHAVE_LIBICONV=0
sdl_prefixes=("${prefixes[@]}")
build_package libsdl2-image cmake -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF
image_prefix="${prefixes[-1]}"
prefixes=("${sdl_prefixes[@]}")
# FreeType with the font modules the game needs only (cmake/web/freetype_modules.h), named by a copy
# whose name carries its content, so that a change of the list is a build of its own.
freetype_modules="$cache/freetype_modules-$(md5sum <cmake/web/freetype_modules.h | cut -c1-12).h"
[[ -f "$freetype_modules" ]] || cp cmake/web/freetype_modules.h "$freetype_modules"
build_package freetype cmake -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON "-DCMAKE_C_FLAGS=-DFT_CONFIG_MODULES_H=\\\"$freetype_modules\\\""
build_package libsdl2-ttf cmake -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
ttf_prefixes=("${prefixes[@]:1}")
sdl_family=("${sdl_prefixes[@]}" "$image_prefix" "${ttf_prefixes[@]}")
prefixes=()
build_package box2d cmake -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
box2d_prefix="${prefixes[-1]}"
# MD5 comes from libmd, as on the desktop.
prefixes=()
build_package libmd configure
md_prefix="${prefixes[-1]}"

# nlohmann-json is headers only: the desktop's own copy serves, seen through a prefix of its own.
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)"
json_prefix="$cache/deps/nlohmann-json3-dev_$json_version"
if [[ ! -f "$json_prefix/.built" ]]; then
  rm -rf "$json_prefix"
  mkdir -p "$json_prefix/include" "$json_prefix/share/cmake"
  cp -a /usr/include/nlohmann "$json_prefix/include/"
  cp -a /usr/share/cmake/nlohmann_json "$json_prefix/share/cmake/"
  touch "$json_prefix/.built"
fi

if [[ $libraries_only -eq 1 ]]; then
  exit 0
fi

prefixes=("${sdl_family[@]}" "$box2d_prefix" "$md_prefix" "$json_prefix")
# CMake keeps the libraries it found; a library built anew (another version, other options) is in another
# prefix, so the build configures from scratch when the prefixes change.
if [[ "$(cat build-web/cmake/prefixes 2>/dev/null)" != "$(prefix_path)" ]]; then
  rm -f build-web/cmake/CMakeCache.txt
fi
emcmake cmake -S . -B build-web/cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$(prefix_path)" \
  -DSHIFTSTACK_WEB_OUTPUT="$root/build-web" >/dev/null
prefix_path >build-web/cmake/prefixes
cmake --build build-web/cmake -j"$jobs"

# playwright-core drives Debian's chromium in the tests (label web); it never downloads a browser. The
# page is built without it: where npm cannot reach its registry the page still builds and serves, the
# browser tests skip saying why (and fail in CI), and this says so once.
playwright_version=1.66.1
if [[ ! -f build-web/node/node_modules/playwright-core/package.json ]] ||
  ! grep -q "\"version\": \"$playwright_version\"" build-web/node/node_modules/playwright-core/package.json; then
  if ! npm_log="$(PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error \
    --prefix build-web/node "playwright-core@$playwright_version" 2>&1)"; then
    echo "web: the page is built, but npm could not install playwright-core for the browser tests:" >&2
    grep -m 3 'npm ERR!' <<<"$npm_log" | sed 's/^/  /' >&2
  fi
fi

if [[ $serve -eq 1 ]]; then
  echo "web: open http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 scripts/serve-web.py --port "$port" build-web/site
fi
