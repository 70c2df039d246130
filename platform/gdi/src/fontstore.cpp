// FontStore: the typefaces every device lists and the shared fonts; the
// fonts' common metrics and glyph cache; the devices' twips and fonts.
#include "font.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The platform's typefaces and the machine's families that draw them.
struct TAlias {
  // The platform name devices list and callers ask for. iFamily is the machine family that
  // replaces it when a FreeType face is looked up. iFlags become the listed typeface's
  // proportional, serif and symbol attributes.
  const TText16* iName;
  const char* iFamily;
  TInt iFlags;
};
// Each entry is one listed typeface, in this order, so its position is the typeface index devices
// report. Several names may share a family, as Arial and SwissA do.
const TAlias KAliases[] = {
    {u"System", "DejaVu Sans", TTypeface::EProportional},
    {u"Arial", "Liberation Sans", TTypeface::EProportional},
    {u"SwissA", "Liberation Sans", TTypeface::EProportional},
    {u"NewTimes", "Liberation Serif", TTypeface::EProportional | TTypeface::ESerif},
    {u"NewCourier", "Liberation Mono", 0},
};

// The heights a scalable typeface offers, in points.
const TInt KScalableHeightsInPoints[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36};

// Holds the support record that devices report and the twips heights that FontHeightInTwips
// indexes. The count, minimum and maximum in iSupport come from the same vector.
struct TListedTypeface {
  TTypefaceSupport iSupport;
  std::vector<TInt> iHeightsInTwips;
};

// The name is cut to KMaxTypefaceNameLength. Heights {120, 360} give a count of 2, a minimum of
// 120 and a maximum of 360. With no heights, the minimum and maximum stay as TTypefaceSupport left
// them.
TListedTypeface Listed(const TDesC& aName, TInt aFlags, TBool aIsScalable, const std::vector<TInt>& aHeights) {
  TListedTypeface listed;
  listed.iSupport.iTypeface.iName = aName.Left(KMaxTypefaceNameLength);
  listed.iSupport.iTypeface.SetIsProportional(aFlags & TTypeface::EProportional);
  listed.iSupport.iTypeface.SetIsSerif(aFlags & TTypeface::ESerif);
  listed.iSupport.iTypeface.SetIsSymbol(aFlags & TTypeface::ESymbol);
  listed.iSupport.iIsScalable = aIsScalable;
  listed.iSupport.iNumHeights = TInt(aHeights.size());
  if (!aHeights.empty()) {
    listed.iSupport.iMinHeightInTwips = *std::min_element(aHeights.begin(), aHeights.end());
    listed.iSupport.iMaxHeightInTwips = *std::max_element(aHeights.begin(), aHeights.end());
  }
  listed.iHeightsInTwips = aHeights;
  return listed;
}

// Points times 20 gives twips, so the heights run from 120 to 720. Every alias is listed as
// scalable with that same list.
std::vector<TListedTypeface> MachineTypefaces() {
  std::vector<TInt> heights;
  for (TInt points : KScalableHeightsInPoints) heights.push_back(points * 20);
  std::vector<TListedTypeface> typefaces;
  for (const TAlias& alias : KAliases) typefaces.push_back(Listed(TPtrC(alias.iName), alias.iFlags, ETrue, heights));
  return typefaces;
}

// The process's one store, read and written only under iLock. While iTestTypefaces is set, test
// listings replace the machine ones, and any name among them resolves to the test font.
struct TStore {
  std::mutex iLock;
  std::vector<TListedTypeface> iTypefaces = MachineTypefaces();
  TBool iTestTypefaces = EFalse;
  TBool iUseTestFont = EFalse;
  // Holds only the FreeType fonts made by GetNearestFontInPixels. Each is deleted in ReleaseFont
  // when its iUsers reaches zero. The test font is never in it.
  std::vector<gdi::CStoreFont*> iFonts;  // shared, counted
};

// As a function-local static, the store and its machine listings are built on first use, and C++
// makes that initialisation thread-safe.
TStore& Store() {
  static TStore store;
  return store;
}

// Compares in 64 bits before narrowing, so out-of-range values saturate instead of wrapping.
TInt Clamp(TInt64 aValue, TInt aMin, TInt aMax) { return aValue < aMin ? aMin : aValue > aMax ? aMax : TInt(aValue); }

// Rounds half away from zero.
TInt DivideRounded(TInt64 aValue, TInt aDivisor) {
  // Rounding the magnitude and then restoring the sign sends halves away from zero. With a divisor
  // of 10, 15 gives (15+5)/10 = 2 and -15 gives -2. The divisor must be positive.
  const TInt64 quotient = aValue >= 0 ? (aValue + aDivisor / 2) / aDivisor : -((-aValue + aDivisor / 2) / aDivisor);
  return Clamp(quotient, KMinTInt, KMaxTInt);
}

// The store's font for a font spec in twips of a map.
TInt NearestFont(const MGraphicsDeviceMap& aMap, CFont*& aFont, const TFontSpec& aFontSpec) {
  // Only the height changes unit, through the map's vertical conversion, so a zoom's font follows
  // its zoom. The name and style pass unchanged.
  TFontSpec inPixels = aFontSpec;
  inPixels.iHeight = aMap.VerticalTwipsToPixels(aFontSpec.iHeight);
  return FontStore::GetNearestFontInPixels(aFont, inPixels);
}

// Every device's conversion, and a zoom's without a device.
TInt Pixels(TInt aTwips) { return DivideRounded(aTwips, KTwipsPerPixel); }
// Widens before multiplying, so large pixel counts saturate at the TInt limits.
TInt Twips(TInt aPixels) { return Clamp(TInt64(aPixels) * KTwipsPerPixel, KMinTInt, KMaxTInt); }

}  // namespace

// Fonts

TInt CFont::TextWidthInPixels(const TDesC& aText) const { return MeasureText(aText); }

// Sums the advances from start to end. The input range is clamped so that start <= end <= length,
// and a reversed range measures nothing. Bounds gather only glyphs with ink, placed at the pen
// position with y growing down from the baseline. A bearing Y of 7 with height 9 spans rows -7 to
// 2.
TInt CFont::MeasureText(const TDesC& aText, const TMeasureTextInput* aInput, TMeasureTextOutput* aOutput) const {
  TInt start = 0, end = aText.Length();
  if (aInput) {
    start = Clamp(aInput->iStartInputChar, 0, end);
    end = Clamp(aInput->iEndInputChar, start, end);
  }
  TInt64 advance = 0;
  TRect bounds;
  for (TInt i = start; i < end; ++i) {
    TOpenFontCharMetrics metrics;
    const TUint8* bitmap;
    TSize size;
    GetCharacterData(aText[i], metrics, bitmap, size);
    if (aOutput && metrics.Width() > 0 && metrics.Height() > 0) {
      const TInt left = Clamp(advance + metrics.HorizBearingX(), KMinTInt, KMaxTInt);
      bounds.BoundingRect(TRect(TPoint(left, -metrics.HorizBearingY()), TSize(metrics.Width(), metrics.Height())));
    }
    advance += metrics.HorizAdvance();
  }
  if (aOutput) {
    aOutput->iChars = end - start;
    aOutput->iBounds = bounds;
  }
  return Clamp(advance, KMinTInt, KMaxTInt);
}

namespace gdi {

// The glyph's bitmap cut to the pixels it inks, so that its metrics are
// its ink box; nothing at all for a glyph without ink.
void CropToInk(TGlyph& aGlyph) {
  const TOpenFontCharMetrics& metrics = aGlyph.iMetrics;
  const TInt width = metrics.Width(), height = metrics.Height();
  TInt left = width, right = 0, top = height, bottom = 0;
  for (TInt y = 0; y < height; ++y) {
    for (TInt x = 0; x < width; ++x) {
      if (aGlyph.iBitmap[std::size_t(y) * width + x]) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
    }
  }
  // A glyph whose ink already fills its box keeps its bitmap and metrics.
  if (left == 0 && top == 0 && right == width && bottom == height) return;
  std::vector<TUint8> ink;
  if (left < right) {
    for (TInt y = top; y < bottom; ++y) {
      const auto row = aGlyph.iBitmap.begin() + std::size_t(y) * width;
      ink.insert(ink.end(), row + left, row + right);
    }
  } else {
    // With no ink the loops leave left at width and right at 0. The glyph then becomes 0 x 0 with
    // its bearings and advance kept.
    left = right = top = bottom = 0;
  }
  aGlyph.iBitmap.swap(ink);
  // Cutting left columns and top rows shifts the bearings by the same amounts. A 10x12 bitmap
  // inked over columns 2–7 and rows 3–11 becomes 6x9, with bearing X +2 and bearing Y -3.
  aGlyph.iMetrics = TOpenFontCharMetrics(right - left, bottom - top, metrics.HorizBearingX() + left,
                                         metrics.HorizBearingY() - top, metrics.HorizAdvance());
}

CStoreFont::CStoreFont(const TFontSpec& aFontSpecInTwips, TInt aAscent, TInt aDescent, TInt aMaxAdvance)
    : iUsers(0),
      iFontSpecInTwips(aFontSpecInTwips),
      iAscent(aAscent),
      iDescent(aDescent),
      iMaxAdvance(aMaxAdvance),
      iLatin{} {}

// A non-null iLatin entry was stored with release only after its glyph was complete, so this
// acquire load sees the finished glyph. Otherwise the map is searched under the lock, and each
// code is rendered and cropped once. Node references of an unordered_map survive rehashing, so
// returned references and cached pointers last as long as the font.
const TGlyph& CStoreFont::Glyph(TUint aCode) const {
  if (aCode < 256) {
    if (const TGlyph* latin = iLatin[aCode].load(std::memory_order_acquire)) return *latin;
  }
  std::lock_guard<std::mutex> hold(iLock);
  auto found = iGlyphs.find(aCode);
  if (found == iGlyphs.end()) {
    // The entry is inserted before Render fills it. All of this runs under iLock, so no other
    // thread can see it half made.
    found = iGlyphs.emplace(aCode, TGlyph()).first;
    Render(aCode, found->second);
    CropToInk(found->second);
  }
  // Repeating the store is harmless, since it always names the same node.
  if (aCode < 256) iLatin[aCode].store(&found->second, std::memory_order_release);
  return found->second;
}

CFont::TCharacterDataAvailability CStoreFont::GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics,
                                                               const TUint8*& aBitmap, TSize& aBitmapSize) const {
  // The bitmap pointer refers into the cached glyph, so it lives as long as the font. An inkless
  // glyph reports a size of 0 x 0.
  const TGlyph& glyph = Glyph(aCode);
  aMetrics = glyph.iMetrics;
  aBitmap = glyph.iBitmap.data();
  aBitmapSize = TSize(glyph.iMetrics.Width(), glyph.iMetrics.Height());
  return EAllCharacterData;
}

}  // namespace gdi

// The store

TInt FontStore::NumTypefaces() {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  return TInt(store.iTypefaces.size());
}

void FontStore::TypefaceSupport(TTypefaceSupport& aTypefaceSupport, TInt aTypefaceIndex) {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  // An index out of range yields a default-constructed TTypefaceSupport.
  aTypefaceSupport = aTypefaceIndex >= 0 && aTypefaceIndex < TInt(store.iTypefaces.size())
                         ? store.iTypefaces[aTypefaceIndex].iSupport
                         : TTypefaceSupport();
}

TInt FontStore::FontHeightInTwips(TInt aTypefaceIndex, TInt aHeightIndex) {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  // An index out of range for either the typeface or the height yields 0.
  if (aTypefaceIndex < 0 || aTypefaceIndex >= TInt(store.iTypefaces.size())) return 0;
  const std::vector<TInt>& heights = store.iTypefaces[aTypefaceIndex].iHeightsInTwips;
  return aHeightIndex >= 0 && aHeightIndex < TInt(heights.size()) ? heights[aHeightIndex] : 0;
}

TInt FontStore::GetNearestFontInPixels(CFont*& aFont, const TFontSpec& aFontSpec) {
  aFont = nullptr;
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  const TDesC& name = aFontSpec.iTypeface.iName;
  // The test font answers when it is forced, when the test typeface is named, or when test
  // listings are in place and name it. The test font is not counted.
  TBool test = store.iUseTestFont || name == KTestTypefaceName;
  if (store.iTestTypefaces) {
    for (const TListedTypeface& listed : store.iTypefaces) test = test || listed.iSupport.iTypeface.iName == name;
  }
  if (test) {
    aFont = const_cast<gdi::CStoreFont*>(&gdi::TheTestFont());
    return KErrNone;
  }

  // Fonts are keyed in twips: the pixel height is clamped to 1..KMaxFontHeightInPixels, then
  // multiplied by KTwipsPerPixel. The print position is dropped, so requests that differ only
  // there share one font.
  TFontSpec spec(name, Clamp(aFontSpec.iHeight, 1, KMaxFontHeightInPixels) * KTwipsPerPixel);
  spec.iTypeface = aFontSpec.iTypeface;
  spec.iFontStyle = TFontStyle(aFontSpec.iFontStyle.Posture(), aFontSpec.iFontStyle.StrokeWeight(), EPrintPosNormal);
  // A linear search, and a match gains a user that ReleaseFont must give back.
  for (gdi::CStoreFont* font : store.iFonts) {
    if (font->FontSpecInTwips() == spec) {
      ++font->iUsers;
      aFont = font;
      return KErrNone;
    }
  }

  std::u16string family(name.Ptr(), name.Length());
  for (const TAlias& alias : KAliases) {
    // A listed alias replaces the platform name with its machine family. Other names reach
    // fontconfig as they are.
    if (TPtrC(alias.iName) == name) family = std::u16string(alias.iFamily, alias.iFamily + strlen(alias.iFamily));
  }
  gdi::CStoreFont* font = nullptr;
  const TInt error = gdi::NewFreeTypeFont(family, spec, font);
  // When no face is found, the test font is used instead of returning an error. Other errors pass
  // out with aFont still null.
  if (error == KErrNotFound) {
    aFont = const_cast<gdi::CStoreFont*>(&gdi::TheTestFont());
    return KErrNone;
  }
  if (error != KErrNone) return error;
  store.iFonts.push_back(font);
  font->iUsers = 1;
  aFont = font;
  return KErrNone;
}

void FontStore::ReleaseFont(CFont* aFont) {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  auto found = std::find(store.iFonts.begin(), store.iFonts.end(), aFont);
  // Fonts the store does not hold, such as the test font, are left alone.
  if (found == store.iFonts.end()) return;
  if (--(*found)->iUsers == 0) {
    delete *found;
    store.iFonts.erase(found);
  }
}

void FontStore::ShareFont(const CFont* aFont) {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  auto found = std::find(store.iFonts.begin(), store.iFonts.end(), aFont);
  // Each share must be paired with a ReleaseFont, or the font is never deleted.
  if (found != store.iFonts.end()) ++(*found)->iUsers;
}

const CFont& FontStore::TestFont() { return gdi::TheTestFont(); }

void FontStore::UseTestFont(TBool aOn) {
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  store.iUseTestFont = aOn;
}

void FontStore::SetTestTypefacesL(const TTestTypeface* aTypefaces, TInt aCount) {
  std::vector<TListedTypeface> typefaces;
  for (TInt i = 0; i < aCount; ++i) {
    const TTestTypeface& typeface = aTypefaces[i];
    // A negative height count counts as none, and every test typeface is listed as proportional.
    std::vector<TInt> heights(typeface.iHeightsInTwips, typeface.iHeightsInTwips + std::max(typeface.iNumHeights, 0));
    typefaces.push_back(Listed(TPtrC(typeface.iName), TTypeface::EProportional, typeface.iIsScalable, heights));
  }
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  // The old listings move into the local vector. The lock guard is declared later and so is
  // destroyed first, which frees the old listings outside the lock.
  store.iTypefaces.swap(typefaces);
  store.iTestTypefaces = ETrue;
}

void FontStore::ResetTypefaces() {
  std::vector<TListedTypeface> typefaces = MachineTypefaces();
  TStore& store = Store();
  std::lock_guard<std::mutex> hold(store.iLock);
  // Machine listings are built before the lock is taken, and the old ones are freed after it is
  // released.
  store.iTypefaces.swap(typefaces);
  store.iTestTypefaces = EFalse;
}

// Devices

TInt CGraphicsDevice::NumTypefaces() const { return FontStore::NumTypefaces(); }

void CGraphicsDevice::TypefaceSupport(TTypefaceSupport& aTypefaceSupport, TInt aTypefaceIndex) const {
  FontStore::TypefaceSupport(aTypefaceSupport, aTypefaceIndex);
}

TInt CGraphicsDevice::FontHeightInTwips(TInt aTypefaceIndex, TInt aHeightIndex) const {
  return FontStore::FontHeightInTwips(aTypefaceIndex, aHeightIndex);
}

// Both axes use the same rounded division by KTwipsPerPixel.
TInt CGraphicsDevice::HorizontalTwipsToPixels(TInt aTwips) const { return Pixels(aTwips); }

TInt CGraphicsDevice::VerticalTwipsToPixels(TInt aTwips) const { return Pixels(aTwips); }

TInt CGraphicsDevice::HorizontalPixelsToTwips(TInt aPixels) const { return Twips(aPixels); }

TInt CGraphicsDevice::VerticalPixelsToTwips(TInt aPixels) const { return Twips(aPixels); }

TInt CGraphicsDevice::GetNearestFontInTwips(CFont*& aFont, const TFontSpec& aFontSpec) {
  return NearestFont(*this, aFont, aFontSpec);
}

void CGraphicsDevice::ReleaseFont(CFont* aFont) { FontStore::ReleaseFont(aFont); }

// Zoom

namespace {

TInt Zoomed(TInt aTwips, TInt aZoomFactor) {
  // Scales by aZoomFactor over EZoomOneToOne, rounding halves away from zero. At twice the 1:1
  // factor, 150 twips become 300.
  return DivideRounded(TInt64(aTwips) * aZoomFactor, TZoomFactor::EZoomOneToOne);
}

// Twips at zoom 1:1 for a zoomed amount; the identity at a zoom of 0.
TInt Unzoomed(TInt aTwips, TInt aZoomFactor) {
  return aZoomFactor ? DivideRounded(TInt64(aTwips) * TZoomFactor::EZoomOneToOne, aZoomFactor) : aTwips;
}

}  // namespace

TInt TZoomFactor::HorizontalTwipsToPixels(TInt aTwips) const {
  const TInt twips = Zoomed(aTwips, iZoomFactor);
  // The zoom scales the twips before the device rounds to pixels. With no device, the default
  // conversion applies.
  return iDevice ? iDevice->HorizontalTwipsToPixels(twips) : Pixels(twips);
}

TInt TZoomFactor::VerticalTwipsToPixels(TInt aTwips) const {
  const TInt twips = Zoomed(aTwips, iZoomFactor);
  return iDevice ? iDevice->VerticalTwipsToPixels(twips) : Pixels(twips);
}

TInt TZoomFactor::HorizontalPixelsToTwips(TInt aPixels) const {
  // The reverse order: pixels become twips, through the device or the default conversion, and then
  // the zoom is undone. With rounding at each step, a round trip can differ by a unit.
  return Unzoomed(iDevice ? iDevice->HorizontalPixelsToTwips(aPixels) : Twips(aPixels), iZoomFactor);
}

TInt TZoomFactor::VerticalPixelsToTwips(TInt aPixels) const {
  return Unzoomed(iDevice ? iDevice->VerticalPixelsToTwips(aPixels) : Twips(aPixels), iZoomFactor);
}

TInt TZoomFactor::GetNearestFontInTwips(CFont*& aFont, const TFontSpec& aFontSpec) {
  // The zoom acts as the map, so the font's pixel height includes the zoom.
  return NearestFont(*this, aFont, aFontSpec);
}

void TZoomFactor::ReleaseFont(CFont* aFont) { FontStore::ReleaseFont(aFont); }
