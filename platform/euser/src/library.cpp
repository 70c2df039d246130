// RLibrary: platform libraries loaded from the emulator's sys/bin folder.
#include <e32std.h>

#include "sysbin.h"

#include <dlfcn.h>
#include <link.h>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

class CLibraryRecord {
public:
  const TLibraryOrdinals* iOrdinals = nullptr;  // null for a library without a table
};

namespace {

struct TLibraries {
  std::mutex iLock;
  std::map<std::string, CLibraryRecord*> iLoaded;  // by file name in lower case
};

TLibraries& Libraries() {
  static TLibraries* libraries = new TLibraries;  // libraries are never unloaded
  return *libraries;
}

// The library's own ordinal table: dlsym also searches the libraries it
// depends on, whose tables are not its exports.
const TLibraryOrdinals* OrdinalTable(void* aHandle) {
  void* table = dlsym(aHandle, "EuserLibraryOrdinals");
  link_map* map = nullptr;
  Dl_info info;
  if (!table || dlinfo(aHandle, RTLD_DI_LINKMAP, &map) != 0 || !dladdr(table, &info) ||
      std::string(info.dli_fname) != map->l_name) {
    return nullptr;
  }
  return static_cast<const TLibraryOrdinals*>(table);
}

}  // namespace

TInt RLibrary::Load(const TDesC16& aFileName) {
  std::string name = PlatformFileName(aFileName);
  for (char& c : name) {
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  if (name.empty()) {
    return KErrNotFound;
  }
  TLibraries& libraries = Libraries();
  std::lock_guard lock(libraries.iLock);
  auto loaded = libraries.iLoaded.find(name);
  if (loaded == libraries.iLoaded.end()) {
    const std::string path = FindInSysBin(name);
    if (path.empty()) {
      return KErrNotFound;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      return KErrCorrupt;
    }
    CLibraryRecord* record = new CLibraryRecord;
    record->iOrdinals = OrdinalTable(handle);
    loaded = libraries.iLoaded.emplace(name, record).first;
  }
  iRecord = loaded->second;
  return KErrNone;
}

TInt RLibrary::Load(const TDesC16& aFileName, const TDesC16&) { return Load(aFileName); }

TLibraryFunction RLibrary::Lookup(TInt aOrdinal) const {
  const TLibraryOrdinals* table = iRecord ? iRecord->iOrdinals : nullptr;
  if (!table || aOrdinal < 1 || aOrdinal > table->iCount) {
    return nullptr;
  }
  return table->iEntries[aOrdinal - 1];
}
