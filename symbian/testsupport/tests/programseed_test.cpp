// Runs of random programs with different seeds run different programs.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "programseed.h"

namespace {

// The runs of seeds 1 to 32, 2,000 programs each, share no more programs
// than 64,000 random 32-bit seeds would by chance (about one pair); seeds
// that follow from the run's seed by adding the index would share most.
TEST(ProgramSeed, RunsOfOtherSeedsRunOtherPrograms) {
  const unsigned KRuns = 32, KPrograms = 2000;
  std::map<std::uint32_t, unsigned> runOf;
  unsigned shared = 0;
  for (unsigned run = 1; run <= KRuns; ++run) {
    std::set<std::uint32_t> own;
    for (unsigned index = 0; index < KPrograms; ++index) {
      const std::uint32_t seed = ProgramSeed(run, index);
      EXPECT_TRUE(own.insert(seed).second) << "run " << run << " repeats a program at " << index;
      const auto [at, fresh] = runOf.emplace(seed, run);
      if (!fresh && at->second != run) ++shared;
    }
  }
  EXPECT_LE(shared, 4u);
}

// A run's first program depends on the run's seed, also where the seeds
// differ only in their high bits.
TEST(ProgramSeed, TheRunSeedCountsWhole) {
  std::set<std::uint32_t> first;
  for (std::uint32_t bit = 0; bit < 32; ++bit) first.insert(ProgramSeed(1u << bit, 0));
  first.insert(ProgramSeed(0, 0));
  EXPECT_EQ(first.size(), 33u);
}

}  // namespace
