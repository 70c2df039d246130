// The combo box and its edit field.
#include <e32keys.h>
#include <eikcmbox.h>

#include <algorithm>

namespace {

const TUint KBackspace = 8;
const TUint KFirstPrintable = 0x20;
const TUint KFirstFunctionKey = 0xF700;

}  // namespace

// ---- the field

CEikComboBoxField::~CEikComboBoxField() { delete iText; }

void CEikComboBoxField::ConstructL(TInt aTextLimit) {
  iText = HBufC::NewL(0);
  iTextLimit = aTextLimit;
}

void CEikComboBoxField::GetText(TDes& aBuffer) const { aBuffer.Copy(Text().Left(aBuffer.MaxLength())); }

void CEikComboBoxField::SetTextL(const TDesC* aText) {
  HBufC* text = (aText ? *aText : KNullDesC()).AllocL();
  delete iText;
  iText = text;
  HandleTextChangedL();
}

TInt CEikComboBoxField::Clamp(TInt aPos) const { return std::min(std::max(aPos, 0), TextLength()); }

void CEikComboBoxField::DeleteL(TInt aPos, TInt aLength) {
  if (!iText) User::Leave(KErrNotReady);
  const TInt from = Clamp(aPos);
  const TInt length = std::min(std::max(aLength, 0), TextLength() - from);
  iText->Des().Delete(from, length);
}

void CEikComboBoxField::InsertL(TInt aPos, const TDesC& aText) {
  if (!iText) User::Leave(KErrNotReady);
  if (TInt64(TextLength()) + aText.Length() > KMaxTInt / 2) User::Leave(KErrNoMemory);
  HBufC* text = HBufC::NewL(TextLength() + aText.Length());
  TPtr des = text->Des();
  des.Copy(*iText);
  des.Insert(Clamp(aPos), aText);
  delete iText;
  iText = text;
}

void CEikComboBoxField::HandleTextChangedL() {
  iCursor = Clamp(iCursor);
  iAnchor = Clamp(iAnchor);
}

void CEikComboBoxField::SetSelectionL(TInt aCursorPos, TInt aAnchorPos) {
  iCursor = Clamp(aCursorPos);
  iAnchor = Clamp(aAnchorPos);
}

void CEikComboBoxField::ReplaceSelectionL(const TDesC& aText) {
  const TInt from = std::min(iCursor, iAnchor);
  const TInt selected = std::abs(iCursor - iAnchor);
  if (aText.Length() > 0 && TInt64(TextLength()) - selected + aText.Length() > iTextLimit) return;
  InsertL(from + selected, aText);
  DeleteL(from, selected);
  iCursor = iAnchor = from + aText.Length();
}

TKeyResponse CEikComboBoxField::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (aType != EEventKey) return EKeyWasNotConsumed;
  const TUint code = aKeyEvent.iCode;
  if (code == EKeyLeftArrow || code == EKeyRightArrow) {
    const TInt cursor = Clamp(iCursor + (code == EKeyLeftArrow ? -1 : 1));
    iCursor = iAnchor = cursor;
    return EKeyWasConsumed;
  }
  if (iReadOnly) return EKeyWasNotConsumed;
  if (code == KBackspace) {
    if (iCursor == iAnchor && iCursor > 0) iAnchor = iCursor - 1;
    ReplaceSelectionL(KNullDesC);
    return EKeyWasConsumed;
  }
  if (code < KFirstPrintable || code >= KFirstFunctionKey) return EKeyWasNotConsumed;
  const TText character = TText(code);
  ReplaceSelectionL(TPtrC(&character, 1));
  return EKeyWasConsumed;
}

// ---- the combo box

CEikComboBox::CEikComboBox() : iField(nullptr), iArray(nullptr), iOwnership(EArrayOwned) {}

CEikComboBox::~CEikComboBox() {
  delete iField;
  if (iOwnership == EArrayOwned) delete iArray;
}

void CEikComboBox::ConstructL(TInt, TInt aTextLimit, TInt) {
  iField = new (ELeave) CEikComboBoxField;
  iField->ConstructL(aTextLimit);
}

void CEikComboBox::SetArray(MDesCArray* aArray, TArrayOwnership aOwnership) {
  if (iOwnership == EArrayOwned && iArray != aArray) delete iArray;
  iArray = aArray;
  iOwnership = aOwnership;
}

TKeyResponse CEikComboBox::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  const TKeyResponse response = iField->OfferKeyEventL(aKeyEvent, aType);
  if (response == EKeyWasConsumed) DrawDeferred();
  return response;
}

void CEikComboBox::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(iField && iField->IsReadOnly() ? TRgb(0xEE, 0xEE, 0xEE) : KRgbWhite);
  gc.DrawRect(Rect());
  CEikBorderedControl::Draw(aRect);
}
