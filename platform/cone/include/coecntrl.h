// Controls: rectangles of the screen that draw themselves and take input,
// each with a window of its own or drawing in its container's.
#ifndef COECNTRL_H
#define COECNTRL_H

#include <coecobs.h>
#include <coedef.h>
#include <coetextdrawer.h>
#include <e32base.h>
#include <gdi.h>
#include <w32std.h>

#include <vector>

class CCoeEnv;
class CCoeControl;
class CCoeFontProvider;

// Draws the background of a control before the control draws itself.
class MCoeControlBackground {
public:
  virtual void Draw(CWindowGc& aGc, const CCoeControl& aControl, const TRect& aRect) const = 0;

protected:
  ~MCoeControlBackground() = default;
};

// Geometry: Position is relative to the parent window for a control that
// owns its window and within the shared window otherwise; Rect starts at
// (0, 0) for a window owner and is in window coordinates otherwise.
// SetExtent, SetRect, SetSize and SetPosition store what they are given,
// then call PositionChanged when the position changed and SizeChanged when
// the size changed, in that order; nothing is called when neither did.
// Negative sizes count as 0.
class CCoeControl : public CBase {
public:
  // A watch on a control for as long as the watch lives: whether the
  // control was deleted meanwhile. Code that calls out (an observer, the
  // owner of a text, a drawing that may hand work to another thread) and
  // then goes on with the control keeps one.
  class TDeletionWatch {
  public:
    explicit TDeletionWatch(const CCoeControl* aControl);
    ~TDeletionWatch();
    TDeletionWatch(const TDeletionWatch&) = delete;
    TDeletionWatch& operator=(const TDeletionWatch&) = delete;

    TBool Gone() const { return !iControl; }

  private:
    friend class CCoeControl;
    const CCoeControl* iControl;
    TDeletionWatch* iNext;
  };

  CCoeControl();
  // Takes the control off the control stack and closes its own window.
  ~CCoeControl();

  // Activates the control and, first, its window; then its components.
  virtual void ActivateL();
  TBool IsActivated() const { return iActivated; }
  // The control's own flag; a control that owns its window shows or hides
  // it (and with it its child windows).
  virtual void MakeVisible(TBool aVisible);
  TBool IsVisible() const { return iVisible; }
  virtual void SetDimmed(TBool aDimmed) { iDimmed = aDimmed; }
  TBool IsDimmed() const { return iDimmed; }
  virtual TSize MinimumSize() { return iSize; }

  void SetExtent(const TPoint& aPosition, const TSize& aSize);
  void SetRect(const TRect& aRect) { SetExtent(aRect.iTl, aRect.Size()); }
  void SetSize(const TSize& aSize) { SetExtent(iPosition, aSize); }
  void SetPosition(const TPoint& aPosition) { SetExtent(aPosition, iSize); }
  TPoint Position() const { return iPosition; }
  TPoint PositionRelativeToScreen() const;
  TSize Size() const { return iSize; }
  TRect Rect() const;

  // Draws the control and its components at once: backgrounds, then the
  // controls, each component after its container. Nothing unless the
  // control is activated and visible. A control's drawing may delete it,
  // its container or its components (its owner's code runs in there): the
  // drawing stops at whatever went, touching none of it again.
  void DrawNow() const;
  // Marks the control's rectangle of its window for the next redraw.
  void DrawDeferred() const;

  // Calls FocusChanged with aDrawNow, whether or not the focus changed.
  void SetFocus(TBool aFocus, TDrawNow aDrawNow = ENoDrawNow);
  TBool IsFocused() const { return iFocused; }
  void SetFocusing(TBool aFocusing) { iNonFocusing = !aFocusing; }
  void SetNonFocusing() { iNonFocusing = ETrue; }
  TBool IsNonFocusing() const { return iNonFocusing; }
  virtual void PrepareForFocusLossL() {}
  virtual void PrepareForFocusGainL() {}

  // The background draws before the control, and before each component
  // that has none of its own.
  void SetBackground(const MCoeControlBackground* aBackground) { iBackground = aBackground; }
  const MCoeControlBackground* Background() const { return iBackground; }
  // Overrides a logical colour of the control and of its components.
  void OverrideColorL(TInt aLogicalColor, TRgb aColor);
  // ETrue with the control's own override, EFalse when it has none.
  TBool GetColor(TInt aLogicalColor, TRgb& aColor) const;
  // The provider of the fonts of the control and its components, which the
  // caller keeps alive while it is set; null goes back to the container's.
  void SetFontProviderL(const CCoeFontProvider* aFontProvider) { iFontProvider = aFontProvider; }
  // The control's own provider, else the nearest container's, else the
  // environment's default; null without an environment.
  const CCoeFontProvider* FindFontProvider() const;
  // The hook through which a control's text drawer may be replaced;
  // nothing here.
  virtual void GetTextDrawer(CCoeTextDrawerBase*& aTextDrawer, const CCoeControl* aDrawingControl, TInt aKey) const;

  virtual TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType);
  // Pointer events reach HandlePointerEventL through here; ups and drags
  // without an earlier press are dropped unless stray pointers are allowed.
  void ProcessPointerEventL(const TPointerEvent& aPointerEvent);
  // Passes the event to the component that shares the window and lies
  // under the press, which keeps it until the button is released.
  virtual void HandlePointerEventL(const TPointerEvent& aPointerEvent);
  // The window's buffered moves go to the component that keeps the pen
  // (a scroll bar's held thumb follows them); nothing without one.
  virtual void HandlePointerBufferReadyL();
  void SetAllowStrayPointers() { iAllowStrayPointers = ETrue; }
  void SetPointerCapture(TBool aCapture = ETrue);
  // A globally capturing control keeps the pointer events of the whole
  // screen while it captures them; the flag is only kept here.
  void SetGloballyCapturing(TBool aGlobal) { iGloballyCapturing = aGlobal; }
  TBool IsGloballyCapturing() const { return iGloballyCapturing; }

  virtual TInt CountComponentControls() const { return 0; }
  virtual CCoeControl* ComponentControl(TInt) const { return nullptr; }
  // Draws this control in its window, as a redraw of aRect asks.
  void HandleRedrawEvent(const TRect& aRect) const;

  // Shares aContainer's window, which aContainer keeps.
  virtual void SetContainerWindowL(const CCoeControl& aContainer);
  // The window the control draws in: its own or its container's; null
  // when it has none (or the owner of the shared window is gone).
  RDrawableWindow* DrawableWindow() const { return iWin; }
  RWindow& Window() const { return *iWin; }
  TBool OwnsWindow() const { return iOwnsWindow; }
  CCoeControl* Parent() const { return iParent; }
  void SetObserver(MCoeControlObserver* aObserver) { iObserver = aObserver; }
  MCoeControlObserver* Observer() const { return iObserver; }
  CCoeEnv* ControlEnv() const { return iCoeEnv; }
  CWindowGc& SystemGc() const;

protected:
  // A window of its own in the environment's window group, or inside
  // aParent's window (aParent null: the window group).
  void CreateWindowL();
  void CreateWindowL(const CCoeControl* aParent);
  void CloseWindow();
  virtual void Draw(const TRect&) const {}
  virtual void SizeChanged() {}
  virtual void PositionChanged() {}
  virtual void FocusChanged(TDrawNow) {}
  void ReportEventL(MCoeControlObserver::TCoeEvent aEvent);

  CCoeEnv* iCoeEnv;

private:
  void Attach(CCoeControl* aParent);
  void Detach();
  void DrawWithComponents(CWindowGc& aGc, const TRect& aRect) const;
  // The control whose window this one draws in.
  const CCoeControl* WindowOwner() const;
  const MCoeControlBackground* FindBackground() const;
  // The window of the dependants that share it is gone.
  void LoseWindow();

  RWindow* iWin;
  TBool iOwnsWindow;
  CCoeControl* iParent;
  std::vector<CCoeControl*> iDependants;  // the controls whose parent this is
  CCoeControl* iGrabbing;                 // the component that took the current press
  TPoint iPosition;
  TSize iSize;
  TBool iActivated;
  TBool iVisible;
  TBool iDimmed;
  TBool iFocused;
  TBool iNonFocusing;
  TBool iAllowStrayPointers;
  TBool iGloballyCapturing = EFalse;
  TBool iPressed;
  const MCoeControlBackground* iBackground;
  const CCoeFontProvider* iFontProvider = nullptr;
  MCoeControlObserver* iObserver;
  std::vector<std::pair<TInt, TRgb>> iColorOverrides;
  mutable TDeletionWatch* iDeletionWatches = nullptr;  // the watches on the control
};

#endif
