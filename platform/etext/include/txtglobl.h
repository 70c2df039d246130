// Global text: plain text with one paragraph and one character format for
// all of it.
#ifndef TXTGLOBL_H
#define TXTGLOBL_H

#include <txtetext.h>
#include <txtfmlyr.h>

class CGlobalText : public CPlainText {
public:
  // The layers are the caller's and must outlive the text.
  static CGlobalText* NewL(const CParaFormatLayer* aGlobalParaLayer, const CCharFormatLayer* aGlobalCharLayer,
                           TDocumentStorage aStorage = ESegmentedStorage,
                           TInt aDefaultTextGranularity = EDefaultTextGranularity);

  // The format of the whole text; aPos and aLength are checked only.
  void GetCharFormat(TCharFormat& aFormat, TCharFormatMask& aVaries, TInt aPos, TInt aLength) const;
  // Applies the masked attributes to the whole text, whatever the range.
  void ApplyCharFormatL(const TCharFormat& aFormat, const TCharFormatMask& aMask, TInt aPos, TInt aLength);
  void SetGlobalParaFormat(const CParaFormatLayer* aLayer) { iParaLayer = aLayer; }
  void SetGlobalCharFormat(const CCharFormatLayer* aLayer);
  const CParaFormatLayer* GlobalParaFormatLayer() const { return iParaLayer; }
  const CCharFormatLayer* GlobalCharFormatLayer() const { return iCharLayer; }

protected:
  CGlobalText(const CParaFormatLayer* aGlobalParaLayer, const CCharFormatLayer* aGlobalCharLayer);

private:
  const CParaFormatLayer* iParaLayer;
  const CCharFormatLayer* iCharLayer;
  TCharFormat iFormat;
};

#endif
