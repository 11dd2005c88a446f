#!/usr/bin/env bash
# Builds every library the browser build links, from Debian's source packages, with
# Debian's Emscripten, into a prefix kept outside the build folders:
#   ${XDG_CACHE_HOME:-~/.cache}/cardmere/web-deps/<key>/prefix
# <key> is a hash of this script, the Emscripten version and the source versions, so a
# changed recipe or a new Debian upload builds afresh and `make clean` rebuilds nothing.
# Emscripten's own ports download at build time and are never used.
#
#   build-deps.sh            build what is missing (a stamp per library), print nothing else
#   build-deps.sh --prefix   print the prefix this script builds into (no build)
#
# Sources come through a private apt setup (its own deb-src list derived from the
# system's Debian entries, its own index and cache), so the system's apt is not changed.
set -euo pipefail

JOBS=${JOBS:-4}
EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's JavaScript tools need Debian's node modules, also under a node that is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/cardmere/web-deps
apt_dir=$cache_root/apt

# Debian source package names, in build order.
SOURCES=(zlib freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer pugixml nlohmann-json3 libzip openssl)

log() { echo "web-deps: $*" >&2; }

# --- private apt: deb-src twins of the system's Debian entries --------------------------
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

apt_setup() {
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local parts="$apt_dir/parts/debian-src.sources" tmp
    tmp=$(mktemp)
    # deb822 stanzas of Debian's own archives become deb-src stanzas.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -qiE '^URIs:.*debian' "$f" || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"; echo >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb\s' /etc/apt/sources.list | grep -i debian | sed -E 's/^deb\s/deb-src /' >"$apt_dir/sources.list" || true
    else
        : >"$apt_dir/sources.list"
    fi
    if [ ! -s "$tmp" ] && [ ! -s "$apt_dir/sources.list" ]; then
        . /etc/os-release
        echo "deb-src http://deb.debian.org/debian ${VERSION_CODENAME:-bookworm} main" >"$apt_dir/sources.list"
    fi
    if ! cmp -s "$tmp" "$parts"; then mv "$tmp" "$parts"; rm -f "$apt_dir/lists/updated"; else rm -f "$tmp"; fi
    if [ ! -f "$apt_dir/lists/updated" ]; then
        log "reading Debian's source index"
        apt-get "${apt_opts[@]}" -q update >&2
        touch "$apt_dir/lists/updated"
    fi
}

# Every version of a source package in the index, newest first (a mirror may lack the
# newest one's files: fetch falls back to the next).
src_versions() {
    apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u | sort -V -r
}

key_of() {
    {
        sha256sum "$here/build-deps.sh" | cut -d' ' -f1
        emcc --version | head -n1
        for s in "${SOURCES[@]}"; do echo "$s" $(src_versions "$s"); done
    } | sha256sum | cut -c1-16
}

apt_setup
# WEB_DEPS_KEY pins the folder while working on a recipe (each edit would start afresh).
key=${WEB_DEPS_KEY:-$(key_of)}
root=$cache_root/$key
prefix=$root/prefix
if [ "${1:-}" = "--prefix" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$prefix/lib" "$prefix/include" "$root/src" "$root/stamps"
src_dir=$root/src

# Unpacks a source package once (the newest version that can be fetched); prints its folder.
fetch() {
    local name=$1 dl=$cache_root/downloads ver dsc
    mkdir -p "$dl"
    for ver in $(src_versions "$name"); do
        local upstream=${ver#*:}; upstream=${upstream%-*}
        local dir=$src_dir/$name-$upstream
        if [ -d "$dir" ]; then echo "$dir"; return 0; fi
        # Downloads are shared by every key; each key unpacks and builds its own copy.
        dsc=$dl/${name}_${ver#*:}.dsc
        if [ ! -f "$dsc" ]; then
            log "fetching $name $ver"
            (cd "$dl" && apt-get "${apt_opts[@]}" -q source --download-only --only-source "$name=$ver" >&2) ||
                { log "$name $ver cannot be fetched; trying an older version"; continue; }
        fi
        dpkg-source --no-check -x "$dsc" "$dir" >&2 || exit 1
        echo "$ver" >"$dir/.debian-version"
        echo "$dir"
        return 0
    done
    log "no source of $name can be fetched"
    exit 1
}

# Emscripten's CMake toolchain asks emcc for its versions and em-config for its cache each
# time it is read, and every configure check reads it again: three Python starts per check,
# most of the time SDL2's and libzip's configure take. This toolchain hands it the answers
# (asked once here) and then reads it unchanged; the checks come out the same.
quick_toolchain() {
    local dir=$root/toolchain v clang em cache
    [ -f "$dir/emscripten.cmake" ] && return 0
    mkdir -p "$dir/bin"
    v=$(emcc -v 2>&1 >/dev/null)
    clang=$(sed -nE 's/.*clang version ([0-9.]+).*/\1/p' <<<"$v" | head -n1)
    em=$(sed -nE 's/^emcc \(.*\) ([0-9.]+).*/\1/p' <<<"$v" | head -n1)
    cache=$(em-config CACHE)
    if [ -z "$clang" ] || [ -z "$em" ] || [ ! -d "$cache" ]; then
        log "emcc's versions not understood; configure checks run at the usual pace"
        echo "include(\"$EMSCRIPTEN_TOOLCHAIN\")" >"$dir/emscripten.cmake"
        return 0
    fi
    printf '#!/bin/sh\n[ "$#" = 1 ] && [ "$1" = CACHE ] && { echo "%s"; exit 0; }\nexec "%s" "$@"\n' \
        "$cache" "$(command -v em-config)" >"$dir/bin/em-config"
    chmod +x "$dir/bin/em-config"
    cat >"$dir/emscripten.cmake" <<CMAKE
set(CMAKE_C_COMPILER_VERSION "$clang")
set(CMAKE_CXX_COMPILER_VERSION "$clang")
set(EMSCRIPTEN_VERSION "$em")
include("$EMSCRIPTEN_TOOLCHAIN")
CMAKE
}

# Common CMake settings: static, found in the prefix, no Emscripten port.
cmake_web() {
    local srcdir=$1; shift
    local bdir=$srcdir/build-web
    PATH=$root/toolchain/bin:$PATH emcmake cmake -S "$srcdir" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/toolchain/emscripten.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
        -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" "$@" >&2
    cmake --build "$bdir" -j "$JOBS" >&2
    cmake --install "$bdir" >&2
}

build_zlib() {
    local d; d=$(fetch zlib)
    # Its CMake wants a Windows resource file that Debian's source lacks; configure works.
    (cd "$d" && emconfigure ./configure --static --prefix="$prefix" >&2 && emmake make -j "$JOBS" libz.a >&2 &&
        emmake make install >&2)
}

build_freetype() {
    local d; d=$(fetch freetype)
    # Must use our zlib, or two copies clash at link time.
    cmake_web "$d" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_libsdl2() {
    local d; d=$(fetch libsdl2)
    cmake_web "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

# The SDL_* libraries' CMake installs no pkg-config file for a static build: write one.
write_pc() {
    local name=$1 version=$2 requires=$3
    cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for the browser build
Version: $version
Requires: sdl2 $requires
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
}

upstream_of() { local d; d=$(basename "$1"); d=${d#*-[a-z]*-}; echo "${d%%+*}"; }

build_libsdl2-image() {
    local d; d=$(fetch libsdl2-image)
    # PNG (and JPEG) through the built-in stb loader, SVG through the built-in nanosvg.
    cmake_web "$d" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=ON \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
    write_pc SDL2_image "$(upstream_of "$d")" ""
}

build_libsdl2-ttf() {
    local d; d=$(fetch libsdl2-ttf)
    cmake_web "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
    write_pc SDL2_ttf "$(upstream_of "$d")" "freetype2"
}

build_libsdl2-mixer() {
    local d; d=$(fetch libsdl2-mixer)
    # The game's sounds are WAV: no decoder libraries.
    cmake_web "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2"
    write_pc SDL2_mixer "$(upstream_of "$d")" ""
}

build_pugixml() {
    local d; d=$(fetch pugixml)
    cmake_web "$d" -DPUGIXML_BUILD_TESTS=OFF
}

build_nlohmann-json3() {
    local d; d=$(fetch nlohmann-json3)
    cmake_web "$d" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_libzip() {
    local d; d=$(fetch libzip)
    # Its size checks misdetect under Emscripten: wasm32 has a 64-bit off_t, a 32-bit size_t.
    cmake_web "$d" -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
        -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE \
        -DSIZE_T_LIBZIP=4 -DHAVE_SIZE_T_LIBZIP=TRUE -DSSIZE_T_LIBZIP=4 -DHAVE_SSIZE_T_LIBZIP=TRUE
}

build_openssl() {
    local d; d=$(fetch openssl)
    # Only libcrypto; no assembly, threads or shared objects in the browser.
    (cd "$d" &&
        emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests \
            no-afalgeng no-async no-sock no-ui-console --prefix="$prefix" --openssldir="$prefix/ssl" >&2 &&
        sed -i -E 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile &&
        emmake make -j "$JOBS" build_generated >&2 && emmake make -j "$JOBS" libcrypto.a >&2 &&
        mkdir -p "$prefix/include/openssl" && cp include/openssl/*.h "$prefix/include/openssl/" &&
        cp libcrypto.a "$prefix/lib/")
}

# Builds one library unless its stamp says it is built; its output goes to logs/NAME.log,
# whose end is shown when it fails.
build_one() {
    local s=$1 stamp=$root/stamps/$1 out=$root/logs/$1.log t0 rc
    [ -f "$stamp" ] && return 0
    t0=$(date +%s)
    log "building $s"
    set +e
    ( set -e; "build_$s" ) >"$out" 2>&1
    rc=$?
    set -e
    if [ "$rc" != 0 ]; then
        tail -n 40 "$out" >&2
        log "building $s failed (the whole log: $out)"
        return 1
    fi
    echo "$(cat "$src_dir/$s"-[0-9]*/.debian-version) $(( $(date +%s) - t0 ))s" >"$stamp"
    log "built $s in $(( $(date +%s) - t0 ))s"
}

# Run as a job of its own: a failed library stops its lane (set -e holds there, which it
# would not in a condition).
lane() { local s; for s in "$@"; do build_one "$s"; done; }

pending=()
for s in "${SOURCES[@]}"; do [ -f "$root/stamps/$s" ] || pending+=("$s"); done
[ "${#pending[@]}" = 0 ] && exit 0
started=$(date +%s)
mkdir -p "$root/logs"
# Downloads one at a time (one apt setup), then two lanes side by side: SDL2's configure
# checks run one after another on a core, the other libraries beside them.
log "fetching the sources of ${pending[*]}"
for s in "${pending[@]}"; do
    ( fetch "$s" >/dev/null ) 2>>"$root/logs/fetch.log" ||
        { tail -n 20 "$root/logs/fetch.log" >&2; log "the sources cannot be fetched (see $root/logs/fetch.log)"; exit 1; }
done
quick_toolchain
lane libsdl2 libsdl2-image libsdl2-mixer &
sdl=$!
lane zlib freetype libzip openssl pugixml nlohmann-json3 &
rest=$!
trap 'kill "$sdl" "$rest" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM
failed=0
wait "$sdl" || failed=1
wait "$rest" || failed=1
[ "$failed" = 0 ] || { log "the libraries are not complete; the next run builds what is missing"; exit 1; }
build_one libsdl2-ttf
log "libraries ready in $prefix ($(( $(date +%s) - started ))s)"
exit 0
