#!/usr/bin/env bash
# Machine set-up for the 32-bit emulator build. Idempotent; quiet when all is
# present. Run as root (or with sudo available).
set -euo pipefail

packages=(
  cmake ninja-build g++-multilib gcc-multilib binutils
  libgtest-dev:i386 libgmock-dev:i386 libbenchmark-dev:i386
  openjdk-17-jdk-headless:i386
  libmeshoptimizer-dev:i386 libassimp-dev:i386
  # the drawing benchmarks' reference
  libpixman-1-dev:i386 libpixman-1-dev:amd64
  # fonts: the faces that the platform's typeface names stand for, found
  # through fontconfig and drawn with FreeType (the :i386 -dev packages
  # install beside the amd64 ones; they pull in pkgconf:i386, which adds
  # only the i386 search path)
  libfreetype-dev:i386 libfontconfig-dev:i386 fonts-dejavu-core fonts-liberation2
  # images: the decoders' formats
  libpng-dev:i386 libjpeg62-turbo-dev:i386 libgif-dev:i386
  # sound: the audio player's formats
  libsndfile1-dev:i386
  valgrind
  # the native 64-bit build of the sanitizer lanes (scripts/sanitize.sh), its
  # sanitizer run-times
  libgtest-dev:amd64 libgmock-dev:amd64 libbenchmark-dev:amd64
  libmeshoptimizer-dev:amd64 libassimp-dev:amd64
  libfreetype-dev:amd64 libfontconfig-dev:amd64
  libpng-dev:amd64 libjpeg62-turbo-dev:amd64 libgif-dev:amd64 libsndfile1-dev:amd64
  libasan8 libubsan1 libtsan2
  # the vm lanes' Java VM: the machine's own 64-bit JDK, beside the i386 one
  # (each build takes the VM of its architecture; javac and java on the path
  # stay this one, which has the higher priority)
  openjdk-17-jdk-headless:amd64
  # the layout check (scripts/check-format.sh)
  clang-format
  # the fuzz targets (scripts/fuzz.sh): clang, and the run-times of its
  # libFuzzer and sanitizers
  clang libclang-rt-14-dev
)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Some kernels have their 32-bit mode switched off. There, i386 programs run
# under qemu's user-mode emulator, registered with binfmt_misc so that every
# way of starting one (ctest, posix_spawn, the JVM's launcher) works unchanged.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main(void){return 0;}' > "$probe/p.c"
gcc -m32 -static "$probe/p.c" -o "$probe/p"
if ! "$probe/p" 2>/dev/null; then
  if ! dpkg-query -W -f='${Status}' qemu-user-static 2>/dev/null | grep -q 'install ok installed'; then
    $SUDO apt-get install -y -qq --no-install-recommends qemu-user-static >/dev/null
  fi
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e $binfmt/register ] || $SUDO mount -t binfmt_misc binfmt_misc $binfmt
  if [ ! -e $binfmt/qemu-i386 ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      | $SUDO tee $binfmt/register >/dev/null
  fi
  "$probe/p" || { echo "setup: cannot run 32-bit programs on this machine" >&2; exit 1; }
fi
