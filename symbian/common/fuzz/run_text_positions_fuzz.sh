#!/bin/sh
# Builds the text positions' fuzz target natively with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) over the positions, the
# plain text and the user library, and runs it for a bounded time.
#   run_text_positions_fuzz.sh [seconds] [work folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
seconds=${1:-60}
work=${2:-${TMPDIR:-/tmp}/text-positions-fuzz}
mkdir -p "$work/corpus"
export ASAN_OPTIONS=detect_leaks=1
flags="-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -D_FILE_OFFSET_BITS=64"
flags="$flags -I$root/platform/euser/include -I$root/platform/etext/include -I$root/platform/efsrv/include"
flags="$flags -I$root/platform/gdi/include"
clang++ $flags -fsanitize=fuzzer -o "$work/text_positions" "$here/text_positions_fuzz.cpp" "$here/../textpositions.cpp" \
    "$root"/platform/etext/src/*.cpp "$root"/platform/euser/src/*.cpp -lpthread -ldl
"$work/text_positions" -max_total_time="$seconds" -timeout=10 -max_len=1024 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
