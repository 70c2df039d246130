# Toolchain for the native 64-bit benchmark build of the folders that need no
# Java VM (scripts/bench-native.sh): the machine's own compiler and 64-bit
# libraries, no sanitizer, the default build type's -O2 -g, so that the
# figures are the machine's and not an emulator's.
set(KIV_BENCHMARKS ON CACHE BOOL "")
# The mesh algorithms' invariant checks are the tests'; the figures are
# those of the library as it ships.
set(KIV_MESH_CHECKS OFF CACHE BOOL "")
