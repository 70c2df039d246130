#!/usr/bin/env bash
# Runs every fuzz target of the tree natively, 64-bit, with AddressSanitizer,
# UndefinedBehaviorSanitizer and leak detection, each for a fixed time from
# its committed seeds, as many at once as there are processors: the parsers
# of outside input (images, sounds, the launcher's argument file, the frames
# of sessions between processes, the control environment's resource files,
# the exporter's options text, JNITAB's headers, launchforge's images, the
# command-line host's scene files, the binary scene file), the label's word
# wrapping, the text peers' positions, the rasteriser, the natives' Java
# arguments and the toolkit server's requests. A clang build of the tree
# with KIV_FUZZ on (build-fuzz/) makes the targets; the scene reader's
# script builds its own. A target whose threads hand work to each other
# counts for two processors, so that the threads run at once instead of
# waiting for a time slice behind other targets at every hand-over. A report
# ends that target's run and fails the script; what each found is in the
# work folder, which each run starts afresh: <target>/corpus (inputs that
# reached new code), crash-*, leak-*, timeout-* and <target>.log. The run
# counts of every target are printed at the end.
#   scripts/fuzz.sh [seconds per target] [work folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
work=${2:-${TMPDIR:-/tmp}/kiv-fuzz}
scripts/setup.sh
rm -rf "$work"
mkdir -p "$work"
# The targets that write files for each input (the argument file, JNITAB's
# headers) write them into memory where there is a place for it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# The folders the targets need, and the targets.
folders="platform/euser;platform/efsrv;platform/flogger;platform/gdi;platform/ws32;platform/etext;platform/icl"
folders="$folders;platform/mmf;platform/cone;platform/eikon;platform/qikon;platform/apparc;platform/ecom"
folders="$folders;platform/bluetooth;platform/win32;platform/max;java;tools/jnitab"
folders="$folders;symbian/tools/launchforge;exporter/plugin;symbian"
targets=(decoder_fuzz audio_player_fuzz raster_fuzz transport_fuzz filename_fuzz label_wrap_fuzz
  text_positions_fuzz requests_fuzzer natives_fuzz argfile_fuzz options_text_fuzz jnitab_header_fuzz
  launchforge_image_fuzz resourcefile_fuzz scene_import_fuzz)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/native.cmake" \
  -DKIV_SANITIZE=address -DKIV_FUZZ=ON -DKIV_SUBDIRS="$folders" >/dev/null
cmake --build build-fuzz --target "${targets[@]}"
bin=$root/build-fuzz

export ASAN_OPTIONS=detect_leaks=1
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
parallel=$(nproc)
names=()
# The processors that each running target takes, by its process id.
declare -A takes=()

# The processors that the targets still running take.
taken() {
  local pid total=0
  for pid in $(jobs -rp); do
    total=$((total + ${takes[$pid]:-1}))
  done
  echo "$total"
}

# launch [--threads] <name> <command...>: runs the command in <name>'s
# folder of the work folder once there are processors free for it (two for
# a target that starts threads, one for another), its output in <name>.log
# and its exit status in <name>.status.
launch() {
  local cores=1
  if [ "$1" = --threads ]; then
    cores=$((parallel < 2 ? 1 : 2))
    shift
  fi
  local name=$1
  shift
  while [ $(($(taken) + cores)) -gt "$parallel" ]; do
    wait -n || true
  done
  mkdir -p "$work/$name/corpus"
  names+=("$name")
  (
    trap 'echo $? >"$work/$name.status"' EXIT
    cd "$work/$name"
    "$@"
  ) >"$work/$name.log" 2>&1 &
  takes[$!]=$cores
}

# fuzz [--threads] <name> <target> <max_len> <seed folder> [options...]: a
# libFuzzer target.
fuzz() {
  local threads=()
  if [ "$1" = --threads ]; then
    threads=(--threads)
    shift
  fi
  local name=$1 target=$2 length=$3 seeds=$4
  shift 4
  launch "${threads[@]}" "$name" "$target" "${options[@]}" "$@" -max_len="$length" \
    -artifact_prefix="$work/$name/" corpus "$seeds"
}

fuzz image-decoder "$bin/platform/icl/decoder_fuzz" 4096 "$root/platform/icl/tests/fixtures"
fuzz sound-reader "$bin/platform/mmf/audio_player_fuzz" 4096 "$root/platform/mmf/fuzz/seeds"
fuzz rasteriser "$bin/platform/gdi/raster_fuzz" 512 "$root/platform/gdi/fuzz/seeds"
fuzz --threads session-frames "$bin/platform/euser/transport_fuzz" 4096 "$root/platform/euser/fuzz/seeds"
fuzz label-wrapping "$bin/symbian/label_wrap_fuzz" 512 "$root/symbian/common/fuzz/seeds/label_wrap"
fuzz text-positions "$bin/symbian/text_positions_fuzz" 1024 "$root/symbian/common/fuzz/seeds/text_positions"
fuzz --threads natives "$bin/symbian/natives_fuzz" 4096 "$root/common/impl/fuzz/seeds"
fuzz options-text "$bin/exporter/plugin/options_text_fuzz" 4096 "$root/exporter/plugin/fuzz/seeds"
# The tool's messages for the headers it refuses are not kept.
fuzz jnitab-headers "$bin/tools/jnitab/jnitab_header_fuzz" 4096 "$root/tools/jnitab/fuzz/seeds" -close_fd_mask=2
fuzz launchforge-images "$bin/symbian/tools/launchforge/launchforge_image_fuzz" 16384 \
  "$root/symbian/tools/launchforge/fuzz/seeds"
launch scene-reader "$root/exporter/scenemodel/fuzz/run_fuzz.sh" "$seconds" "$work/scene-reader" 64

# The resource files, from the toolkit's own and damaged forms of it.
resourcefiles() {
  mkdir -p seeds
  cp "$root"/platform/cone/fuzz/seeds/* "$root/symbian/common/data/kivpeer10.rsc" seeds/
  "$bin/platform/cone/resourcefile_fuzz" "${options[@]}" -max_len=4096 -artifact_prefix="$work/resource-file/" \
    corpus seeds
}
launch resource-file resourcefiles

# The command-line host's scene files, from the demo's scenes (a first byte
# names the format) and small files of other formats; the import library's
# own losses are not the host's.
scenes() {
  mkdir -p seeds
  cp "$root"/platform/max/host/fuzz/seeds/* seeds/
  { printf '\0' && cat "$root/platform/max/scenes/box.obj"; } >seeds/box.obj
  { printf '\1' && cat "$root/platform/max/scenes/arm.gltf"; } >seeds/arm.gltf
  LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
    "$bin/platform/max/scene_import_fuzz" "${options[@]}" -max_len=8192 -artifact_prefix="$work/scene-files/" \
    corpus seeds
}
launch scene-files scenes

# The argument file: each 10 MB file read once whole (a valid start, then
# random bytes), then the fuzzing, whose inputs stop at 4 KB.
argfile() {
  mkdir -p big
  {
    printf '\0'
    head -c 10485760 < <(yes '-Xmx8m -cp "C:\java\demo.jar" # the demo')
  } >big/valid
  {
    printf '\0'
    head -c 10485760 /dev/urandom
  } >big/random
  "$bin/symbian/argfile_fuzz" -rss_limit_mb=2048 big/valid big/random &&
    "$bin/symbian/argfile_fuzz" "${options[@]}" -max_len=4096 -artifact_prefix="$work/argument-file/" corpus \
      "$root/symbian/build/new-launcher/launcher/fuzz/seeds"
}
launch argument-file argfile

# The file-name path reads the emulated drives: the fixtures lie in
# C:\images, and the seeds name them, directly and through "." and "..".
filenames() {
  local fixtures=$root/platform/icl/tests/fixtures
  mkdir -p root/c/images/sub seeds
  cp "$fixtures"/*.png "$fixtures"/*.jpg "$fixtures"/*.gif root/c/images/
  local i=0 name
  for name in 'C:\images\gray.png' 'C:\images\sub\..\.\rgba.png' 'c:\IMAGES\screen.gif' \
    'C:\images\gray.jpg' 'C:\images\none.png' '.\..\images\palette_trns.png'; do
    printf '%s' "$name" | iconv -f UTF-8 -t UTF-16LE >"seeds/$i"
    i=$((i + 1))
  done
  EMULATOR_ROOT="$work/image-file-names/root" "$bin/symbian/filename_fuzz" "${options[@]}" -max_len=1024 \
    -artifact_prefix="$work/image-file-names/" corpus seeds
}
launch image-file-names filenames

# Requests of every kind against the server's live peers; fontconfig's own
# losses while it reads its configuration are not the server's.
launch toolkit-requests env LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0" \
  "$bin/symbian/requests_fuzzer" "${options[@]}" -max_len=4096 -artifact_prefix="$work/toolkit-requests/" corpus \
  "$root/symbian/server/fuzz/seeds"

wait
failed=0
for name in "${names[@]}"; do
  status=$(cat "$work/$name.status" 2>/dev/null || echo 1)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -1)
  if [ "$status" = 0 ]; then
    echo "fuzz: $name: ${runs:-?} runs"
  else
    echo "fuzz: $name failed after ${runs:-?} runs (status $status); the end of $work/$name.log:" >&2
    tail -n 40 "$work/$name.log" >&2
    failed=1
  fi
done
exit $failed
