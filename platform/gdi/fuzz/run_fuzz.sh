#!/bin/sh
# Builds the rasteriser's fuzz target natively with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) over the graphics core and
# the user library, and runs it for a bounded time with a per-input timeout.
#   run_fuzz.sh [seconds] [work folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../../..
seconds=${1:-120}
work=${2:-${TMPDIR:-/tmp}/raster-fuzz}
mkdir -p "$work/corpus"
export ASAN_OPTIONS=detect_leaks=1
flags="-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -D_FILE_OFFSET_BITS=64"
flags="$flags -I$root/platform/gdi/include -I$root/platform/euser/include"
# The fonts' sources draw with FreeType and find faces through fontconfig.
fonts=$(pkg-config --cflags --libs freetype2 fontconfig)
clang++ $flags -fsanitize=fuzzer -o "$work/raster_fuzz" "$here/raster_fuzz.cpp" \
    "$root"/platform/gdi/src/*.cpp "$root"/platform/euser/src/*.cpp $fonts -lpthread -ldl
"$work/raster_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=512 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/corpus"
