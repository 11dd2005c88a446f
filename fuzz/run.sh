#!/bin/bash
# Runs one fuzz entry under libFuzzer (with ASan and UBSan) for a bounded time, on its
# seed corpus (fuzz/corpus/NAME) and the corpus it grew before (fuzz/out/corpus/NAME).
#
#   fuzz/run.sh                  # every entry's name
#   fuzz/run.sh NAME             # 20 seconds
#   fuzz/run.sh NAME 600         # ten minutes; 0 runs until stopped (Ctrl-C) or a crash
#   fuzz/run.sh 600              # the stored-record entry (records), as before
#
# The entries are CMake targets (fuzz/CMakeLists.txt) built with clang in fuzz/out/build,
# so they link exactly what the game does. Needs Debian's clang and libclang-rt-14-dev
# (make fuzz-deps installs them) besides the game's own packages. Crashes are written
# to fuzz/out/crash-*; JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
names=$(sed -n 's/^cardmere_fuzz(\([a-z]*\).*/\1/p' "$root/fuzz/CMakeLists.txt")

if [ $# -eq 0 ]; then
    echo "usage: fuzz/run.sh NAME [SECONDS]; NAME is one of:" $names
    exit 2
fi
if [[ $1 =~ ^[0-9]+$ ]]; then set -- records "$1"; fi
name=$1
seconds=${2:-20}
if ! grep -qx "$name" <<<"$names"; then
    echo "fuzz/run.sh: no fuzz entry \"$name\"; one of:" $names >&2
    exit 2
fi
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
    echo "fuzz/run.sh: SECONDS must be a whole number" >&2
    exit 2
fi

out=$root/fuzz/out
build=$out/build
if [ ! -f "$build/build.ninja" ]; then
    CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCARDMERE_FUZZ=ON -DCARDMERE_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$name" -j "${JOBS:-4}"

mkdir -p "$out/corpus/$name"
cd "$out"
exec "$build/m/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "corpus/$name" "$root/fuzz/corpus/$name"
