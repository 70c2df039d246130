// Command buttons: a button that shows a text label or a picture.
#ifndef EIKCMBUT_H
#define EIKCMBUT_H

#include <eikbutb.h>
#include <fbs.h>

class CEikImage;
class CEikLabel;

class CEikCommandButton : public CEikButtonBase {
public:
  enum TDisplayContent { ETextOnly = 0x100, EPictureOnly = 0x200 };

  CEikCommandButton();
  ~CEikCommandButton();
  void SetDisplayContent(TInt aContent);
  TInt DisplayContent() const { return iContent; }
  // The label is made on first use and laid out in the button.
  void SetTextL(const TDesC& aText);
  CEikLabel* Label() const { return iLabel; }
  // Takes over both (either may be null) and deletes the earlier ones; a
  // leave takes over neither and keeps the earlier picture.
  void SetPictureL(const CFbsBitmap* aMain, const CFbsBitmap* aMask = nullptr);
  const CFbsBitmap* Picture() const;
  const CFbsBitmap* PictureMask() const;
  // Fits the label and the picture into the button again.
  void LayoutComponents();

  TInt CountComponentControls() const override;
  CCoeControl* ComponentControl(TInt aIndex) const override;
  TSize MinimumSize() override;

protected:
  void SizeChanged() override { LayoutComponents(); }
  void Draw(const TRect& aRect) const override;

private:
  // The shown component: the label for text, the image for a picture.
  CCoeControl* Shown() const;

  TInt iContent;
  CEikLabel* iLabel;
  CEikImage* iImage;
};

#endif
