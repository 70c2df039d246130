#!/usr/bin/env bash
# Runs every fuzz target of the tree natively, 64-bit, with AddressSanitizer,
# UndefinedBehaviorSanitizer and leak detection, each for a fixed time:
# the binary scene reader, the label's word wrapping and the rasteriser
# through their own scripts, and the image decoder (bytes) and the image
# peer's file-name path from a clang build of the tree with KIV_FUZZ on
# (build-fuzz/), and the toolkit server's requests against live peers.
# Any report ends that target's run and fails the script.
#   scripts/fuzz.sh [seconds per target] [work folder]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
work=${2:-${TMPDIR:-/tmp}/kiv-fuzz}
mkdir -p "$work"
failed=0
run() {
  echo "fuzz: $1"
  shift
  "$@" || { echo "fuzz: $* failed" >&2; failed=1; }
}

run "binary scene reader" exporter/scenemodel/fuzz/run_fuzz.sh "$seconds" "$work/scene" 64
run "label wrapping" symbian/common/fuzz/run_fuzz.sh "$seconds" "$work/label" 64
run "rasteriser" platform/gdi/fuzz/run_fuzz.sh "$seconds" "$work/raster"

# The decoder and the toolkit's image peer, with the folders they need.
folders="platform/euser;platform/efsrv;platform/flogger;platform/gdi;platform/ws32;platform/etext;platform/icl"
folders="$folders;platform/mmf;platform/cone;platform/eikon;platform/qikon;platform/apparc;platform/ecom"
folders="$folders;platform/bluetooth;java;tools/jnitab;symbian"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/native.cmake" \
  -DKIV_SANITIZE=address -DKIV_FUZZ=ON -DKIV_SUBDIRS="$folders" >/dev/null
cmake --build build-fuzz --target decoder_fuzz filename_fuzz requests_fuzzer
export ASAN_OPTIONS=detect_leaks=1
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
fixtures=platform/icl/tests/fixtures

mkdir -p "$work/decoder/corpus"
run "image decoder" build-fuzz/platform/icl/decoder_fuzz "${options[@]}" -max_len=4096 \
  "$work/decoder/corpus" "$fixtures"

# The file-name path reads the emulated drives: the fixtures lie in
# C:\images, and the seeds name them, directly and through "." and "..".
root=$work/filename/root
mkdir -p "$root/c/images/sub" "$work/filename/corpus" "$work/filename/seeds"
cp "$fixtures"/*.png "$fixtures"/*.jpg "$fixtures"/*.gif "$root/c/images/"
i=0
for name in 'C:\images\gray.png' 'C:\images\sub\..\.\rgba.png' 'c:\IMAGES\screen.gif' \
  'C:\images\gray.jpg' 'C:\images\none.png' '.\..\images\palette_trns.png'; do
  printf '%s' "$name" | iconv -f UTF-8 -t UTF-16LE >"$work/filename/seeds/$i"
  i=$((i + 1))
done
EMULATOR_ROOT=$root run "image file names" build-fuzz/symbian/filename_fuzz "${options[@]}" -max_len=1024 \
  "$work/filename/corpus" "$work/filename/seeds"

# Requests of every kind against the server's live peers; fontconfig's own
# losses while it reads its configuration are not the server's.
mkdir -p "$work/requests/corpus"
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0" \
  run "toolkit requests" build-fuzz/symbian/requests_fuzzer "${options[@]}" -max_len=4096 "$work/requests/corpus"
exit $failed
