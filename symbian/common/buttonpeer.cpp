// The button peers.
#include "buttonpeer.h"

#include <eiklabel.h>

#include "bitmapduplicate.h"
#include "containerpeer.h"
#include "display.h"
#include "fontpeer.h"
#include "imagepeer.h"

namespace {

// Id of the command whose handling posts an action event (HandleCommandL).
const TInt KCommandAction = 0x460;

// Java's centre and right; anything else is left.
TInt LabelAlignment(long aAlignment) {
  // For example, 2 gives centred text, 4 gives right-aligned text, and 0, 1 or 3 give left-aligned
  // text; the text is vertically centred in every case.
  return aAlignment == 2 ? EHCenterVCenter : aAlignment == 4 ? EHRightVCenter : EHLeftVCenter;
}

// Posts a button action event with the peer's data; a peer with no display posts nothing.
void PostAction(const CComponentPeer& aPeer) {
  if (CDisplay* display = aPeer.getDisplay()) display->getEventPoster()->postButtonActionEvent(aPeer.getData());
}

}  // namespace

// ---- all buttons

void CAbstractButtonPeer::setForeground(CColorPeer* aColor) {
  // A leave while setting the platform text colour is dropped; the component's foreground is still
  // recorded.
  TRAPD(error, SetColorL(EColorButtonText, aColor));
  (void)error;
  CComponentPeer::setForeground(aColor);
}

void CAbstractButtonPeer::setBackground(CColorPeer* aColor) {
  // Both the clear and the set face take the colour; a leave from the first skips the second, is
  // dropped, and the component's background is still set.
  TRAPD(error, {
    SetColorL(EColorButtonFaceClear, aColor);
    SetColorL(EColorButtonFaceSet, aColor);
  });
  (void)error;
  CComponentPeer::setBackground(aColor);
}

// ---- push and toggle buttons

CPushButtonPeer::CPushButtonPeer(CContainerPeer* aParent, long) : CAbstractButtonPeer(nullptr, aParent) {
  // The peer is its own control, so the component base acts on this button.
  fControl = this;
  // Springs back: each press ends released, and StateChanged sees that release.
  SetBehavior(EBehaviorSpringsBack);
}

void CPushButtonPeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  // The button starts as text-only with an empty text, until Java sets a label or an image.
  SetDisplayContent(ETextOnly);
  SetTextL(KNullDesC);
  // The component base is constructed last, after the window and the button's content exist.
  CComponentPeer::ConstructL();
}

void CPushButtonPeer::setFont(CFontPeer* aFont) {
  CComponentPeer::setFont(aFont);
  // Without a label, only the component font changes.
  if (!Label()) return;
  setLabelFont(*Label(), aFont);
  // The label's size follows its font, so the parts are laid out again before the redraw.
  LayoutComponents();
  DrawDeferred();
}

void CPushButtonPeer::processKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Keys that Java leaves go straight to the platform button, bypassing this class's
  // OfferKeyEventL, which would send them back to Java.
  CEikCommandButton::OfferKeyEventL(aKeyEvent, aType);
}

void CPushButtonPeer::SetAlignment(long aAlignment) {
  if (!Label()) return;
  Label()->SetAlignment(LabelAlignment(aAlignment));
  Label()->DrawDeferred();
}

void CPushButtonPeer::SetLabel(const TDesC16* aText) {
  // Switches the button back to text if it was showing a picture.
  SetDisplayContent(ETextOnly);
  SetTextL(aText ? *aText : KNullDesC());
  DrawDeferred();
}

void CPushButtonPeer::SetImage(CImagePeer* aImage) {
  // Picture mode is set even when the copies below fail.
  SetDisplayContent(EPictureOnly);
  CFbsBitmap* bitmap = nullptr;
  CFbsBitmap* mask = nullptr;
  TInt error = KErrNone;
  // A null image leaves both copies null, so the button is given no picture.
  if (aImage) {
    error = DuplicateBitmap(aImage->Bitmap(), bitmap);
    // The mask is copied only after the bitmap copy succeeded; a null mask gives a null copy.
    if (error == KErrNone) error = DuplicateBitmap(aImage->Mask(), mask);
  }
  // On success the button holds both copies, and they are not deleted here.
  if (error == KErrNone) TRAP(error, SetPictureL(bitmap, mask));
  // A failure in copying or in SetPictureL deletes whichever copies exist; deleting a null pointer
  // does nothing.
  if (error != KErrNone) {
    delete bitmap;
    delete mask;
  }
  DrawDeferred();
}

void CPushButtonPeer::Draw(const TRect& aRect) const {
  // The platform button draws first, then Java's draw event paints over it.
  CEikCommandButton::Draw(aRect);
  dispatchDrawEvent(aRect);
}

// Java may dispose the button in the events: the platform button's part
// runs only while it is there.
void CPushButtonPeer::FocusChanged(TDrawNow aDrawNow) {
  TLifeWatch self(this);
  dispatchFocusEvent();
  if (!self.Gone()) CEikCommandButton::FocusChanged(aDrawNow);
}

void CPushButtonPeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  TLifeWatch self(this);
  dispatchPointerEvent(aPointerEvent);
  if (!self.Gone()) CEikCommandButton::HandlePointerEventL(aPointerEvent);
}

void CPushButtonPeer::HandlePointerBufferReadyL() {
  CEikCommandButton::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

// Keys reach the platform button only when Java leaves them
// (processKeyEventL).
TKeyResponse CPushButtonPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Every key goes to Java and is reported consumed, so the control stack passes it no further.
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}

// The change that ends a click finds the button no longer pressed.
void CPushButtonPeer::StateChanged() {
  TLifeWatch self(this);
  // The action event reaches Java before the base handles the change.
  if (!IsPressed()) PostAction(*this);
  if (!self.Gone()) CEikCommandButton::StateChanged();
}

void CPushButtonPeer::HandleCommandL(CQikCommand& aCommand) {
  // Any other command is ignored.
  if (aCommand.Id() == KCommandAction) PostAction(*this);
}

CToggleButtonPeer::CToggleButtonPeer(CContainerPeer* aParent, long aStyle) : CPushButtonPeer(aParent, aStyle) {
  // Latches: each click leaves the button in the other state instead of springing back.
  SetBehavior(EBehaviorLatches);
}

// ---- check boxes and radio buttons

CUiqCheckboxPeer::CUiqCheckboxPeer(CContainerPeer* aParent)
    : CAbstractButtonPeer(nullptr, aParent), CEikLabeledCheckBox(1), fText(nullptr), fState(CEikButtonBase::EClear) {
  fControl = this;
}

CUiqCheckboxPeer::~CUiqCheckboxPeer() { delete fText; }

void CUiqCheckboxPeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  // fText owns the text given to the base construction, and it stays alive until SetLabel replaces
  // it.
  fText = KNullDesC().AllocL();
  CEikLabeledCheckBox::ConstructL(*fText);
  CComponentPeer::ConstructL();
}

void CUiqCheckboxPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  CComponentPeer::setBounds(aX, aY, aWidth, aHeight);
  DrawDeferred();
}

void CUiqCheckboxPeer::setFont(CFontPeer* aFont) {
  // Component control 1 is taken as the label.
  CEikLabel* label = static_cast<CEikLabel*>(ComponentControl(1));
  if (!label) User::Leave(KErrGeneral);
  // A null font clears the label's font provider.
  label->SetFontProviderL(aFont ? aFont->getFontProvider() : nullptr);
  setLabelFont(*label, aFont);
  CComponentPeer::setFont(aFont);
}

// The new text is in place before the old one goes.
void CUiqCheckboxPeer::SetLabel(const TDesC16* aText) {
  // The copy stays on the cleanup stack while SetTextL may leave, so a leave frees it and leaves
  // fText untouched.
  HBufC16* text = (aText ? *aText : KNullDesC()).AllocLC();
  SetTextL(*text);
  CleanupStack::Pop(text);
  delete fText;
  fText = text;
  DrawDeferred();
}

void CUiqCheckboxPeer::SetSelection(int aSelected) {
  // The state set from Java is stored first, so HandleControlEventL finds no difference and posts
  // nothing for it.
  fState = aSelected ? CEikButtonBase::ESet : CEikButtonBase::EClear;
  SetState(fState);
  DrawDeferred();
}

void CUiqCheckboxPeer::FocusChanged(TDrawNow aDrawNow) {
  TLifeWatch self(this);
  dispatchFocusEvent();
  if (!self.Gone()) CEikLabeledCheckBox::FocusChanged(aDrawNow);
}

void CUiqCheckboxPeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  // Unlike the push button, the platform box handles the pointer first, and only then does Java
  // hear of it.
  CEikLabeledCheckBox::HandlePointerEventL(aPointerEvent);
  dispatchPointerEvent(aPointerEvent);
}

void CUiqCheckboxPeer::HandlePointerBufferReadyL() {
  CCoeControl::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

TKeyResponse CUiqCheckboxPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}

void CUiqCheckboxPeer::HandleControlEventL(CCoeControl* aControl, TCoeEvent aEventType) {
  TLifeWatch self(this);
  // Only a change from the remembered state posts. For example, after SetSelection(1) stored ESet,
  // a report of ESet posts nothing; a user's clear posts once and becomes the remembered state.
  if (aEventType == EEventStateChanged && State() != fState) {
    fState = State();
    PostAction(*this);
  }
  if (!self.Gone()) CEikLabeledCheckBox::HandleControlEventL(aControl, aEventType);
}
