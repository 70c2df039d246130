// A Java font: one platform font chosen by typeface name or logical face,
// size in points and style bits, with its metrics and text measurement.
#ifndef FONTPEER_H
#define FONTPEER_H

#include <coefontprovider.h>
#include <e32base.h>
#include <gdi.h>

class CDevice;
class CEikLabel;

// Style bits of the Java side.
const int KFontStyleBold = 2;
const int KFontStyleItalic = 4;
const int KFontStyleUnderline = 8;

class CFontPeer : public CBase {
public:
  // An empty font description on the device; nothing else yet.
  explicit CFontPeer(CDevice* aDevice);
  // A peer of a font the caller keeps, as ConstructFromNormalFontL makes
  // one of the normal font (tests of layout give fonts of round metrics).
  CFontPeer(CDevice* aDevice, const CFont* aFont);
  // Deletes the font provider (which gives back its font) and the TCoeFont.
  ~CFontPeer();

  // The typeface of the name on the device (its default for a name it does
  // not list), sizes below 2 points as 2 and above 1000 as 1000, the style
  // bits (underline recorded only).
  void ConstructL(const TDesC16* aName, int aSize, int aStyle);
  // Logical faces 1 and 5 "Arial", 2 "SwissA", 3 "NewTimes", 4
  // "NewCourier", any other "System".
  void ConstructL(int aFace, int aSize, int aStyle);
  // The control environment's normal font, owned by the environment.
  void ConstructFromNormalFontL();

  int getAscent() const;
  int getDescent() const;
  // The width of the digit zero.
  int getAverageCharWidth() const;
  // The font's baseline offset.
  int getLeading() const;
  // The platform font's height in twips / 20.
  int getSizeInPoints() const;
  // Width of the widest line (glyph bounds) and the lines' height, with
  // the text flags of text drawing.
  void stringExtent(const TDesC16* aText, int aFlags, TSize* aSize) const;
  int getAdvanceWidth(unsigned short aChar) const;
  int getStyle() const;
  // Copies the typeface name into the buffer, when there is one.
  void getName(TDes16* aBuffer) const;
  // The advance of the text with its line breaks removed.
  int stringAdvance(const TDesC16* aText) const;

  const CFont* getFont() const { return fFont; }
  TCoeFont* getCoeFont() const { return fCoeFont; }
  CCoeFontProvider* getFontProvider() const { return fFontProvider; }

  // A font that a peer keeps for itself (a control's default font) goes
  // with that peer: a dispose request of Java's leaves it alone.
  TBool isOwnedByPeer() const { return fOwnedByPeer; }
  void setOwnedByPeer() { fOwnedByPeer = ETrue; }

  static TFontStyle convertToNativeStyle(int aStyle);
  // The widest line of the text split by the flags, by advance or by glyph
  // bounds; the number of lines through aLineCount when given.
  int getStringWidth(const TDesC16& aText, int aFlags, int aAdvance, int* aLineCount) const;
  // A line with its tabs: each segment's width, then on to the next tab
  // stop. A tab width of 0 leaves no gaps.
  int getLineWidth(const TDesC16& aLine, const RArray<TInt>& aTabs, int aTabWidth, int aAdvance) const;
  // The advance, or the width of the glyphs' bounds (0 for no ink).
  int getTextWidth(const TDesC16& aText, int aAdvance) const;

private:
  TFontSpec fFontSpec;
  CDevice* fDevice;
  const CFont* fFont;
  int fUnderlined;
  CCoeFontProvider* fFontProvider;
  TCoeFont* fCoeFont;
  TBool fOwnedByPeer = EFalse;
};

// A label's font from a font peer: the peer's TCoeFont, made by the font
// provider that the label finds, or the peer's platform font itself for a
// peer without one (the normal font, fonts given by the caller); the
// normal font for null.
void setLabelFont(CEikLabel& aLabel, const CFontPeer* aFont);

#endif
