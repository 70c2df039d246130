// Scroll bars.
#ifndef EIKSCRLB_H
#define EIKSCRLB_H

#include <eikbctrl.h>

// What a scroll bar shows: the whole span, the part in view (the thumb)
// and where that part starts.
class TEikScrollBarModel {
public:
  TEikScrollBarModel() : iScrollSpan(0), iThumbSpan(0), iThumbPosition(0) {}
  TEikScrollBarModel(TInt aScrollSpan, TInt aThumbSpan = 0, TInt aThumbPosition = 0)
      : iScrollSpan(aScrollSpan), iThumbSpan(aThumbSpan), iThumbPosition(aThumbPosition) {}
  TBool operator==(const TEikScrollBarModel& aModel) const {
    return iScrollSpan == aModel.iScrollSpan && iThumbSpan == aModel.iThumbSpan &&
           iThumbPosition == aModel.iThumbPosition;
  }
  // The last thumb position that keeps the thumb inside the span.
  TInt MaxThumbPos() const { return iScrollSpan > iThumbSpan ? iScrollSpan - iThumbSpan : 0; }

  TInt iScrollSpan;
  TInt iThumbSpan;
  TInt iThumbPosition;
};

enum TEikScrollEvent {
  EEikScrollLeft = 1,
  EEikScrollUp,
  EEikScrollRight,
  EEikScrollDown,
  EEikScrollPageLeft,
  EEikScrollPageUp,
  EEikScrollPageRight,
  EEikScrollPageDown,
  EEikScrollHome,
  EEikScrollTop,
  EEikScrollEnd,
  EEikScrollBottom,
  EEikScrollThumbDragHoriz,
  EEikScrollThumbDragVert,
  EEikScrollThumbReleaseHoriz,
  EEikScrollThumbReleaseVert,
};

class CEikScrollBar;

class MEikScrollBarObserver {
public:
  virtual void HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) = 0;

protected:
  ~MEikScrollBarObserver() = default;
};

// A bar with an arrow at each end and a thumb in the shaft between. Arrows
// and the shaft around the thumb report their events without moving the
// thumb (the observer decides); home, end and dragging the thumb move it
// first, then report. The bar is the one every control that shows a scroll
// bar owns (a list box, an editor, the toolkit's own bars): drawn the same
// way, and, where the owner moves its view by the bar's model, operated the
// same way through ScrolledPosition.
class CEikScrollBar : public CEikBorderedControl {
public:
  enum TOrientation { EVertical, EHorizontal };

  CEikScrollBar();
  // Joins aParent's window unless the bar has a window already (its own
  // when there is no parent).
  void ConstructL(MEikScrollBarObserver* aObserver, const CCoeControl* aParent, TOrientation aOrientation, TInt aLength,
                  TInt aScrollBarFlags = 0);
  // The length along the orientation; the breadth is the default one.
  void SetLengthL(TInt aLength);
  // The model is copied; Model() points at the bar's copy while the bar
  // lives. The thumb position is kept within [0, scroll span].
  void SetModelL(const TEikScrollBarModel* aModel);
  const TEikScrollBarModel* Model() const { return &iModel; }
  TInt ThumbPosition() const { return iModel.iThumbPosition; }
  void SetModelThumbPosition(TInt aThumbPos);
  TOrientation Orientation() const { return iOrientation; }
  static TInt DefaultScrollBarBreadth();

  // The thumb position an event of this bar asks for: an arrow steps one
  // unit, a tap in the shaft a page (the thumb's span), home and end go to
  // the ends, a drag is where the thumb is; always within the span.
  TInt ScrolledPosition(TEikScrollEvent aEvent) const;

  TSize MinimumSize() override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  // The thumb that the pen holds goes where the pen is now: the window's
  // owner passes its buffered moves on to the bar.
  void HandlePointerBufferReadyL() override;

protected:
  void Draw(const TRect& aRect) const override;

private:
  // Lengths along the bar, from its start.
  TInt Length() const;
  TInt Along(const TPoint& aPoint) const;
  TInt ArrowLength() const;
  void Thumb(TInt& aStart, TInt& aLength) const;
  TRect Span(TInt aStart, TInt aEnd) const;
  void Report(TEikScrollEvent aEvent);
  // The held thumb dragged to aAt along the bar.
  void DragTo(TInt aAt);
  friend class TEikScrollBarTestHook;

  MEikScrollBarObserver* iObserver;
  TOrientation iOrientation;
  TEikScrollBarModel iModel;
  TBool iDragging;
  TInt iDragOffset;
};

// Test support: where a bar's thumb shows, in its window's coordinates.
class TEikScrollBarTestHook {
public:
  static TRect Thumb(const CEikScrollBar& aBar);
};

// The scroll bars of a control that keeps its own: when each shows. A
// pre-allocated frame makes and owns a bar, in the control's window, for
// each orientation that is not switched off.
class CEikScrollBarFrame : public CBase {
public:
  enum TScrollBarVisibility { EOff, EOn, EAuto };

  CEikScrollBarFrame(CCoeControl* aParentWindow, MEikScrollBarObserver* aObserver, TBool aPreAlloc = EFalse);
  ~CEikScrollBarFrame();
  void SetScrollBarVisibilityL(TScrollBarVisibility aHVisibility, TScrollBarVisibility aVVisibility);
  // The frame's bar of that orientation, null when it has none.
  CEikScrollBar* GetScrollBarHandle(CEikScrollBar::TOrientation aOrientation) const { return iBars[aOrientation]; }
  TScrollBarVisibility ScrollBarVisibility(CEikScrollBar::TOrientation aOrientation) const;
  void SetScrollBarsDimmed(TBool aHorizontalDimmed, TBool aVerticalDimmed);
  TBool ScrollBarDimmed(CEikScrollBar::TOrientation aOrientation) const;
  // Whether a bar of that orientation shows for the model: always with
  // EOn, never with EOff, with EAuto when not all of the span is in view.
  TBool ScrollBarShows(CEikScrollBar::TOrientation aOrientation, const TEikScrollBarModel& aModel) const;

private:
  CCoeControl* iParentWindow;
  MEikScrollBarObserver* iObserver;
  TScrollBarVisibility iVisibility[2];
  TBool iDimmed[2];
  TBool iPreAlloc;
  CEikScrollBar* iBars[2];
};

#endif
