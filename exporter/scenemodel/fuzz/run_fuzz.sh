#!/bin/sh
# Builds the binary-file fuzz target with clang (32-bit, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it for a bounded
# time from seeds written by the library itself. Leak detection needs
# ptrace, which the i386 emulation lacks, so it is off.
#   run_fuzz.sh [seconds] [work folder]
set -eu
# A small quarantine keeps the 32-bit emulated address space from running out.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-120}
work=${2:-${TMPDIR:-/tmp}/hulscene-fuzz}
mkdir -p "$work/corpus" "$work/seeds"
flags="-m32 -std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$here/../include"
sources="$here/../src/scene.cpp $here/../src/binary_file.cpp $here/../src/math_anim.cpp $here/../src/vertex_types.cpp"
clang++ $flags -fsanitize=fuzzer -o "$work/load_binary_fuzz" "$here/load_binary_fuzz.cpp" $sources
clang++ $flags -o "$work/seed" "$here/seed_main.cpp" $sources "$here/../src/header_writer.cpp"
"$work/seed" "$work/seeds"
# The seeds are named one by one: a 32-bit libFuzzer under emulation may
# not list folders.
seeds=$(ls "$work"/seeds/*.hul | tr '\n' ',' | sed 's/,$//')
"$work/load_binary_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
    -detect_leaks=0 -print_final_stats=1 -seed_inputs="$seeds" "$work/corpus"
