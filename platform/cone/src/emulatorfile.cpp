// Files of the emulated drives.
#include <emulatorfile.h>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string Root() {
  const char* root = std::getenv("EMULATOR_ROOT");
  return root && *root ? root : "build/emulator";
}

// The entry of aFolder whose name is aName in any case; empty when none.
std::string FindEntry(const std::string& aFolder, const std::string& aName) {
  std::string found;
  if (DIR* dir = opendir(aFolder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (strcasecmp(entry->d_name, aName.c_str()) == 0) {
        found = aFolder + '/' + entry->d_name;
        break;
      }
    }
    closedir(dir);
  }
  return found;
}

}  // namespace

std::string EmulatorFilePath(const TDesC16& aName) {
  if (aName.Length() < 4 || aName[1] != ':' || aName[2] != '\\') return std::string();
  const TText drive = aName[0] | 0x20;
  if (drive < 'a' || drive > 'z') return std::string();
  std::string path = FindEntry(Root(), std::string(1, char(drive)));
  std::string part;
  for (TInt i = 3; i <= aName.Length() && !path.empty(); ++i) {
    if (i < aName.Length() && aName[i] != '\\') {
      const TText c = aName[i];
      if (c < 0x20 || c >= 0x7f || c == '/') return std::string();
      part += char(c);
      continue;
    }
    if (part.empty() || part == "." || part == "..") return std::string();
    path = FindEntry(path, part);
    part.clear();
  }
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path : std::string();
}

TInt ReadEmulatorFile(const TDesC16& aName, size_t aMaxBytes, std::string& aBytes) {
  const std::string path = EmulatorFilePath(aName);
  FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!file) return KErrNotFound;
  aBytes.clear();
  char buffer[4096];
  size_t read;
  TInt error = KErrNone;
  while (error == KErrNone && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (aBytes.size() + read > aMaxBytes) {
      error = KErrTooBig;
    } else {
      aBytes.append(buffer, read);
    }
  }
  std::fclose(file);
  return error;
}

TBool DecodeUtf8(const std::string& aBytes, std::u16string& aText) {
  aText.clear();
  for (size_t i = 0; i < aBytes.size();) {
    const unsigned char lead = aBytes[i];
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > aBytes.size()) return EFalse;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = aBytes[i + k];
      if ((next >> 6) != 2) return EFalse;
      code = code << 6 | (next & 0x3F);
    }
    static const char32_t KLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < KLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return EFalse;
    aText += code > 0xFFFF ? u'\uFFFD' : char16_t(code);
    i += length;
  }
  return ETrue;
}
