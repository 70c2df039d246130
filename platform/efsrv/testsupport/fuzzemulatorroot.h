// An emulator root of its own for the whole run of a fuzz target: a fresh
// folder under $TMPDIR (memory, where scripts/fuzz.sh puts it) in place of
// $EMULATOR_ROOT, holding the folders named, and removed when the program
// ends. Without GoogleTest, which a fuzz target does not link.
#ifndef FUZZEMULATORROOT_H
#define FUZZEMULATORROOT_H

#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

inline std::filesystem::path& FuzzEmulatorRoot() {
  static std::filesystem::path root;
  return root;
}

// aName names the folder; aFolders are host paths under the root, such as
// "c/resource".
inline std::filesystem::path MakeFuzzEmulatorRoot(const char* aName, std::initializer_list<const char*> aFolders) {
  const char* temp = getenv("TMPDIR");
  std::string root = std::string(temp ? temp : "/tmp") + "/" + aName + "-XXXXXX";
  if (!mkdtemp(root.data())) abort();
  FuzzEmulatorRoot() = root;
  for (const char* folder : aFolders) std::filesystem::create_directories(FuzzEmulatorRoot() / folder);
  setenv("EMULATOR_ROOT", root.c_str(), 1);
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzEmulatorRoot(), ignored);
  });
  return root;
}

#endif
