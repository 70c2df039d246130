// The emulated drives: c/, d/ and z/ under the emulator root.
#include "drives.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

std::string EmulatorRoot() {
  const char* root = std::getenv("EMULATOR_ROOT");
  // An unset or empty EMULATOR_ROOT falls back to the relative folder, so paths then depend on the
  // working directory.
  return root && *root ? root : "build/emulator";
}

// Characters a platform file name cannot hold.
TBool IsBadNameChar(TText aChar) {
  // Stricter than TParse: the wildcards are refused here, and so is a colon, since parts are only
  // scanned after the drive's "X:\".
  return aChar < 0x20 || aChar == '/' || aChar == '<' || aChar == '>' || aChar == ':' || aChar == '"' || aChar == '|' ||
         aChar == '*' || aChar == '?';
}

// Encodes one UTF-16 unit as one to three UTF-8 bytes; for example 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& aOut, TText aChar) {
  if (aChar < 0x80) {
    aOut += char(aChar);
  } else if (aChar < 0x800) {
    aOut += char(0xC0 | (aChar >> 6));
    aOut += char(0x80 | (aChar & 0x3F));
  } else {
    aOut += char(0xE0 | (aChar >> 12));
    aOut += char(0x80 | ((aChar >> 6) & 0x3F));
    aOut += char(0x80 | (aChar & 0x3F));
  }
}

// The entry of aFolder whose name matches aPart in any case, else aPart in
// lower case.
std::string MatchInFolder(const std::string& aFolder, const std::string& aPart) {
  // A folder that cannot be opened, such as one not made yet, skips straight to the lower-case
  // spelling; the first case-insensitive match wins.
  if (DIR* dir = opendir(aFolder.c_str())) {
    std::string found;
    while (dirent* entry = readdir(dir)) {
      if (strcasecmp(entry->d_name, aPart.c_str()) == 0) {
        found = entry->d_name;
        break;
      }
    }
    closedir(dir);
    if (!found.empty()) {
      return found;
    }
  }
  std::string lower = aPart;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = char(c - 'A' + 'a');
    }
  }
  return lower;
}

}  // namespace

TInt ResolveName(const TDesC16& aSessionPath, const TDesC16& aName, TResolvedName& aResolved) {
  // The full platform name: drive, then the path from the root.
  std::u16string full;
  const TText* name = aName.Ptr();
  const TInt length = aName.Length();
  if (length >= 2 && name[1] == ':') {
    full.assign(reinterpret_cast<const char16_t*>(name), length);
  } else if (length >= 1 && name[0] == '\\') {
    // A name starting with "\" keeps only the drive of the session path: session "D:\Data\" and
    // "\top.txt" give "D:\top.txt".
    full.assign(reinterpret_cast<const char16_t*>(aSessionPath.Ptr()), aSessionPath.Length() >= 2 ? 2 : 0);
    full.append(reinterpret_cast<const char16_t*>(name), length);
  } else {
    full.assign(reinterpret_cast<const char16_t*>(aSessionPath.Ptr()), aSessionPath.Length());
    full.append(reinterpret_cast<const char16_t*>(name), length);
  }
  // Refuses names with no root after the drive, such as "C:x".
  if (full.size() < 3 || full[1] != u':' || full[2] != u'\\') {
    return KErrBadName;
  }
  const char16_t drive = full[0] | 0x20;
  if (drive != u'c' && drive != u'd' && drive != u'z') {
    // A letter drive other than C:, D: and Z: is KErrNotReady ("E:"); anything else is KErrBadName
    // ("1:").
    return full[0] >= u'A' && (full[0] | 0x20) >= u'a' && (full[0] | 0x20) <= u'z' ? KErrNotReady : KErrBadName;
  }
  // The parts after the root; "." stays, ".." goes up, but never above the
  // drive's root.
  std::vector<std::string> parts;
  std::string part;
  bool partStarted = false;
  // Runs one past the end so the last part is flushed; "C:\a\.\b\..\c.txt" leaves the parts a and
  // c.txt.
  for (size_t i = 3; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == u'\\') {
      if (!partStarted) {
        if (i == full.size()) {
          break;  // a trailing "\": the name is a folder
        }
        return KErrBadName;  // "\\"
      }
      if (part == "..") {
        if (parts.empty()) {
          return KErrBadName;
        }
        parts.pop_back();
      } else if (part != ".") {
        parts.push_back(part);
      }
      part.clear();
      partStarted = false;
      continue;
    }
    if (IsBadNameChar(TText(full[i]))) {
      return KErrBadName;
    }
    AppendUtf8(part, TText(full[i]));
    partStarted = true;
  }
  std::string path = EmulatorRoot() + '/' + char(drive);
  for (const std::string& each : parts) {
    // Each part is matched against the host folder built so far, so existing folders keep their
    // spelling on disk and only new ones go lower case.
    path += '/' + MatchInFolder(path, each);
    struct stat info;
    // lstat sees the link itself, so a link anywhere on the way, the last part included, is
    // refused.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      return KErrBadName;
    }
  }
  aResolved.iHostPath = path;
  aResolved.iReadOnly = drive == u'z';
  return KErrNone;
}

TInt HostError(int aErrno) {
  switch (aErrno) {
    case ENOENT:
      return KErrNotFound;
    case ENOTDIR:
      return KErrPathNotFound;
    case EEXIST:
      return KErrAlreadyExists;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return KErrAccessDenied;
    case ENOSPC:
      return KErrDiskFull;
    case ENAMETOOLONG:
      return KErrBadName;
    case ENOMEM:
      return KErrNoMemory;
    default:
      return KErrGeneral;
  }
}
