// Push, toggle, check and radio buttons: each peer is also the platform
// button it shows. Radio buttons are check boxes here; the native side
// keeps no group.
#ifndef BUTTONPEER_H
#define BUTTONPEER_H

#include <eikchkbx.h>
#include <eikcmbut.h>
#include <qikcommand.h>

#include "componentpeer.h"

class CAbstractButtonPeer : public CComponentPeer {
public:
  CAbstractButtonPeer(CCoeControl* aControl, CContainerPeer* aParent) : CComponentPeer(aControl, aParent, 0) {}

  // The button text colour, then the component's foreground.
  void setForeground(CColorPeer* aColor) override;
  // Both button face colours, then the component's background.
  void setBackground(CColorPeer* aColor) override;

  // The button operations, in slot order after the component's.
  virtual void SetAlignment(long aAlignment) = 0;
  // A null text is the empty one.
  virtual void SetLabel(const TDesC16* aText) = 0;
  virtual void SetSelection(int aSelected) = 0;
  virtual void SetImage(CImagePeer* aImage) = 0;
};

// Posts one action event for each click that ends inside the button, and
// for the command of the button's action.
class CPushButtonPeer : public CAbstractButtonPeer, public CEikCommandButton, public MQikCommandHandler {
public:
  CPushButtonPeer(CContainerPeer* aParent, long aStyle);

  void ConstructL() override;
  void setFont(CFontPeer* aFont) override;
  void processKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  int isActivated() const override { return IsActivated(); }
  TLogicalColor GetBackgroundColorConstant() override { return EColorButtonFaceClear; }
  void initPointerImpl() override { SetAllowStrayPointers(); }

  void SetAlignment(long aAlignment) override;
  void SetLabel(const TDesC16* aText) override;
  void SetSelection(int) override {}
  // The button shows bitmaps of its own that share the image's pixels; when
  // they cannot be made or taken, it keeps its earlier picture.
  void SetImage(CImagePeer* aImage) override;

  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void GetTextDrawer(CCoeTextDrawerBase*& aTextDrawer, const CCoeControl*, TInt) const override {
    getTextDrawer(aTextDrawer);
  }
  void HandleCommandL(CQikCommand& aCommand) override;

protected:
  void Draw(const TRect& aRect) const override;
  void FocusChanged(TDrawNow aDrawNow) override;
  void StateChanged() override;

private:
  using CAbstractButtonPeer::Draw;
};

// A push button that latches: one action event for each click.
class CToggleButtonPeer : public CPushButtonPeer {
public:
  CToggleButtonPeer(CContainerPeer* aParent, long aStyle);
};

// Posts an action event when the user changes the box; a state set from
// Java is only remembered.
class CUiqCheckboxPeer : public CAbstractButtonPeer, public CEikLabeledCheckBox {
public:
  explicit CUiqCheckboxPeer(CContainerPeer* aParent);
  ~CUiqCheckboxPeer();

  void ConstructL() override;
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  // Leaves with KErrGeneral when the box has no label.
  void setFont(CFontPeer* aFont) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }

  void SetAlignment(long) override {}
  void SetLabel(const TDesC16* aText) override;
  void SetSelection(int aSelected) override;
  void SetImage(CImagePeer*) override {}

  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void HandleControlEventL(CCoeControl* aControl, TCoeEvent aEventType) override;
  void GetTextDrawer(CCoeTextDrawerBase*& aTextDrawer, const CCoeControl*, TInt) const override {
    getTextDrawer(aTextDrawer);
  }

protected:
  void Draw(const TRect& aRect) const override { dispatchDrawEvent(aRect); }
  void FocusChanged(TDrawNow aDrawNow) override;

private:
  using CAbstractButtonPeer::Draw;

  HBufC16* fText;
  CEikButtonBase::TState fState;
};

#endif
