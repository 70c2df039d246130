// The seed of each program of a run of random programs: the run's seed and
// the program's index mixed through splitmix64's finaliser, so that every
// run seed reaches programs of its own. (With the run's seed plus the index,
// the run of seed 3 repeats the programs of seed 7's run, four later.)
#ifndef PROGRAMSEED_H
#define PROGRAMSEED_H

#include <cstdint>

inline std::uint32_t ProgramSeed(std::uint32_t aRunSeed, std::uint32_t aIndex) {
  std::uint64_t mixed = (std::uint64_t(aRunSeed) << 32 | aIndex) + 0x9E3779B97F4A7C15u;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBu;
  return std::uint32_t(mixed ^ (mixed >> 31));
}

#endif
