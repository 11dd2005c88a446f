#!/bin/bash
# Builds the stored-record load fuzzer with clang's libFuzzer (plus ASan and UBSan)
# and runs it for a bounded time on a seed corpus made from the test fixtures.
#
#   fuzz/run.sh            # 20 seconds
#   fuzz/run.sh 600        # ten minutes
#   fuzz/run.sh 0          # until stopped (Ctrl-C) or a crash
#
# Needs clang and libFuzzer's runtime (Debian: clang, libclang-rt-14-dev), plus the
# development packages the game already uses (libpugixml-dev, libssl-dev).
# Output stays in fuzz/out/: the binary, the growing corpus and any crash-* files.
set -euo pipefail
seconds=${1:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/fuzz/out
mkdir -p "$out/corpus" "$out/seeds"
CXX=${CXX:-clang++}

sources=(
    "$root"/fuzz/fuzz_records.cpp "$root"/fuzz/RecordLoadFuzz.cpp
    "$root"/src/engine/core/Log.cpp "$root"/src/engine/core/Random.cpp
    "$root"/src/engine/crypto/*.cpp "$root"/src/engine/storage/*.cpp
    "$root"/src/diagnostics/Debugger.cpp "$root"/src/journal/StepAction.cpp
    "$root"/src/table/model/PokerCardsForRestart.cpp "$root"/src/table/model/Suit.cpp
    "$root"/src/table/model/GameState.cpp "$root"/src/data/*.cpp
)
binary=$out/fuzz_records
newest=$(ls -t "${sources[@]}" "$root"/src/*/*.h "$root"/src/*/*/*.h "$root"/fuzz/*.h 2>/dev/null | head -1)
if [ ! -x "$binary" ] || [ "$newest" -nt "$binary" ]; then
    echo "building $binary"
    "$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$root/src" -I"$root/fuzz" $(pkg-config --cflags pugixml) \
        "${sources[@]}" -o "$binary" $(pkg-config --libs pugixml) -lcrypto
fi

# Seeds: byte 0 picks the record and the form (see RecordLoadFuzz.h).
fixtures=$root/tests/data/fixtures
i=0
for name in GameData PlayerData CommonSetting; do
    { printf "\\x0$i"; cat "$fixtures/$name.value"; } > "$out/seeds/$name.value"
    { printf "\\x0$((i + 3))"; cat "$fixtures/$name.xml"; } > "$out/seeds/$name.xml"
    i=$((i + 1))
done
printf '\x062_5_3_True_False' > "$out/seeds/step"
printf '\x0612|Heart_1|Spade_7|Club' > "$out/seeds/deal"
printf '\x062024-03-09T18:45:12.5+01:00' > "$out/seeds/date"
{ printf '\x07{"format": "cardmere-prefs", "version": 1, "strings": {"GameData": "'; cat "$fixtures/GameData.value"; printf '"}}'; } > "$out/seeds/prefs"

cd "$out"
exec "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 corpus seeds
