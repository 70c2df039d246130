// The emulator root and its sys/bin folder.
#include "sysbin.h"

#include <dirent.h>
#include <strings.h>
#include <cstdlib>

std::string EmulatorRoot() {
  const char* root = std::getenv("EMULATOR_ROOT");
  // An empty EMULATOR_ROOT counts as unset.
  return root && *root ? root : "build/emulator";
}

std::string SysBin() { return EmulatorRoot() + "/sys/bin"; }

std::string PlatformFileName(const TDesC16& aName) {
  std::string name;
  for (TInt i = 0; i < aName.Length(); ++i) {
    const TText c = aName[i];
    // Each separator starts the name over, so only the text after the last backslash, slash or
    // colon is kept.
    if (c == '\\' || c == '/' || c == ':') {
      name.clear();
    } else if (c < 0x20 || c >= 0x7f) {
      return std::string();
    } else {
      name += char(c);
    }
  }
  // "." and ".." give an empty result, so the name never stands for the folder or its parent.
  return name == "." || name == ".." ? std::string() : name;
}

std::vector<std::string> SysBinEntries() {
  std::vector<std::string> entries;
  if (DIR* dir = opendir(SysBin().c_str())) {
    while (dirent* entry = readdir(dir)) {
      // Entries whose names begin with a dot are skipped; a missing folder gives an empty list.
      if (entry->d_name[0] != '.') {
        entries.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
  }
  return entries;
}

std::string FindInSysBin(const std::string& aName) {
  if (aName.empty()) {
    return std::string();
  }
  for (const std::string& entry : SysBinEntries()) {
    // The first entry, in readdir order, that matches without regard to case wins.
    if (strcasecmp(entry.c_str(), aName.c_str()) == 0) {
      return SysBin() + '/' + entry;
    }
  }
  return std::string();
}
