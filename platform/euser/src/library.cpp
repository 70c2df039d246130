// RLibrary: platform libraries loaded from the emulator's sys/bin folder.
#include <e32std.h>

#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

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

// The file part of a platform name ("Z:\sys\bin\Foo.dll" gives "Foo.dll"),
// as 8-bit text; empty when it holds characters no file name here has.
std::string FileName(const TDesC16& aName) {
  std::string name;
  for (TInt i = 0; i < aName.Length(); ++i) {
    const TText c = aName[i];
    if (c == '\\' || c == '/' || c == ':') {
      name.clear();
    } else if (c < 0x20 || c >= 0x7f) {
      return std::string();
    } else {
      name += char(c);
    }
  }
  return name;
}

std::string SysBin() {
  const char* root = std::getenv("EMULATOR_ROOT");
  return std::string(root && *root ? root : "build/emulator") + "/sys/bin";
}

// The path of the sys/bin file whose name matches aName in any case.
std::string FindInSysBin(const std::string& aName) {
  const std::string folder = SysBin();
  std::string path;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (strcasecmp(entry->d_name, aName.c_str()) == 0) {
        path = folder + '/' + entry->d_name;
        break;
      }
    }
    closedir(dir);
  }
  return path;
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
  std::string name = FileName(aFileName);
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
