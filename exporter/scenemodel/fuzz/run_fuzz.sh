#!/bin/sh
# Builds the binary-file fuzz target with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it for a bounded time from seeds
# written by the library itself. Built 32-bit by default; there leak
# detection needs ptrace, which the i386 emulation lacks, so it is off.
# Built 64-bit (natively), leaks are reported too.
#   run_fuzz.sh [seconds] [work folder] [32|64]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-120}
work=${2:-${TMPDIR:-/tmp}/hulscene-fuzz}
bits=${3:-32}
if [ "$bits" = 64 ]; then
    arch=-m64
    leaks=1
    export ASAN_OPTIONS=detect_leaks=1
else
    arch=-m32
    leaks=0
    # A small quarantine keeps the 32-bit emulated address space from running out.
    export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
fi
mkdir -p "$work/corpus" "$work/seeds"
flags="$arch -std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$here/../include"
sources="$here/../src/scene.cpp $here/../src/binary_file.cpp $here/../src/math_anim.cpp $here/../src/vertex_types.cpp"
clang++ $flags -fsanitize=fuzzer -o "$work/load_binary_fuzz" "$here/load_binary_fuzz.cpp" $sources
clang++ $flags -o "$work/seed" "$here/seed_main.cpp" $sources "$here/../src/header_writer.cpp"
"$work/seed" "$work/seeds"
# The seeds are named one by one: a 32-bit libFuzzer under emulation may
# not list folders.
seeds=$(ls "$work"/seeds/*.hul | tr '\n' ',' | sed 's/,$//')
"$work/load_binary_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
    -detect_leaks=$leaks -print_final_stats=1 -seed_inputs="$seeds" "$work/corpus"
