// The fonts of one typeface in the control environment's terms.
#ifndef COEFONTPROVIDER_H
#define COEFONTPROVIDER_H

#include <coefont.h>
#include <gdi.h>

#include <vector>

class CCoeFontProvider : public CBase {
public:
  // The system typeface ("System"), or the one named.
  static CCoeFontProvider* NewL();
  static CCoeFontProvider* NewL(const TDesC& aTypefaceName);
  // Gives back every font it handed out.
  ~CCoeFontProvider();

  // The font of the typeface for aFont, its height scaled by the zoom
  // (unless aFont does not zoom); the same font for the same request. The
  // font stays the provider's. Should memory run out, the test font.
  const CFont& Font(const TCoeFont& aFont, const TZoomFactor& aZoomFactor) const;
  const TDesC& TypefaceName() const { return iTypefaceName; }

private:
  explicit CCoeFontProvider(const TDesC& aTypefaceName);

  struct TProvided {
    TInt iHeightInPixels;
    TInt iStyle;
    CFont* iFont;
  };
  TBufC<KMaxTypefaceNameLength> iTypefaceName;
  mutable std::vector<TProvided> iFonts;
};

#endif
