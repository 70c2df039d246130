#!/bin/sh
# Builds the label-wrapping fuzz target with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for a
# bounded time. Built 32-bit by default, 64-bit (natively) on request.
#   run_fuzz.sh [seconds] [work folder] [32|64]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
work=${2:-${TMPDIR:-/tmp}/label-wrap-fuzz}
bits=${3:-32}
if [ "$bits" = 64 ]; then
    arch=-m64
    export ASAN_OPTIONS=detect_leaks=1
else
    arch=-m32
    # Leak detection needs ptrace, which the i386 emulation lacks.
    export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
fi
mkdir -p "$work/corpus"
clang++ $arch -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$here/../../../platform/euser/include" -o "$work/label_wrap_fuzz" \
    "$here/label_wrap_fuzz.cpp" "$here/../labelwrap.cpp"
"$work/label_wrap_fuzz" -max_total_time="$seconds" -max_len=512 -rss_limit_mb=1024 \
    -print_final_stats=1 "$work/corpus"
