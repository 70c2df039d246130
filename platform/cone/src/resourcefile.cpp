// CCoeEnv: the resource files and simulated keys.
#include <coeaui.h>
#include <coemain.h>
#include <emulatorfile.h>

#include <map>
#include <sstream>
#include <vector>

namespace {

// Bigger files are refused as corrupt.
const TInt KMaxResourceFileBytes = 1 << 20;
const TInt KMaxSignature = 0xFFFFF;
const TInt KMaxPlace = 0xFFF;
// A place takes the low 12 bits of an id; the signature sits above them.
const TInt KPlaceBits = 12;

struct TResourceFile {
  TInt iOffset;
  std::map<TInt, std::u16string> iTexts;  // by place
};

// Parses the whole file; EFalse when it is not in the format.
TBool Parse(const std::string& aBytes, TResourceFile& aFile) {
  std::istringstream lines(aBytes);
  std::string line;
  TBool first = ETrue;
  while (std::getline(lines, line)) {
    // Dropping a trailing CR lets files with CRLF line ends parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = EFalse;
      unsigned long signature = 0;
      size_t used = 0;
      // At most 12 characters leaves room for at most five hex digits after the prefix.
      if (line.rfind("KIVRSC ", 0) != 0 || line.size() > 12) return EFalse;
      try {
        signature = std::stoul(line.substr(7), &used, 16);
      } catch (...) {
        return EFalse;
      }
      // The hex must fill the rest of the line: "KIVRSC 1A" gives signature 0x1A and offset
      // 0x1A000.
      if (used != line.size() - 7 || signature > TUint(KMaxSignature)) return EFalse;
      aFile.iOffset = TInt(signature << KPlaceBits);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    // The place is one to four digits before the first space; a leading space or a fifth digit
    // rejects the file.
    if (space == 0 || space > 4 || space == std::string::npos) return EFalse;
    TInt place = 0;
    for (size_t i = 0; i < space; ++i) {
      if (line[i] < '0' || line[i] > '9') return EFalse;
      place = place * 10 + (line[i] - '0');
    }
    std::u16string text;
    // A repeated place or bad UTF-8 in any line rejects the whole file.
    if (place < 1 || place > KMaxPlace || aFile.iTexts.count(place) || !DecodeUtf8(line.substr(space + 1), text))
      return EFalse;
    aFile.iTexts[place] = text;
  }
  // A file with no header line at all is not in the format.
  return !first;
}

}  // namespace

class CCoeResourceFiles {
public:
  // The same offset may occur more than once; lookups go newest first.
  std::vector<TResourceFile> iFiles;  // in the order added
};

TInt CCoeEnv::AddResourceFileL(const TDesC& aFileName) {
  std::string bytes;
  const TInt error = ReadEmulatorFile(aFileName, KMaxResourceFileBytes, bytes);
  // A file over the limit leaves as KErrCorrupt; other read errors leave as they are.
  if (error == KErrTooBig) User::Leave(KErrCorrupt);
  User::LeaveIfError(error);
  TResourceFile file;
  if (!Parse(bytes, file)) User::Leave(KErrCorrupt);
  if (!iResourceFiles) iResourceFiles = new (ELeave) CCoeResourceFiles;
  // A failed vector growth becomes a leave with KErrNoMemory.
  try {
    iResourceFiles->iFiles.push_back(std::move(file));
  } catch (const std::bad_alloc&) {
    User::Leave(KErrNoMemory);
  }
  return iResourceFiles->iFiles.back().iOffset;
}

// Removes the most recent addition with that offset; an unknown offset is ignored.
void CCoeEnv::DeleteResourceFile(TInt aOffset) {
  if (!iResourceFiles) return;
  std::vector<TResourceFile>& files = iResourceFiles->iFiles;
  for (auto file = files.rbegin(); file != files.rend(); ++file) {
    if (file->iOffset == aOffset) {
      // std::next(file).base() is the forward iterator at the element file refers to.
      files.erase(std::next(file).base());
      return;
    }
  }
}

void CCoeEnv::DeleteResourceFiles() {
  delete iResourceFiles;
  iResourceFiles = nullptr;
}

HBufC* CCoeEnv::AllocReadResourceLC(TInt aResourceId) const {
  // Id 0x1A005 splits into offset 0x1A000 and place 5.
  const TInt offset = aResourceId & ~KMaxPlace;
  const TInt place = aResourceId & KMaxPlace;
  if (iResourceFiles) {
    for (auto file = iResourceFiles->iFiles.rbegin(); file != iResourceFiles->iFiles.rend(); ++file) {
      if (file->iOffset != offset) continue;
      const auto text = file->iTexts.find(place);
      // A newer file with the same offset that lacks the place does not hide an older one that has
      // it.
      if (text == file->iTexts.end()) continue;
      // The copy stays on the cleanup stack for the caller to pop.
      HBufC* copy = HBufC::NewLC(TInt(text->second.size()));
      copy->Des().Copy(TPtrC(reinterpret_cast<const TText*>(text->second.data()), TInt(text->second.size())));
      return copy;
    }
  }
  User::Leave(KErrNotFound);
  return nullptr;
}

// With no application UI the key is dropped. The null destination means only the stack and
// HandleKeyEventL see it.
void CCoeEnv::SimulateKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (!iAppUi) return;
  TWsEvent event;
  event.SetType(aType);
  event.SetHandle(iRootWin.ClientHandle());
  *event.Key() = aKeyEvent;
  iAppUi->HandleWsEventL(event, nullptr);
}
