// The decoder's small test images (platform/icl/tests/fixtures), for the
// tests of every folder that decodes.
#ifndef ICL_ICLFIXTURES_H
#define ICL_ICLFIXTURES_H

#include <e32def.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a fixture file; empty when there is none.
inline std::vector<TUint8> IclFixture(const std::string& aName) {
  std::ifstream file(std::string(ICL_FIXTURES) + "/" + aName, std::ios::binary);
  return std::vector<TUint8>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

#endif
