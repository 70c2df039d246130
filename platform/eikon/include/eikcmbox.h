// The combo box: an editable one-line field over a list of texts that it
// owns or not. The field holds the text, a selection (anchor and cursor), a
// text limit and a read-only flag; characters replace the selection,
// backspace deletes, left and right move the cursor.
#ifndef EIKCMBOX_H
#define EIKCMBOX_H

#include <badesca.h>
#include <eikbctrl.h>

// The combo box's edit field.
class CEikComboBoxField : public CBase {
public:
  ~CEikComboBoxField();
  void ConstructL(TInt aTextLimit);

  // Whether the field has its text (it has once constructed).
  TBool HasText() const { return iText != nullptr; }
  TInt TextLength() const { return iText ? iText->Length() : 0; }
  TPtrC Text() const { return iText ? TPtrC(*iText) : TPtrC(); }
  // As much of the text as aBuffer holds.
  void GetText(TDes& aBuffer) const;
  // Null is the empty text; leaves with KErrNoMemory, the text unchanged.
  void SetTextL(const TDesC* aText);
  // Positions and lengths are clamped to the text.
  void DeleteL(TInt aPos, TInt aLength);
  void InsertL(TInt aPos, const TDesC& aText);
  // Keeps the selection within the text after it changed.
  void HandleTextChangedL();

  TInt CursorPos() const { return iCursor; }
  TInt AnchorPos() const { return iAnchor; }
  // Clamped to the text.
  void SetSelectionL(TInt aCursorPos, TInt aAnchorPos);
  TInt TextLimit() const { return iTextLimit; }
  void SetTextLimit(TInt aLimit) { iTextLimit = aLimit; }
  TBool IsReadOnly() const { return iReadOnly; }
  void SetReadOnly(TBool aReadOnly) { iReadOnly = aReadOnly; }

  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType);

private:
  TInt Clamp(TInt aPos) const;
  // The selection replaced by aText, within the limit.
  void ReplaceSelectionL(const TDesC& aText);

  HBufC* iText = nullptr;
  TInt iCursor = 0;
  TInt iAnchor = 0;
  TInt iTextLimit = 0;
  TBool iReadOnly = EFalse;
};

class CEikComboBox : public CEikBorderedControl {
public:
  enum TArrayOwnership { EArrayOwned, EArrayNotOwned };
  CEikComboBox();
  ~CEikComboBox();

  void ConstructL(TInt aMaxWidth, TInt aTextLimit, TInt aMaxItems);
  void SetArray(MDesCArray* aArray, TArrayOwnership aOwnership = EArrayOwned);
  MDesCArray* Array() const { return iArray; }
  CEikComboBoxField* Edwin() const { return iField; }
  void GetText(TDes& aBuffer) const { iField->GetText(aBuffer); }
  void SetTextL(const TDesC* aText) { iField->SetTextL(aText); }

  // Keys go to the field.
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

protected:
  void Draw(const TRect& aRect) const override;

private:
  CEikComboBoxField* iField;
  MDesCArray* iArray;
  TArrayOwnership iOwnership;
};

#endif
