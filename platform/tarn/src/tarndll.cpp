// "tarn.dll": the VM stand-in behind the platform loader, with the
// launcher's argument convention (tarndll.h).
#include <f32file.h>
#include <tarn.h>
#include <tarndll.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The host path of one class path entry: platform names through the file
// server, others as they stand; empty when a platform name is not valid.
std::string ClassPathEntry(RFs& aFs, const std::string& aEntry) {
  // An entry counts as a platform name only when its second character is ':', as in
  // "C:\Java\demo.jar"; "lib/demo.jar" and one-character entries pass through unchanged.
  if (aEntry.size() < 2 || aEntry[1] != ':') {
    return aEntry;
  }
  TBuf16<KMaxFileName> name;
  if (TInt(aEntry.size()) > name.MaxLength()) {
    return std::string();
  }
  // Each byte is widened to one 16-bit character, so the entry is read as 8-bit text.
  for (const char c : aEntry) {
    name.Append(TChar(TUint8(c)));
  }
  TBuf8<1024> path;
  if (aFs.HostPath(name, path) != KErrNone) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(path.Ptr()), path.Length());
}

void SetClassPath(TTarnConfig& aConfig, const char* aPath) {
  // Cleared first so that, when -cp is given more than once, only the last path counts.
  aConfig.iClassPath.clear();
  RFs fs;
  // When the file server cannot be reached, every entry is kept as it stands, platform names
  // included.
  const TBool connected = fs.Connect() == KErrNone;
  const std::string all(aPath);
  size_t start = 0;
  // Looping while start <= size lets a final entry without a trailing ';' be read. For example,
  // "a.jar;;C:\b.jar;" yields "a.jar" and the converted "C:\b.jar", and the two empty pieces are
  // skipped.
  while (start <= all.size()) {
    const size_t end = std::min(all.find(';', start), all.size());
    const std::string entry = all.substr(start, end - start);
    if (!entry.empty()) {
      const std::string host = connected ? ClassPathEntry(fs, entry) : entry;
      if (host.empty()) {
        std::fprintf(stderr, "tarn: class path entry %s is not a valid name, skipped\n", entry.c_str());
      } else {
        aConfig.iClassPath.push_back(host);
      }
    }
    start = end + 1;
  }
  if (connected) {
    fs.Close();
  }
}

TTarnFunc ToolkitLookup(const char* aName) {
  // Loaded once; the platform never unloads a library.
  static TTarnLookup lookup = [] {
    RLibrary library;
    _LIT(KToolkit, "kivpeer10.dll");
    if (library.Load(KToolkit) != KErrNone) {
      std::fprintf(stderr, "tarn: kivpeer10.dll cannot be loaded; the toolkit's natives stay unbound\n");
      return TTarnLookup(nullptr);
    }
    return LibraryFunctionCast<TTarnLookup>(library.Lookup(1));
  }();
  return lookup ? lookup(aName) : nullptr;
}

TInt tarnmain(TInt aArgc, char** aArgv, char**, TThreadId, TInt) {
  TTarnConfig config;
  // Starts at 1 because aArgv[0] is the program slot; a null entry ends the arguments just as
  // aArgc does.
  TInt i = 1;
  for (; i < aArgc && aArgv[i]; ++i) {
    const char* arg = aArgv[i];
    if (std::strcmp(arg, "-cp") == 0 || std::strcmp(arg, "-classpath") == 0) {
      if (i + 1 >= aArgc || !aArgv[i + 1]) {
        std::fprintf(stderr, "tarn: %s needs a class path\n", arg);
        return KTarnNoMain;
      }
      SetClassPath(config, aArgv[++i]);
    } else if (std::strncmp(arg, "-D", 2) == 0 || std::strncmp(arg, "-X", 2) == 0) {
      // -D and -X arguments go to the VM unchanged, as options.
      config.iOptions.push_back(arg);
    } else if (arg[0] == '-') {
      std::fprintf(stderr, "tarn: unknown option %s, ignored\n", arg);
    } else {
      // The first argument without a leading '-' is the main class, and the loop leaves i on it.
      break;
    }
  }
  if (i >= aArgc || !aArgv[i]) {
    std::fprintf(stderr, "tarn: no main class\n");
    return KTarnNoMain;
  }
  config.iMainClass = aArgv[i++];
  for (; i < aArgc && aArgv[i]; ++i) {
    config.iArgs.push_back(aArgv[i]);
  }
  config.iLookup = &ToolkitLookup;
  // Set so that a program whose class path lacks the toolkit's binding classes still runs.
  config.iSkipMissingClasses = true;
  return TarnRun(config);
}

TTarnEntry TarnEntry(const char* aName) {
  // Only "tarnmain" resolves; any other name, or a null one, gives null.
  return aName && std::strcmp(aName, "tarnmain") == 0 ? LibraryFunctionCast<TTarnEntry>(&tarnmain) : nullptr;
}

}  // namespace

EXPORT_ORDINAL_TABLE(TarnEntry);
