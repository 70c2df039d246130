#!/usr/bin/env bash
# Builds the benchmark programs natively 64-bit at -O2 (cmake/native-bench.cmake,
# in build-bench/) and runs them one after another, each with the build's
# emulator root: figures without emulation, each program's rows side by side
# in one run.
#   scripts/bench-native.sh [programs [benchmark options...]]
# programs: an extended regular expression that the program names must match
# (all programs when it is left out or empty); the options go to each
# program, e.g.
#   scripts/bench-native.sh scenemodel_mesh --benchmark_filter='GeometrySort|VertexCache'
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

pattern=${1:-}
[ $# -eq 0 ] || shift
build=$PWD/build-bench

# Every folder of the tree (KIV_ALL_SUBDIRS in CMakeLists.txt) but those that
# need the Java VM; the benchmarks that run Java are built only with it.
mapfile -t all_folders < <(sed -n '/^set(KIV_ALL_SUBDIRS/,/^)/{/^set(/d;/^)/d;s/^ *//;p}' CMakeLists.txt)
[ ${#all_folders[@]} -gt 0 ] || { echo "bench-native: no folders found in CMakeLists.txt" >&2; exit 2; }
folders=()
for folder in "${all_folders[@]}"; do
  case $folder in
    platform/tarn | symbian/build/new-launcher/launcher) ;;
    *) folders+=("$folder") ;;
  esac
done
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/native-bench.cmake" \
  -DKIV_SUBDIRS="$(IFS=';'; echo "${folders[*]}")" >/dev/null

# benchmarks.txt: one line per program, its target and its file.
names=() files=()
while read -r name file; do
  if [ -z "$pattern" ] || grep -Eq -- "$pattern" <<<"$name"; then
    names+=("$name")
    files+=("$file")
  fi
done <"$build/benchmarks.txt"
[ ${#names[@]} -gt 0 ] || { echo "bench-native: no benchmark program matches '$pattern'" >&2; exit 2; }
cmake --build "$build" --target "${names[@]}"

failed=0
for i in "${!names[@]}"; do
  echo "== ${names[$i]}"
  EMULATOR_ROOT=$build/emulator "${files[$i]}" "$@" || { echo "bench-native: ${names[$i]} failed" >&2; failed=1; }
done
exit $failed
