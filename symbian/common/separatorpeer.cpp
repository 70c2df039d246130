// CSeparatorPeer.
#include "separatorpeer.h"

#include <bitdev.h>
#include <bitstd.h>

#include "containerpeer.h"
#include "stylebits.h"

namespace {

// Bounds narrower or shorter than this get no line bitmap at all.
const TInt KSmallestSide = 3;
// This gap is kept at both ends of the line. For example, a horizontal line in a width of 100 runs
// from x = 3 to x = 97.
const TInt KMargin = 3;
const TRgb KFaceColor(192, 192, 192);
const TRgb KShadowColor(64, 64, 64);

}  // namespace

CSeparatorPeer::CSeparatorPeer(CContainerPeer* aParent, int aStyle)
    : CComponentPeer(nullptr, aParent, aStyle), fBitmap(nullptr) {
  // The peer is its own control; its window is made in ConstructL.
  fControl = this;
}

CSeparatorPeer::~CSeparatorPeer() { delete fBitmap; }

void CSeparatorPeer::ConstructL() {
  // The window goes inside the parent's control, or is top-level when there is no parent.
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  CComponentPeer::ConstructL();
}

void CSeparatorPeer::getMinimumSize(TPoint* aSize) {
  CComponentPeer::getMinimumSize(aSize);
  // The base size stands only when both sides are nonzero. Otherwise the default is 100x10 with
  // the horizontal bit set, and 10x100 in every other case.
  if (aSize->iX != 0 && aSize->iY != 0) return;
  *aSize = (fStyle & KStyleHorizontal) ? TPoint(100, 10) : TPoint(10, 100);
}

void CSeparatorPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  CComponentPeer::setBounds(aX, aY, aWidth, aHeight);
  // The old picture goes on every bounds change, so no bitmap of a former size outlives it.
  delete fBitmap;
  fBitmap = nullptr;
  if (aWidth < KSmallestSide || aHeight < KSmallestSide) return;
  if (fStyle & KStyleHorizontal) {
    // The line is a band 3 pixels thick centred across the height. For example, 100x10 gives (3,
    // 4)-(97, 7). The horizontal bit wins when both bits are set.
    fRect = TRect(KMargin, aHeight / 2 - 1, aWidth - KMargin, aHeight / 2 + 2);
  } else if (fStyle & KStyleVertical) {
    fRect = TRect(aWidth / 2 - 1, KMargin, aWidth / 2 + 2, aHeight - KMargin);
  } else {
    // With neither bit set the rect is empty, so drawLineBitmap makes no bitmap.
    fRect = TRect();
  }
  drawLineBitmap();
}

// A line shorter than its margins, or none at all, has no picture: the
// separator shows its background only.
void CSeparatorPeer::drawLineBitmap() {
  const TSize size = fRect.Size();
  if (size.iWidth <= 0 || size.iHeight <= 0) return;
  // A plain new is used here, so a null result is checked for rather than caught as a leave.
  CFbsBitmap* bitmap = new CFbsBitmap;
  if (!bitmap || bitmap->Create(size, EColor256) != KErrNone) {
    delete bitmap;
    return;
  }
  CFbsBitmapDevice* device = nullptr;
  CFbsBitGc* gc = nullptr;
  // A leave from making the device or its context lands here. The device stays null if NewL itself
  // left, and fBitmap stays null.
  TRAPD(error, {
    device = CFbsBitmapDevice::NewL(bitmap);
    User::LeaveIfError(device->CreateContext(gc));
  });
  if (error != KErrNone) {
    delete device;
    delete bitmap;
    return;
  }
  gc->SetBrushColor(KFaceColor);
  gc->Clear();
  gc->SetPenColor(KShadowColor);
  const TInt w = size.iWidth;
  const TInt h = size.iHeight;
  // The top-left style wins over the bottom-right when both bits are set. With neither bit, the
  // picture is only the face colour.
  if (fStyle & KStyleShadowTopLeft) {
    gc->DrawLine(TPoint(0, 0), TPoint(w, 0));
    gc->DrawLine(TPoint(0, 0), TPoint(0, h));
  } else if (fStyle & KStyleShadowBottomRight) {
    gc->DrawLine(TPoint(0, h - 1), TPoint(w, h - 1));
    gc->DrawLine(TPoint(w - 1, 0), TPoint(w - 1, h));
  }
  // The device and context are freed; the bitmap is kept, and fBitmap owns it until the next
  // setBounds or the destructor.
  delete gc;
  delete device;
  fBitmap = bitmap;
}

void CSeparatorPeer::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  // The colour stays white unless the control has an override for its background colour.
  TRgb background = KRgbWhite;
  GetColor(EColorControlBackground, background);
  gc.SetBrushColor(background);
  gc.Clear(aRect);
  // Only the overlap with the line is copied, shifted into the bitmap's coordinates. For example,
  // fRect (3,4)-(97,7) and aRect (50,0)-(60,10) give part (50,4)-(60,7) and source (47,0)-(57,3).
  if (fBitmap && aRect.Intersects(fRect)) {
    TRect part = aRect;
    part.Intersection(fRect);
    TRect source = part;
    source.Move(TPoint(-fRect.iTl.iX, -fRect.iTl.iY));
    gc.BitBlt(part.iTl, fBitmap, source);
  }
  // Java's draw listeners run after the platform painting, so they draw over it.
  dispatchDrawEvent(aRect);
}

void CSeparatorPeer::HandlePointerBufferReadyL() {
  CCoeControl::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

TKeyResponse CSeparatorPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Every key is consumed after Java sees it, so the key goes no further.
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}
