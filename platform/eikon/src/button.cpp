// Buttons: the button base, command buttons and check boxes.
#include <e32keys.h>
#include <eikchkbx.h>
#include <eikcmbut.h>
#include <eikenv.h>
#include <eikimage.h>
#include <eiklabel.h>

#include <algorithm>

namespace {

// The control's own colour for the logical colour wins; otherwise the environment's, and grey when
// there is no environment.
TRgb Logical(const CCoeControl& aControl, TLogicalColor aColor) {
  TRgb color;
  if (aControl.GetColor(aColor, color)) return color;
  return CEikonEnv::Static() ? CEikonEnv::Static()->Color(aColor) : KRgbGray;
}

// Side in pixels of a check box's square: its minimum size and the largest side it draws.
const TInt KBoxSide = 12;

}  // namespace

// ---- button base

CEikButtonBase::CEikButtonBase() : iState(EClear), iPressed(EFalse), iBehavior(EBehaviorSpringsBack) {}

void CEikButtonBase::StateChanged() { ReportEventL(MCoeControlObserver::EEventStateChanged); }

// A pressed button shows the set face even while its state is clear, so a spring-back button looks
// set only while held.
TRgb CEikButtonBase::FaceColor() const {
  return Logical(*this, iPressed || iState == ESet ? EColorButtonFaceSet : EColorButtonFaceClear);
}

// A press only redraws and notifies; the state itself changes on release.
void CEikButtonBase::PressL() {
  iPressed = ETrue;
  DrawDeferred();
  StateChanged();
}

// One state change ends each click; letting go outside ends none.
void CEikButtonBase::ReleaseL(TBool aInside) {
  iPressed = EFalse;
  DrawDeferred();
  if (!aInside) return;
  // Only a latching button toggles, set to clear or clear to set; a spring-back one keeps its
  // state but still notifies.
  if (iBehavior == EBehaviorLatches) iState = iState == ESet ? EClear : ESet;
  StateChanged();
}

void CEikButtonBase::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  switch (aPointerEvent.iType) {
    case TPointerEvent::EButton1Down:
      PressL();
      return;
    case TPointerEvent::EButton1Up:
      // An up with no matching down is ignored; the release counts as a click only if the pen is
      // still within the control.
      if (iPressed) ReleaseL(Rect().Contains(aPointerEvent.iPosition));
      return;
    default:
      return;
  }
}

TKeyResponse CEikButtonBase::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Only Enter acts, as a full press and release inside, so the observer hears two state changes
  // for one key.
  if (aType != EEventKey || aKeyEvent.iCode != EKeyEnter) return EKeyWasNotConsumed;
  PressL();
  ReleaseL(ETrue);
  return EKeyWasConsumed;
}

// ---- command button

CEikCommandButton::CEikCommandButton() : iContent(ETextOnly), iLabel(nullptr), iImage(nullptr) {}

CEikCommandButton::~CEikCommandButton() {
  delete iLabel;
  delete iImage;
}

void CEikCommandButton::SetDisplayContent(TInt aContent) {
  iContent = aContent;
  LayoutComponents();
  DrawDeferred();
}

void CEikCommandButton::SetTextL(const TDesC& aText) {
  if (!iLabel) {
    CEikLabel* label = new (ELeave) CEikLabel;
    // The label stays on the cleanup stack until it is fully set up, so a leave frees it and
    // iLabel is assigned only once nothing can fail.
    CleanupStack::PushL(label);
    label->SetAlignment(EHCenterVCenter);
    // Attached to this control's window only if the button already has one.
    if (DrawableWindow()) label->SetContainerWindowL(*this);
    label->SetTextL(aText);
    CleanupStack::Pop(label);
    iLabel = label;
    LayoutComponents();
    return;
  }
  iLabel->SetTextL(aText);
}

void CEikCommandButton::SetPictureL(const CFbsBitmap* aMain, const CFbsBitmap* aMask) {
  // The image is made once; the bitmaps are handed over on every call.
  if (!iImage) {
    CEikImage* image = new (ELeave) CEikImage;
    if (DrawableWindow()) {
      CleanupStack::PushL(image);
      image->SetContainerWindowL(*this);
      CleanupStack::Pop(image);
    }
    iImage = image;
  }
  iImage->SetPicture(aMain, aMask);
  LayoutComponents();
}

const CFbsBitmap* CEikCommandButton::Picture() const { return iImage ? iImage->Bitmap() : nullptr; }

const CFbsBitmap* CEikCommandButton::PictureMask() const { return iImage ? iImage->Mask() : nullptr; }

CCoeControl* CEikCommandButton::Shown() const {
  if (iContent == EPictureOnly) return iImage;
  // Only one child shows: the image for EPictureOnly, the label for ETextOnly, none for any other
  // value.
  return iContent == ETextOnly ? iLabel : nullptr;
}

void CEikCommandButton::LayoutComponents() {
  const TMargins margins = iBorder.Margins();
  const TRect rect = Rect();
  // Children fill the control inset by the border margins: a 50x20 rect at (0,0) with a border
  // gives (1,1)-(49,19).
  const TRect inside(rect.iTl.iX + margins.iLeft, rect.iTl.iY + margins.iTop, rect.iBr.iX - margins.iRight,
                     rect.iBr.iY - margins.iBottom);
  if (iLabel) iLabel->SetRect(inside);
  if (iImage) iImage->SetRect(inside);
}

// The count follows Shown, so content with no child to show yields no components.
TInt CEikCommandButton::CountComponentControls() const { return Shown() ? 1 : 0; }

CCoeControl* CEikCommandButton::ComponentControl(TInt) const { return Shown(); }

TSize CEikCommandButton::MinimumSize() {
  CCoeControl* shown = Shown();
  const TSize inside = shown ? shown->MinimumSize() : TSize();
  // The child's minimum plus border plus 8 pixels of width and 4 of height: a 30x10 label with a
  // border gives 40x16.
  return TSize(inside.iWidth + iBorder.SizeDelta().iWidth + 8, inside.iHeight + iBorder.SizeDelta().iHeight + 4);
}

void CEikCommandButton::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  gc.SetBrushColor(FaceColor());
  gc.Clear(Rect());
  TGulBorder(TGulBorder::EFocusedOutline).Draw(gc, Rect());
}

// ---- check boxes

TSize CEikCheckBox::MinimumSize() { return TSize(KBoxSide, KBoxSide); }

// A square with a dark centre when set.
void CEikCheckBox::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  const TRect rect = Rect();
  // The side is the smallest of width, height and KBoxSide, left-aligned and centred vertically: a
  // 40x20 rect gives a 12-pixel box 4 pixels down.
  const TInt side = std::min({rect.Width(), rect.Height(), KBoxSide});
  const TRect box(TPoint(rect.iTl.iX, rect.iTl.iY + (rect.Height() - side) / 2), TSize(side, side));
  gc.SetBrushColor(IsPressed() ? Logical(*this, EColorButtonFaceClear) : KRgbWhite);
  gc.Clear(box);
  TGulBorder(TGulBorder::EFocusedOutline).Draw(gc, box);
  // The centre is the box inset by 3 on each side, drawn only for sides over 6 so it has area: a
  // 12-pixel box gets a 6-pixel centre.
  if (State() == ESet && side > 6) {
    gc.SetBrushColor(KRgbBlack);
    gc.Clear(TRect(box.iTl.iX + 3, box.iTl.iY + 3, box.iBr.iX - 3, box.iBr.iY - 3));
  }
}

CEikLabeledCheckBox::CEikLabeledCheckBox(TInt aFlags) : iFlags(aFlags), iCheckBox(nullptr), iLabel(nullptr) {}

CEikLabeledCheckBox::~CEikLabeledCheckBox() {
  delete iLabel;
  delete iCheckBox;
}

// Both children stay on the cleanup stack until both are built, so a leave frees them and leaves
// iCheckBox and iLabel null.
void CEikLabeledCheckBox::ConstructL(const TDesC& aText) {
  CEikCheckBox* box = new (ELeave) CEikCheckBox;
  CleanupStack::PushL(box);
  box->SetContainerWindowL(*this);
  box->SetObserver(this);
  CEikLabel* label = new (ELeave) CEikLabel;
  CleanupStack::PushL(label);
  label->SetContainerWindowL(*this);
  label->SetTextL(aText);
  CleanupStack::Pop(2);
  iCheckBox = box;
  iLabel = label;
  SizeChanged();
}

void CEikLabeledCheckBox::SetTextL(const TDesC& aText) {
  if (iLabel) iLabel->SetTextL(aText);
}

// Without a check box, as before ConstructL, the state reads as clear and SetState does nothing.
CEikButtonBase::TState CEikLabeledCheckBox::State() const {
  return iCheckBox ? iCheckBox->State() : CEikButtonBase::EClear;
}

void CEikLabeledCheckBox::SetState(CEikButtonBase::TState aState) {
  if (iCheckBox) iCheckBox->SetState(aState);
}

CCoeControl* CEikLabeledCheckBox::ComponentControl(TInt aIndex) const {
  return aIndex == 0 ? static_cast<CCoeControl*>(iCheckBox) : aIndex == 1 ? iLabel : nullptr;
}

TSize CEikLabeledCheckBox::MinimumSize() {
  const TSize label = iLabel ? iLabel->MinimumSize() : TSize();
  // Box, a 4-pixel gap, then the label, as tall as the taller of the two: a 60x16 label gives
  // 76x16.
  return TSize(KBoxSide + 4 + label.iWidth, std::max(KBoxSide, label.iHeight));
}

// The box on the left, the label in the rest.
void CEikLabeledCheckBox::SizeChanged() {
  const TRect rect = Rect();
  // The box takes up to KBoxSide of width; the label starts 4 pixels after it but not past the
  // right edge, so a 10-pixel-wide rect leaves the label an empty rect.
  const TInt box = std::min(rect.Width(), KBoxSide);
  if (iCheckBox) iCheckBox->SetRect(TRect(rect.iTl, TSize(box, rect.Height())));
  if (iLabel)
    iLabel->SetRect(TRect(rect.iTl.iX + std::min(rect.Width(), box + 4), rect.iTl.iY, rect.iBr.iX, rect.iBr.iY));
}

// A point of the control counts as one of the box, one outside it as
// outside the box.
void CEikLabeledCheckBox::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (!iCheckBox || iCheckBox->Rect().IsEmpty()) return;
  TPointerEvent event = aPointerEvent;
  if (Rect().Contains(aPointerEvent.iPosition)) {
    // The box's top-left corner lies inside the box, so a tap anywhere on the control, the label
    // included, works the box.
    event.iPosition = iCheckBox->Rect().iTl;
  } else if (iCheckBox->Rect().Contains(event.iPosition)) {
    // A rectangle's bottom-right corner lies just outside it, so the box handles such an event as
    // one outside.
    event.iPosition = iCheckBox->Rect().iBr;
  }
  iCheckBox->HandlePointerEventL(event);
}

// The check box's events reach this control's own observer unchanged.
void CEikLabeledCheckBox::HandleControlEventL(CCoeControl*, TCoeEvent aEventType) { ReportEventL(aEventType); }
