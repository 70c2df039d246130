// Fonts of the machine's faces: fontconfig finds the face file for a family
// name, weight and posture; FreeType sizes it by its cell and renders
// hinted monochrome glyphs with integer advances.
#include "font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <map>
#include <tuple>

namespace {

// FreeType allows one library across threads when faces are made and freed
// under a lock; fontconfig's matching and the face cache share it.
std::mutex gLock;
FT_Library gLibrary = nullptr;

struct TFaceFile {
  std::string iFile;
  int iIndex;
};
typedef std::tuple<std::u16string, TBool, TBool> TFaceKey;
std::map<TFaceKey, TFaceFile> gFaceFiles;

// The family name for fontconfig. The machine's families have ASCII names,
// so other characters cannot name one of them and become '?'.
std::string FamilyName(const std::u16string& aFamily) {
  std::string name;
  for (char16_t code : aFamily) name += code < 0x80 ? char(code) : '?';
  return name;
}

// fontconfig's best match for the family; false when it knows no face.
bool MatchFace(const std::u16string& aFamily, TBool aBold, TBool aItalic, TFaceFile& aFace) {
  const TFaceKey key(aFamily, aBold, aItalic);
  auto known = gFaceFiles.find(key);
  if (known != gFaceFiles.end()) {
    aFace = known->second;
    return true;
  }
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyName(aFamily).c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, aBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, aItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  int index = 0;
  const bool found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (found) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    aFace.iFile = reinterpret_cast<const char*>(file);
    aFace.iIndex = index;
    gFaceFiles.emplace(key, aFace);
  }
  if (match) FcPatternDestroy(match);
  return found;
}

TInt Rounded26_6(FT_Pos aValue) { return TInt((aValue + 32) >> 6); }

class CFreeTypeFont : public gdi::CStoreFont {
public:
  CFreeTypeFont(const TFontSpec& aFontSpecInTwips, TInt aAscent, TInt aDescent, TInt aMaxAdvance, FT_Face aFace)
      : CStoreFont(aFontSpecInTwips, aAscent, aDescent, aMaxAdvance), iFace(aFace) {}
  ~CFreeTypeFont() {
    std::lock_guard<std::mutex> hold(gLock);
    FT_Done_Face(iFace);
  }

protected:
  void Render(TUint aCode, gdi::TGlyph& aGlyph) const override {
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    const FT_UInt index = FT_Get_Char_Index(iFace, aCode);
    if (FT_Load_Glyph(iFace, index, flags) != 0 && (index == 0 || FT_Load_Glyph(iFace, 0, flags) != 0)) return;
    const FT_GlyphSlot slot = iFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const TInt width = TInt(bitmap.width), height = TInt(bitmap.rows);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    aGlyph.iBitmap.assign(std::size_t(width) * height, 0);
    const TInt pitch = std::abs(bitmap.pitch);
    for (TInt y = 0; y < height; ++y) {
      const unsigned char* row = bitmap.buffer + y * pitch;
      for (TInt x = 0; x < width; ++x) {
        const bool ink = mono ? row[x >> 3] >> (7 - (x & 7)) & 1 : row[x] >= 128;
        aGlyph.iBitmap[std::size_t(y) * width + x] = ink ? 255 : 0;
      }
    }
    aGlyph.iMetrics =
        TOpenFontCharMetrics(width, height, slot->bitmap_left, slot->bitmap_top, Rounded26_6(slot->advance.x));
  }

private:
  FT_Face iFace;
};

}  // namespace

TInt gdi::NewFreeTypeFont(const std::u16string& aFamily, const TFontSpec& aFontSpecInTwips, CStoreFont*& aFont) {
  aFont = nullptr;
  std::lock_guard<std::mutex> hold(gLock);
  if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) {
    gLibrary = nullptr;
    return KErrNoMemory;
  }
  const TBool bold = aFontSpecInTwips.iFontStyle.StrokeWeight() == EStrokeWeightBold;
  const TBool italic = aFontSpecInTwips.iFontStyle.Posture() == EPostureItalic;
  TFaceFile file;
  if (!MatchFace(aFamily, bold, italic, file)) return KErrNotFound;
  FT_Face face;
  if (FT_New_Face(gLibrary, file.iFile.c_str(), file.iIndex, &face) != 0) return KErrNotFound;
  const TInt height = aFontSpecInTwips.iHeight / KTwipsPerPixel;
  // The em that makes ascender - descender (the cell) the height.
  const FT_Long cell = face->ascender - face->descender;
  if (!FT_IS_SCALABLE(face) || cell <= 0) {
    FT_Done_Face(face);
    return KErrNotFound;
  }
  FT_Size_RequestRec request = {};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  request.height = FT_Long(TInt64(height) * 64 * face->units_per_EM / cell);
  if (request.height < 1) request.height = 1;
  if (FT_Request_Size(face, &request) != 0) {
    FT_Done_Face(face);
    return KErrNoMemory;
  }
  const TInt ascent = TInt((TInt64(height) * face->ascender + cell / 2) / cell);
  const TInt maxAdvance = Rounded26_6(face->size->metrics.max_advance);
  aFont = new CFreeTypeFont(aFontSpecInTwips, ascent, height - ascent, maxAdvance, face);
  if (!aFont) {
    FT_Done_Face(face);
    return KErrNoMemory;
  }
  return KErrNone;
}
