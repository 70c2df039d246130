// CEikonEnv: bitmaps of the icon files.
#include <eikenv.h>
#include <emulatorfile.h>
#include <fbs.h>

#include <map>
#include <sstream>

namespace {

// Builds a CFbsBitmap from a text icon file. The file is read whole, FindIcon scans it once for
// palette lines and for the rows of the wanted bitmap, and CreateBitmapL then turns each row
// character into a 64K-colour or 256-grey pixel through the palette. The palette covers the whole
// file, so colour lines anywhere, even after the bitmap, take part, and a later line for a
// character replaces an earlier one.
const TInt KMaxIconFileBytes = 1 << 20;
const TInt KMaxIconSide = 256;

// The rows of the bitmap aId, its size and mode; KErrNotFound when the
// file has no such bitmap, KErrCorrupt when it is not in the format.
struct TIcon {
  TSize iSize;
  TDisplayMode iMode = ENone;
  std::string iRows;  // iSize.iHeight rows of iSize.iWidth palette characters
};

// The first line must be the header. After a bitmap line, rowsLeft counts the rows still owed, and
// those lines are taken as rows without keyword parsing, even when empty or starting with '#'.
// Only the wanted bitmap's rows are width-checked and kept.
TInt FindIcon(const std::string& aBytes, TInt aId, std::map<char, TRgb>& aPalette, TIcon& aIcon) {
  std::istringstream lines(aBytes);
  std::string line;
  if (!std::getline(lines, line) || (line != "KIVMBM" && line != "KIVMBM\r")) return KErrCorrupt;
  TInt rowsLeft = 0;
  TBool wanted = EFalse, found = EFalse;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rowsLeft > 0) {
      if (TInt(line.size()) != aIcon.iSize.iWidth && wanted) return KErrCorrupt;
      if (wanted) aIcon.iRows += line;
      // The comma sets both flags; found then keeps a later bitmap with the same id from being
      // taken.
      if (--rowsLeft == 0 && wanted) found = ETrue, wanted = EFalse;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "colour") {
      std::string key, value;
      if (!(words >> key >> value) || key.size() != 1 || value.size() != 6 ||
          value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return KErrCorrupt;
      aPalette[key[0]] = TRgb::Color16M(TUint32(std::stoul(value, nullptr, 16)));
    } else if (keyword == "bitmap") {
      TInt id = 0, width = 0, height = 0;
      std::string mode, rest;
      // A successful read into rest means extra text on the line, which is rejected.
      if (!(words >> id >> width >> height >> mode) || (words >> rest) || width < 1 || height < 1 ||
          width > KMaxIconSide || height > KMaxIconSide || (mode != "color64k" && mode != "gray256"))
        return KErrCorrupt;
      rowsLeft = height;
      if (id == aId && !found) {
        wanted = ETrue;
        aIcon.iSize = TSize(width, height);
        aIcon.iMode = mode == "color64k" ? EColor64K : EGray256;
      }
    } else {
      return KErrCorrupt;
    }
  }
  // A file that ends before its last bitmap's rows are all present is corrupt, even when the
  // wanted bitmap itself was complete.
  if (rowsLeft > 0) return KErrCorrupt;
  return found ? KErrNone : KErrNotFound;
}

}  // namespace

CFbsBitmap* CEikonEnv::CreateBitmapL(const TDesC& aFileName, TInt aId) {
  std::string bytes;
  TInt error = ReadEmulatorFile(aFileName, KMaxIconFileBytes, bytes);
  // The read is capped at KMaxIconFileBytes (1 MiB), and a file past the cap is reported as
  // corrupt rather than too big.
  if (error == KErrTooBig) error = KErrCorrupt;
  User::LeaveIfError(error);
  std::map<char, TRgb> palette;
  TIcon icon;
  User::LeaveIfError(FindIcon(bytes, aId, palette, icon));
  CFbsBitmap* bitmap = new (ELeave) CFbsBitmap;
  // Stays on the cleanup stack while pixels are filled, so a leave on a character missing from the
  // palette frees it.
  CleanupStack::PushL(bitmap);
  User::LeaveIfError(bitmap->Create(icon.iSize, icon.iMode));
  for (TInt y = 0; y < icon.iSize.iHeight; ++y) {
    // Rows are addressed by DataStride rather than width, because each row's storage can be wider
    // than its pixels.
    TUint8* row = reinterpret_cast<TUint8*>(bitmap->DataAddress()) + y * bitmap->DataStride();
    for (TInt x = 0; x < icon.iSize.iWidth; ++x) {
      const auto colour = palette.find(icon.iRows[y * icon.iSize.iWidth + x]);
      if (colour == palette.end()) User::Leave(KErrCorrupt);
      if (icon.iMode == EGray256) {
        row[x] = TUint8(colour->second.Gray256());
      } else {
        // EColor64K pixels take two bytes each, low byte first.
        const TInt pixel = colour->second.Color64K();
        row[2 * x] = TUint8(pixel);
        row[2 * x + 1] = TUint8(pixel >> 8);
      }
    }
  }
  CleanupStack::Pop(bitmap);
  return bitmap;
}
