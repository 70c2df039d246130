// libFuzzer target for the control environment's resource files: the input
// is the file that lies at the resource file's path, added and read by id.
// A file taken must give back, under its signature's offset, the text of
// every line "<place> <text>" whose text is ASCII, and nothing once it is
// deleted.
#include <coemain.h>
#include <fuzzemulatorroot.h>

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

_LIT(KResourceFile, "Z:\\Resource\\fuzz.rsc");

std::filesystem::path gRoot;
CTrapCleanup* gCleanup = nullptr;  // the thread's, for the whole run

// The lines "<place> <ASCII text>" after the first of a file that was taken
// (every line but the first, the empty ones and the comments is one
// "<place> <text>").
std::vector<std::pair<TInt, std::string>> AsciiLines(const std::string& aBytes) {
  std::vector<std::pair<TInt, std::string>> lines;
  std::istringstream in(aBytes);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    TInt place = 0;
    bool ascii = true;
    for (size_t i = 0; i < space; ++i) place = place * 10 + (line[i] - '0');
    for (size_t i = space + 1; i < line.size(); ++i) ascii = ascii && TUint8(line[i]) < 0x80;
    if (ascii) lines.emplace_back(place, line.substr(space + 1));
  }
  return lines;
}

// The text under aId, or an error.
TInt Read(const CCoeEnv& aEnv, TInt aId, std::string& aText) {
  HBufC* text = nullptr;
  TRAPD(error, {
    text = aEnv.AllocReadResourceLC(aId);
    CleanupStack::Pop(text);
  });
  if (error != KErrNone) return error;
  aText.clear();
  for (TInt i = 0; i < text->Length(); ++i) aText += (*text)[i] < 0x80 ? char((*text)[i]) : '?';
  delete text;
  return KErrNone;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = MakeFuzzEmulatorRoot("resourcefile-fuzz", {"z/resource"});
  gCleanup = CTrapCleanup::New();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const std::string bytes(reinterpret_cast<const char*>(aData), aSize);
  std::ofstream(gRoot / "z" / "resource" / "fuzz.rsc", std::ios::binary) << bytes;
  CCoeEnv env;
  TInt offset = 0;
  TRAPD(error, offset = env.AddResourceFileL(KResourceFile));
  if (error == KErrCorrupt) return 0;
  if (error != KErrNone || (offset & 0xFFF) != 0) abort();
  std::string text;
  for (const auto& [place, expected] : AsciiLines(bytes)) {
    if (Read(env, offset | place, text) != KErrNone || text != expected) abort();
  }
  env.DeleteResourceFile(offset);
  if (Read(env, offset | 1, text) != KErrNotFound) abort();
  return 0;
}
