// libFuzzer target for the launcher's argument file, read and split as the
// "Tarn VM Thread" does. The first byte picks where the text comes from:
//   0  the argument file, "C:\vmargs.txt", with the rest as its bytes
//   1  an argument file that is missing, and no "C:\Resource\default.kiv"
//   2  an argument file that is missing, and the rest as default.kiv
//   3  the command line: the rest as 16-bit characters, low byte first
// The vector must be what the rules give for the text (at most its first
// 1024 bytes, a UTF-8 signature dropped): "c:\" and at most 47 arguments,
// each a NUL-terminated string inside the text buffer, then a null.
#include <TarnLauncher.h>

#include <e32base.h>
#include <fuzzemulatorroot.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

_LIT(KArgumentFile, "C:\\vmargs.txt");

std::filesystem::path gRoot;
CTrapCleanup* gCleanup = nullptr;  // the thread's, for the whole run

void Put(const std::filesystem::path& aPath, const std::string& aBytes) {
  std::ofstream(aPath, std::ios::binary) << aBytes;
}

// The arguments the rules give for a text, after "c:\": white space
// separates, a double quote groups to the next quote or line end, "#"
// between arguments comments out the rest of the line and ends an unquoted
// argument.
std::vector<std::string> Split(const std::string& aText) {
  enum { EBetween, EToken, EQuote, EComment } state = EBetween;
  std::vector<std::string> args;
  for (const char c : aText) {
    const bool lineEnd = c == '\r' || c == '\n';
    const bool space = c == ' ' || c == '\t' || lineEnd;
    switch (state) {
      case EComment:
        state = lineEnd ? EBetween : EComment;
        break;
      case EQuote:
        if (c == '"' || lineEnd) {
          state = EBetween;
        } else {
          args.back() += c;
        }
        break;
      case EToken:
        if (space || c == '#') {
          state = EBetween;
        } else {
          args.back() += c;
        }
        break;
      case EBetween:
        if (c == '#') {
          state = EComment;
        } else if (c == '"') {
          args.emplace_back();
          state = EQuote;
        } else if (!space) {
          args.emplace_back(1, c);
          state = EToken;
        }
        break;
    }
  }
  return args;
}

// An argument's bytes run to its NUL; a NUL in the text ends it early.
std::string Expected(const std::string& aArgument) { return aArgument.substr(0, aArgument.find('\0')); }

void Check(const TarnLauncher& aLauncher, std::string aText) {
  aText.resize(std::min<size_t>(aText.size(), KMaxArgumentText));
  if (aText.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    aText.erase(0, 3);
  }
  const std::vector<std::string> args = Split(aText);
  const size_t count = std::min<size_t>(args.size(), KMaxArguments - 1);
  if (aLauncher._argc != TInt(count + 1) || std::string(aLauncher._argv[0]) != "c:\\" ||
      aLauncher._argv[aLauncher._argc] != nullptr || aLauncher._envp != nullptr) {
    abort();
  }
  const char* const text = aLauncher._cmdline;
  const char* const end = text + sizeof aLauncher._cmdline;
  for (size_t i = 0; i < count; ++i) {
    const char* arg = aLauncher._argv[i + 1];
    if (arg < text || arg >= end || (i > 0 && arg <= aLauncher._argv[i])) {
      abort();
    }
    const std::string read(arg, std::find(arg, end, '\0'));
    if (read.size() == size_t(end - arg) || read != Expected(args[i])) {
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = MakeFuzzEmulatorRoot("argfile-fuzz", {"c/resource"});
  gCleanup = CTrapCleanup::New();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  if (aSize == 0) {
    return 0;
  }
  const TUint8 mode = aData[0] % 4;
  const std::string bytes(reinterpret_cast<const char*>(aData) + 1, aSize - 1);
  const std::filesystem::path file = gRoot / "c" / "vmargs.txt";
  const std::filesystem::path fallback = gRoot / "c" / "resource" / "default.kiv";
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(fallback, ignored);
  TarnLauncher* launcher = new TarnLauncher;
  std::string text;
  if (mode == 3) {
    std::u16string line;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      line += char16_t(TUint8(bytes[i]) | TUint8(bytes[i + 1]) << 8);
      text += bytes[i];  // each character narrowed to its low byte
    }
    const TPtrC16 command(reinterpret_cast<const TText16*>(line.data()), TInt(line.size()));
    if (launcher->readArguments(command, ELaunchModeCommandLine, nullptr) != KErrNone) {
      abort();
    }
  } else {
    if (mode == 0) {
      Put(file, bytes);
      text = bytes;
    } else if (mode == 2) {
      Put(fallback, bytes);
      text = bytes;
    }
    const TInt error = launcher->readArguments(KArgumentFile, ELaunchModeFile, nullptr);
    if ((error == KErrNone) != (mode != 1)) {
      abort();
    }
  }
  Check(*launcher, text);
  delete launcher;
  return 0;
}
