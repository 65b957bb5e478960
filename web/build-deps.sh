#!/usr/bin/env bash
# Builds the libraries the page links (SDL2, SDL2_ttf, FreeType, zlib, SQLite) for WebAssembly
# from Debian's own source packages, once, into a prefix in the user's cache folder keyed by the
# versions. Prints the prefix on its last line. A later run (or a fresh clone on the same machine)
# finds the prefix and returns at once.
#
#   web/build-deps.sh            build when missing, print the prefix
#   JOBS=N web/build-deps.sh     parallel jobs (default 6)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-6}"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/quillenmoor"

# Source package versions; the recipe number goes up when the way they are built changes.
recipe=1
sdl_ver="2.26.5+dfsg-1"
ttf_ver="2.20.1+dfsg-2"
ft_ver="2.12.1+dfsg-5+deb12u4"
z_ver="1:1.2.13.dfsg-1+deb12u1"
sqlite_ver="3.40.1-2+deb12u2"
em_ver="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null | tr -d '"' || echo none)"

key="wasm-r${recipe}-em${em_ver}-sdl${sdl_ver%%+*}-ttf${ttf_ver%%+*}-ft${ft_ver%%+*}-z1.2.13-sqlite${sqlite_ver%%-*}"
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

command -v emcc >/dev/null || { echo "build-deps: emcc not found (Debian package emscripten)" >&2; exit 1; }
command -v dpkg-source >/dev/null || { echo "build-deps: dpkg-source not found (Debian package dpkg-dev)" >&2; exit 1; }
command -v tclsh >/dev/null || { echo "build-deps: tclsh not found (Debian package tcl)" >&2; exit 1; }

# Under the installed node, emscripten's JavaScript tools find their modules in Debian's folder.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

work="$cache_root/.work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/src" "$prefix/include" "$prefix/lib"
log="$work/build.log"
echo "build-deps: building the WebAssembly libraries into $prefix (a few minutes; log in $log)" >&2

# A private source list made from the machine's own Debian sources, so its apt set-up stays as it is.
srclist="$work/apt/sources.list"
: >"$srclist"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$f" >>"$srclist"
done
srcparts="$work/apt/sources.list.d"
mkdir -p "$srcparts"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  grep -qi debian "$f" || continue
  sed 's/^Types:.*/Types: deb-src/' "$f" >"$srcparts/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$srclist" -o "Dir::Etc::SourceParts=$srcparts"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=root")
mkdir -p "$work/apt/cache/archives/partial"
apt-get "${apt_opts[@]}" -qq update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source \
  "libsdl2=$sdl_ver" "libsdl2-ttf=$ttf_ver" "freetype=$ft_ver" "zlib=$z_ver" "sqlite3=$sqlite_ver" >>"$log" 2>&1)

srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -n1; }
cmake_wasm() {
  local src="$1" build="$2"
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$log" 2>&1
  cmake --install "$build" >>"$log" 2>&1
}

# zlib: its CMake wants a win32/ folder that Debian's tarball drops, so its C files are compiled directly.
z="$(srcdir 'zlib-*')"
(
  cd "$z"
  mkdir -p "$work/zlib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$c.c" -o "$work/zlib/$c.o" &
  done
  wait
  emar rcs "$prefix/lib/libz.a" "$work"/zlib/*.o
  cp zlib.h zconf.h "$prefix/include/"
) >>"$log" 2>&1

# SQLite: the amalgamation made from its source tree by the host's tools, then compiled for the page.
s="$(srcdir 'sqlite3-*')"
(
  mkdir -p "$work/sqlite" && cd "$work/sqlite"
  "$s/configure" --disable-tcl >/dev/null
  make -j "$jobs" sqlite3.c
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_JSON1 -c sqlite3.c -o sqlite3.o
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
) >>"$log" 2>&1

# FreeType, against the zlib above (its own copy would clash with it at link time).
cmake_wasm "$(srcdir 'freetype-*')" "$work/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

# SDL2, static, without threads: the page runs everything on the browser's main loop.
cmake_wasm "$(srcdir 'libsdl2-2*')" "$work/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

cmake_wasm "$(srcdir 'libsdl2-ttf-*')" "$work/sdl2_ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
