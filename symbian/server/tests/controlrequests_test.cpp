// Requests of the content-carrying controls through the channel, from a
// client thread as from a Java thread, against the real peers: labels,
// separators, scroll bars, text fields and areas, choices, lists and
// combos. Java's line separator is "\r\n" here.
//
// The checks read the peers from the client thread between its requests:
// the server wrote them before it completed the request, and it does
// nothing else while the client thread reads.
#include <gtest/gtest.h>
#include <kivrequests.h>

#include <kivaddress.h>
#include <serverfixture.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combopeer.h"
#include "containerpeer.h"
#include "imagepeer.h"
#include "labelpeer.h"
#include "listhelpers.h"
#include "listpeer.h"
#include "requestserver.h"
#include "scrollbarpeer.h"
#include "separatorpeer.h"
#include "textpeers.h"
#include "toolkitfakes.h"

namespace {

// The peers that the requests address; ENone sends 0 as i0.
enum TTarget { ENone, ELabel, ESeparator, EScrollbar, EField, EArea, EChoice, EList, ECombo, EImage, ETargets };

// Indexed by TTarget. ENone keeps 0. EImage gets no code and stays 0, because the image is made
// outside the channel. Clearing the low 16 bits of a code gives the kind's family, which
// OperationsWithoutARowAnswerZero ORs its operation numbers into.
const TInt KMakeCodes[ETargets] = {
    0, ELabel_New, ESeparator_New, EScrollbar_New, ETextField_New, ETextArea_New, EChoice_New, EList_New, ECombo_New};
// One name per TTarget, including none and image, used in SCOPED_TRACE and failure messages.
const char* const KTargetNames[ETargets] = {"none", "label",  "separator", "scrollbar", "field",
                                            "area", "choice", "list",      "combo",     "image"};

// Written into every out record before its request, so a read-back can tell a slot the server left
// alone from one it wrote. The list rows expect it to show as "-7" in the third index, and the
// minimum-size lambda uses it to mark which argument becomes the point's address.
const TInt KUnwritten = -7;
// Capacity of TBench::iChars and of the local buffer in the typing test. Every Buffer(aRoom) row
// must ask for no more than this.
const TInt KBufferRoom = 16;

// Copies exactly Length() UTF-16 units from the descriptor, so the text needs no terminator and
// may hold embedded breaks.
std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), aText.Length());
}

// Makes texts comparable as plain strings: U+2028 becomes '|' and any other non-ASCII unit becomes
// '?'. For example, a control holding "abc" U+2028 "de" reads as "abc|de", while Java's
// "abc\r\nde" passes through unchanged.
std::string Narrow(const std::u16string& aText) {
  std::string text;
  for (char16_t c : aText) text += c == 0x2028 ? '|' : c < 0x80 ? char(c) : '?';
  return text;
}

// One argument slot (i1 to i3) of a row.
struct TArg {
  // Chooses how TBench::Slot turns the argument into the int sent as i1 to i3. A default TArg is
  // EValue 0, so the unspecified trailing entries of a row's std::array send 0.
  enum TKind { EValue, EText, EPeer, EPoint, EFirstInt, ESecondInt, EBuffer, EIndices } iKind = EValue;
  // The sent value for EValue, the TTarget index for EPeer, or the buffer's room for EBuffer.
  TInt iValue = 0;
  const char16_t* iText = nullptr;
};
// I, T and P build value, text and peer arguments. T only stores the pointer, and the text is
// copied when the row is sent.
constexpr TArg I(TInt aValue) { return {TArg::EValue, aValue}; }
constexpr TArg T(const char16_t* aText) { return {TArg::EText, 0, aText}; }
constexpr TArg P(TTarget aTarget) { return {TArg::EPeer, aTarget}; }
// Records that the request fills: a point, two ints, a text buffer with
// room for aRoom characters, an int array that holds 0, 2 and then
// unwritten entries.
constexpr TArg KPoint{TArg::EPoint};
// KFirst and KSecond address iInts[0] and iInts[1] separately, so a request that writes two ints
// gets two independent slots.
constexpr TArg KFirst{TArg::EFirstInt};
constexpr TArg KSecond{TArg::ESecondInt};
// The buffer starts empty with maximum length aRoom over TBench::iChars, so the server must not
// copy more than aRoom characters.
constexpr TArg Buffer(TInt aRoom) { return {TArg::EBuffer, aRoom}; }
// Doubles as input to EList_SelectIndices (0 and 2) and as output of EList_GetSelectionIndices.
constexpr TArg KIndices{TArg::EIndices};

// The peers made by request, and the records the requests fill.
struct TBench {
  // Holds the session by reference, so a bench must not outlive the Client block that made it.
  explicit TBench(TTestSession& aSession) : iSession(aSession) {}

  TTestSession& iSession;
  // Handle per TTarget. The ENone entry stays 0, and the EImage entry is the fixture image's
  // address.
  std::array<TInt, ETargets> iHandles{};
  // Out record for EPoint slots. It is reset to KUnwritten,KUnwritten by each such slot.
  TPoint iPoint;
  TInt iInts[2] = {};
  TInt iIndices[4] = {};
  TText16 iChars[KBufferRoom] = {};
  // Re-emplaced at every EBuffer slot, so it describes only the latest buffer row. Buffered reads
  // whatever the server left in it.
  std::optional<TPtr16> iBuffer;
  // Owns the copies of row texts. iViews holds a TPtrC16 over each copy, and the server receives
  // the address of that view. Neither vector is ever cleared, so earlier addresses stay backed for
  // the whole test.
  std::vector<std::u16string> iTexts;
  std::vector<TPtrC16> iViews;

  // Reinterprets the handle as a pointer without checking its type, so it must only be asked for
  // the kind made for that target.
  template <typename T> T* Peer(TTarget aTarget) const { return AddressOf<T>(iHandles[aTarget]); }
  // Blocks until the server completes the request and returns its answer. Unused slots go as 0.
  TInt Send(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    return iSession.SendMessageAndWait(aCode, a0, a1, a2, a3);
  }

  // Turns one argument into its slot value. Out records are reset to sentinels here, before the
  // request, so a value left by an earlier row can never satisfy a later check.
  TInt Slot(const TArg& aArg) {
    switch (aArg.iKind) {
      case TArg::EValue:
        return aArg.iValue;
      case TArg::EText:
        iTexts.emplace_back(aArg.iText);
        // The view points into the string just stored. Request's reserve keeps both vectors from
        // reallocating during a row, which would move a short string's inline buffer and leave the
        // view dangling.
        iViews.emplace_back(reinterpret_cast<const TText16*>(iTexts.back().data()), TInt(iTexts.back().size()));
        return AddressValue(&iViews.back());
      case TArg::EPeer:
        // For P(EImage) this is the fixture image's address, and for P(ENone) it is 0.
        return iHandles[aArg.iValue];
      case TArg::EPoint:
        iPoint = TPoint(KUnwritten, KUnwritten);
        return AddressValue(&iPoint);
      case TArg::EFirstInt:
        iInts[0] = KUnwritten;
        return AddressValue(&iInts[0]);
      case TArg::ESecondInt:
        iInts[1] = KUnwritten;
        return AddressValue(&iInts[1]);
      case TArg::EBuffer:
        iBuffer.emplace(iChars, 0, aArg.iValue);
        return AddressValue(&*iBuffer);
      case TArg::EIndices:
        // 0 and 2 serve as the indices a select request reads. Entries 2 and 3 get the sentinel,
        // so a get request that writes only the selected count leaves "-7" visible in the third
        // entry.
        iIndices[0] = 0;
        iIndices[1] = 2;
        iIndices[2] = iIndices[3] = KUnwritten;
        return AddressValue(iIndices);
    }
    // Only reached for a kind outside the enumeration, and sends 0.
    return 0;
  }
  // The row's request with i0 aHandle.
  TInt Request(TInt aCode, TInt aHandle, const std::array<TArg, 3>& aArgs) {
    // Each row adds at most three texts, so reserving three more places guarantees no reallocation
    // while the views of this row's texts are being taken.
    iTexts.reserve(iTexts.size() + 3);
    iViews.reserve(iViews.size() + 3);
    // Slots are evaluated in named statements, so i1 to i3 are prepared in a fixed order before
    // the one send.
    const TInt a1 = Slot(aArgs[0]);
    const TInt a2 = Slot(aArgs[1]);
    const TInt a3 = Slot(aArgs[2]);
    return Send(aCode, aHandle, a1, a2, a3);
  }
};

// ---- what the user and the peers show

std::string Items(const MDesC16Array& aItems) { return Narrow(Joined(aItems)); }

// Walks the list's model and joins each item's text-slot content with a trailing space. For
// example, items p, q and r give "p q r ", and an empty list gives "".
std::string ItemsOf(CQikListPeer& aList) {
  std::string items;
  for (TInt i = 0; i < aList.Model().Count(); ++i) {
    MQikListBoxData* data = aList.Model().RetrieveDataL(i);
    items += Narrow(Str(data->Text(CQikListBox::ETextSlot))) + " ";
    // Each retrieved item record is closed straight after its text is copied.
    data->Close();
  }
  return items;
}

// Reads the editor's whole document as the control stores it, so line breaks appear in the
// control's form, which Narrow shows as '|'.
std::string NativeText(const CEikEdwin& aEditor) {
  const CPlainText& text = *aEditor.Text();
  return Narrow(Str(text.Read(0, text.DocumentLength())));
}

// Lower then higher end, whatever the anchor's side. A bare caret at 2 reads "2-2".
std::string Selection(const CEikEdwin& aEditor) {
  return std::to_string(aEditor.Selection().LowerPos()) + "-" + std::to_string(aEditor.Selection().HigherPos());
}

std::string PointOf(TBench& aBench) {
  return std::to_string(aBench.iPoint.iX) + "," + std::to_string(aBench.iPoint.iY);
}

// Shows the two ints in order, or -7 for an int the request left unwritten.
std::string IntsOf(TBench& aBench) { return std::to_string(aBench.iInts[0]) + "," + std::to_string(aBench.iInts[1]); }

// The bar's minimum size is long along its orientation.
std::string Orientation(TBench& aBench) {
  TPoint size;
  // Asks the server rather than the peer, writing the minimum size into a TPoint. A bar taller
  // than wide counts as vertical.
  aBench.Send(EControl_GetMinimumSize, aBench.iHandles[EScrollbar], AddressValue(&size));
  return size.iX < size.iY ? "vertical" : "horizontal";
}

// Sentinels of the table's answers.
const TInt KPositive = KMinTInt;  // any answer above 0

// A read-back runs after the row's request on the client thread, and its string is compared with
// TRowCase::iShown.
typedef std::string (*TReadL)(TBench& aBench);

struct TRowCase {
  const char* iName;
  TTarget iTarget;
  TInt iCode;
  std::array<TArg, 3> iArgs;
  // The exact answer expected, or KPositive, which EveryRowReachesItsPeer treats as "any answer
  // above 0". Because of that, no row can expect KMinTInt itself.
  TInt iAnswer;
  // What the peers show afterwards, and what they should.
  TReadL iRead;
  const char* iShown;
};

// Typed views of the bench's peers. Each dereferences the handle, so it is only valid inside
// WithPeers, after the peers are made.
CLabelPeer& Label(TBench& aBench) { return *aBench.Peer<CLabelPeer>(ELabel); }
CScrollbarPeer& Bar(TBench& aBench) { return *aBench.Peer<CScrollbarPeer>(EScrollbar); }
CTextFieldPeer& Field(TBench& aBench) { return *aBench.Peer<CTextFieldPeer>(EField); }
CTextAreaPeer& Area(TBench& aBench) { return *aBench.Peer<CTextAreaPeer>(EArea); }
CChoicePeer& Choice(TBench& aBench) { return *aBench.Peer<CChoicePeer>(EChoice); }
CQikListPeer& List(TBench& aBench) { return *aBench.Peer<CQikListPeer>(EList); }
CComboPeer& Combo(TBench& aBench) { return *aBench.Peer<CComboPeer>(ECombo); }

// ---- the rows' read-backs

std::string Answered(TBench&) { return ""; }
// The characters the server put into the latest Buffer slot, up to the buffer's current length.
std::string Buffered(TBench& aBench) { return Narrow(Str(*aBench.iBuffer)); }
// The point a request filled: whether it holds a size.
std::string SizeWritten(TBench& aBench) { return aBench.iPoint.iX > 0 && aBench.iPoint.iY > 0 ? "size" : "none"; }
// The list rows expect "100" here for four rows.
std::string Height(TBench& aBench) { return std::to_string(aBench.iPoint.iY); }
// Three entries of the int array.
std::string Indices(TBench& aBench) {
  // Two entries are written by the request, and the third shows whether the server wrote past
  // them.
  return std::to_string(aBench.iIndices[0]) + " " + std::to_string(aBench.iIndices[1]) + " " +
         std::to_string(aBench.iIndices[2]);
}
// A later request's answer.
template <TInt KCode, TTarget KTarget> std::string Asked(TBench& aBench) {
  // Reads state back through a second request carrying only i0, so the row checks the server's
  // getter as well as the setter.
  return std::to_string(aBench.Send(KCode, aBench.iHandles[KTarget]));
}

std::string LabelText(TBench& aBench) { return Narrow(Str(*Label(aBench).Text())); }
std::string LabelAlignment(TBench& aBench) {
  const TInt alignment = Label(aBench).Alignment();
  // Alignment codes other than left-centre and centre-centre read "right". The rows send 1, 2 and
  // 4 and expect left, centre and right.
  return alignment == EHLeftVCenter ? "left" : alignment == EHCenterVCenter ? "centre" : "right";
}
// Reads "image" while the label holds a bitmap and "text" otherwise, so setting image 0 must drop
// the bitmap.
std::string LabelShows(TBench& aBench) { return Label(aBench).imageBitmap() ? "image" : "text"; }

// One read-back per scroll-bar getter, chosen by member pointer in the row.
template <int (CScrollbarPeer::*KGet)() const> std::string Bar(TBench& aBench) {
  return std::to_string((Bar(aBench).*KGet)());
}

std::string FieldText(TBench& aBench) { return NativeText(Field(aBench)); }
std::string AreaText(TBench& aBench) { return NativeText(Area(aBench)); }
std::string FieldSelection(TBench& aBench) { return Selection(Field(aBench)); }
std::string FieldReadOnly(TBench& aBench) { return Field(aBench).IsReadOnly() ? "read-only" : "editable"; }
// The echo character as a number, so '*' reads "42" and no echo reads "0".
std::string FieldEcho(TBench& aBench) { return std::to_string(TUint(Field(aBench).getTextModel()->EchoCharacter())); }
std::string FieldLimit(TBench& aBench) { return std::to_string(Field(aBench).TextLimit()); }
std::string CaretWritten(TBench& aBench) {
  // Checks only that both ints were written, not their values.
  return aBench.iInts[0] != KUnwritten && aBench.iInts[1] != KUnwritten ? "written" : "none";
}

std::string ChoiceItems(TBench& aBench) { return Items(*Choice(aBench).items()); }
std::string ChoiceSelection(TBench& aBench) { return std::to_string(Choice(aBench).getSelectionIndex()); }

std::string ComboItems(TBench& aBench) { return Items(*Combo(aBench).items()); }
std::string ComboSelection(TBench& aBench) { return std::to_string(Combo(aBench).getSelectionIndex()); }
std::string ComboText(TBench& aBench) { return NativeText(*Combo(aBench).combo()->Edwin()); }
// Anchor then cursor position of the combo's editor, so the direction of the selection is checked
// as well as its ends.
std::string ComboEnds(TBench& aBench) {
  const CEikEdwin& field = *Combo(aBench).combo()->Edwin();
  return std::to_string(field.Selection().iAnchorPos) + "," + std::to_string(field.CursorPos());
}
std::string ComboLimit(TBench& aBench) { return std::to_string(Combo(aBench).combo()->Edwin()->TextLimit()); }

std::string ListItems(TBench& aBench) { return ItemsOf(List(aBench)); }
std::string ListSelected(TBench& aBench) { return std::to_string(List(aBench).getSelectionCount()); }
// Whether item 2 is selected, as 0 or 1.
std::string ListSecondSelected(TBench& aBench) { return std::to_string(List(aBench).isSelected(2)); }

// The rows in the order a client sends them; each row's effect is read
// back from the peer, or from a later row that reads it.
const TRowCase KRowCases[] = {
    // labels
    {"LabelText", ELabel, ELabel_SetText, {T(u"Hello")}, 0, LabelText, "Hello"},
    {"LabelCentred", ELabel, ELabel_SetAlignment, {I(2)}, 0, LabelAlignment, "centre"},
    {"LabelRight", ELabel, ELabel_SetAlignment, {I(4)}, 0, LabelAlignment, "right"},
    {"LabelLeft", ELabel, ELabel_SetAlignment, {I(1)}, 0, LabelAlignment, "left"},
    {"LabelImage", ELabel, ELabel_SetImage, {P(EImage)}, 0, LabelShows, "image"},
    {"LabelImageNone", ELabel, ELabel_SetImage, {I(0)}, 0, LabelShows, "text"},
    // scroll bars
    {"BarIsMadeVerticalAndShown", EScrollbar, EScrollbar_IsVisible, {}, 1, Orientation, "vertical"},
    {"BarMaximum", EScrollbar, EAdjustable_SetMaximum, {I(200)}, 0, Bar<&CScrollbarPeer::getMaximum>, "200"},
    {"BarMinimum", EScrollbar, EAdjustable_SetMinimum, {I(10)}, 0, Bar<&CScrollbarPeer::getMinimum>, "10"},
    {"BarVisibleAmount",
     EScrollbar,
     EAdjustable_SetVisibleAmount,
     {I(20)},
     0,
     Bar<&CScrollbarPeer::getVisibleAmount>,
     "20"},
    {"BarValue", EScrollbar, EAdjustable_SetValue, {I(50)}, 0, Bar<&CScrollbarPeer::getValue>, "50"},
    {"BarUnitIncrement",
     EScrollbar,
     EAdjustable_SetUnitIncrement,
     {I(3)},
     0,
     Bar<&CScrollbarPeer::getUnitIncrement>,
     "3"},
    {"BarBlockIncrement",
     EScrollbar,
     EAdjustable_SetBlockIncrement,
     {I(15)},
     0,
     Bar<&CScrollbarPeer::getBlockIncrement>,
     "15"},
    {"BarGetMaximum", EScrollbar, EAdjustable_GetMaximum, {}, 200, Answered, ""},
    {"BarGetMinimum", EScrollbar, EAdjustable_GetMinimum, {}, 10, Answered, ""},
    {"BarGetVisibleAmount", EScrollbar, EAdjustable_GetVisibleAmount, {}, 20, Answered, ""},
    {"BarGetValue", EScrollbar, EAdjustable_GetValue, {}, 50, Answered, ""},
    {"BarGetUnitIncrement", EScrollbar, EAdjustable_GetUnitIncrement, {}, 3, Answered, ""},
    {"BarGetBlockIncrement", EScrollbar, EAdjustable_GetBlockIncrement, {}, 15, Answered, ""},
    {"BarTurned", EScrollbar, EScrollbar_SetOrientation, {I(0x10)}, 0, Orientation, "horizontal"},
    {"BarTurnedBack", EScrollbar, EScrollbar_SetOrientation, {I(0)}, 0, Orientation, "vertical"},
    {"BarHidden", EScrollbar, EControl_SetVisible, {I(0)}, 0, Asked<EScrollbar_IsVisible, EScrollbar>, "0"},
    // text fields and areas: sizes
    {"FieldMinimumSize", EField, ETextField_GetMinimumSize, {I(10), KPoint}, 0, SizeWritten, "size"},
    {"AreaMinimumSize", EArea, ETextArea_GetMinimumSize, {I(3), I(10), KPoint}, 0, SizeWritten, "size"},
    // text: Java's form with "\r\n", the control's with one break
    {"TextSet", EField, EAbstractTextComponent_SetText, {T(u"abc\r\nde")}, 0, FieldText, "abc|de"},
    {"TextJavaLength", EField, EAbstractTextComponent_GetCharCount, {}, 7, Answered, ""},
    {"TextNativeLength", EField, EAbstractTextComponent_GetNativeLength, {}, 6, Answered, ""},
    {"TextRead", EField, EAbstractTextComponent_GetText, {Buffer(7), I(0), I(6)}, 0, Buffered, "abc\r\nde"},
    {"TextReadPart", EField, EAbstractTextComponent_GetText, {Buffer(7), I(2), I(2)}, 0, Buffered, "c\r\n"},
    {"TextCaret", EField, EAbstractTextComponent_SetCaretPosition, {I(2)}, 0, FieldSelection, "2-2"},
    {"TextSelection", EField, EAbstractTextComponent_SetSelection, {I(1), I(4)}, 0, FieldSelection, "1-4"},
    {"TextJavaSelection", EField, EAbstractTextComponent_GetSelection, {KPoint}, 0, PointOf, "1,5"},
    {"TextNativeSelection", EField, EAbstractTextComponent_GetNativeSelection, {KPoint}, 0, PointOf, "1,4"},
    {"TextSelectAll", EField, EAbstractTextComponent_SelectAll, {}, 0, FieldSelection, "0-6"},
    {"TextReadOnly", EField, EAbstractTextComponent_SetEditable, {I(0)}, 0, FieldReadOnly, "read-only"},
    {"TextEditable", EField, EAbstractTextComponent_SetEditable, {I(1)}, 0, FieldReadOnly, "editable"},
    {"TextEchoStar", EField, EAbstractTextComponent_SetEchoChar, {I('*')}, 0, FieldEcho, "42"},
    {"TextEchoOff", EField, EAbstractTextComponent_SetEchoChar, {I(0)}, 0, FieldEcho, "0"},
    {"TextReplace", EField, EAbstractTextComponent_Replace, {T(u"X\r\nY"), I(1), I(2)}, 0, FieldText, "aX|Yc|de"},
    {"TextLineHeight", EField, EAbstractTextComponent_GetLineHeight, {}, KPositive, Answered, ""},
    {"TextLimit", EField, EAbstractTextComponent_SetTextLimit, {I(5)}, 0, FieldLimit, "5"},
    {"TextCaretPosition",
     EField,
     EAbstractTextComponent_GetCaretPosition,
     {KFirst, KSecond},
     0,
     CaretWritten,
     "written"},
    {"AreaText",
     EArea,
     EAbstractTextComponent_SetText,
     {T(u"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix")},
     0,
     AreaText,
     "one|two|three|four|five|six"},
    {"AreaLineCount", EArea, ETextArea_GetLineCount, {}, 6, Answered, ""},
    {"AreaCaretOnSecondLine",
     EArea,
     EAbstractTextComponent_SetCaretPosition,
     {I(5)},
     0,
     Asked<ETextArea_GetCaretLineNumber, EArea>,
     "1"},
    {"AreaTopLine", EArea, ETextArea_SetTopLine, {I(2)}, 0, Asked<ETextArea_GetTopLine, EArea>, "2"},
    {"AreaGetTopLine", EArea, ETextArea_GetTopLine, {}, 2, Answered, ""},
    {"AreaGetCaretLine", EArea, ETextArea_GetCaretLineNumber, {}, 1, Answered, ""},
    // choices, and combos through the choice base
    {"ChoiceAdd", EChoice, EChoice_AddItem, {T(u"b"), I(0)}, 0, ChoiceItems, "b "},
    {"ChoiceInsert", EChoice, EChoice_AddItem, {T(u"a"), I(0)}, 0, ChoiceItems, "a b "},
    {"ChoiceSelect", EChoice, EChoice_SelectItem, {I(1)}, 0, ChoiceSelection, "1"},
    {"ChoiceSelected", EChoice, EChoice_GetSelectedItemIndex, {}, 1, Answered, ""},
    {"ChoiceRemove", EChoice, EChoice_RemoveItem, {I(0)}, 0, ChoiceItems, "b "},
    {"ChoiceRemoveAll", EChoice, EChoice_RemoveAllItems, {}, 0, ChoiceItems, ""},
    {"ComboAddThroughChoice", ECombo, EChoice_AddItem, {T(u"x"), I(0)}, 0, ComboItems, "x "},
    {"ComboAddSecond", ECombo, EChoice_AddItem, {T(u"z"), I(1)}, 0, ComboItems, "x z "},
    {"ComboSelectThroughChoice", ECombo, EChoice_SelectItem, {I(1)}, 0, ComboSelection, "1"},
    {"ComboSelectedThroughChoice", ECombo, EChoice_GetSelectedItemIndex, {}, 1, Answered, ""},
    {"ComboDeselect", ECombo, ECombo_DeselectItem, {I(1)}, 0, ComboSelection, "-1"},
    {"ComboSelectAgain", ECombo, EChoice_SelectItem, {I(0)}, 0, ComboSelection, "0"},
    {"ComboDeselectAll", ECombo, ECombo_DeselectAllItems, {}, 0, ComboSelection, "-1"},
    {"ComboSetItem", ECombo, ECombo_SetItem, {T(u"y"), I(1)}, 0, ComboItems, "x y "},
    {"ComboRemoveThroughChoice", ECombo, EChoice_RemoveItem, {I(0)}, 0, ComboItems, "y "},
    {"ComboRemoveAllThroughChoice", ECombo, EChoice_RemoveAllItems, {}, 0, ComboItems, ""},
    // combos
    {"ComboText", ECombo, ECombo_SetText, {T(u"hello")}, 0, ComboText, "hello"},
    {"ComboTextLength", ECombo, ECombo_GetTextLength, {}, 5, Answered, ""},
    {"ComboReadText", ECombo, ECombo_GetText, {Buffer(5)}, 0, Buffered, "hello"},
    {"ComboTextSelection", ECombo, ECombo_SetTextSelection, {I(1), I(3)}, 0, ComboEnds, "1,3"},
    {"ComboGetTextSelection", ECombo, ECombo_GetTextSelection, {KFirst, KSecond}, 0, IntsOf, "1,3"},
    {"ComboReplaceText", ECombo, ECombo_ReplaceText, {T(u"J"), I(0), I(1)}, 0, ComboText, "Jello"},
    {"ComboTextLimit", ECombo, ECombo_SetTextLimit, {I(8)}, 0, ComboLimit, "8"},
    {"ComboDefaultTextLimit", ECombo, ECombo_GetDefaultTextLimit, {}, 1024, Answered, ""},
    {"ComboDefaultTextLimitWithoutACombo", ENone, ECombo_GetDefaultTextLimit, {}, 1024, Answered, ""},
    {"ComboTextHeight", ECombo, ECombo_GetTextHeight, {}, 24, Answered, ""},
    {"ComboItemHeight", ECombo, ECombo_GetItemHeight, {}, 10, Answered, ""},
    {"ComboOrientation", ECombo, ECombo_SetOrientation, {I(0x10)}, 0, Answered, ""},
    {"ComboVisibleItemCount",
     ECombo,
     ECombo_SetVisibleItemCount,
     {I(9)},
     0,
     Asked<ECombo_GetVisibleItemCount, ECombo>,
     "4"},
    {"ComboGetVisibleItemCount", ECombo, ECombo_GetVisibleItemCount, {}, 4, Answered, ""},
    // lists
    {"ListAdd", EList, EList_Add, {T(u"p"), I(0)}, 0, ListItems, "p "},
    {"ListAddSecond", EList, EList_Add, {T(u"r"), I(1)}, 0, ListItems, "p r "},
    {"ListInsert", EList, EList_Add, {T(u"q"), I(1)}, 0, ListItems, "p q r "},
    {"ListSetItem", EList, EList_SetItem, {I(1), T(u"Q")}, 0, ListItems, "p Q r "},
    {"ListSelect", EList, EList_Select, {I(2)}, 0, ListSecondSelected, "1"},
    {"ListIsSelected", EList, EList_IsSelected, {I(2)}, 1, Answered, ""},
    {"ListIsNotSelected", EList, EList_IsSelected, {I(0)}, 0, Answered, ""},
    {"ListSelectionIndex", EList, EList_GetSelectionIndex, {}, 2, Answered, ""},
    {"ListSelectionCount", EList, EList_GetSelectionCount, {}, 1, Answered, ""},
    {"ListCurrentItem", EList, EList_GetCurrentItemIndex, {}, 2, Answered, ""},
    {"ListDeselect", EList, EList_Deselect, {I(2)}, 0, ListSelected, "0"},
    {"ListMultiple", EList, EList_SetMultipleMode, {I(1)}, 0, Asked<EList_GetSelectionIndex, EList>, "-1"},
    {"ListSelectIndices", EList, EList_SelectIndices, {KIndices, I(2)}, 0, ListSelected, "2"},
    {"ListGetSelectionIndices", EList, EList_GetSelectionIndices, {KIndices, I(3)}, 0, Indices, "0 2 -7"},
    {"ListSelectNoIndices", EList, EList_SelectIndices, {KIndices, I(0)}, 0, ListSelected, "0"},
    {"ListSelectIndicesAgain", EList, EList_SelectIndices, {KIndices, I(2)}, 0, ListSelected, "2"},
    {"ListSelectAnEmptyArrayWithoutAddress", EList, EList_SelectIndices, {I(0), I(0)}, 0, ListSelected, "0"},
    {"ListSelectAgain", EList, EList_Select, {I(1)}, 0, ListSelected, "1"},
    {"ListDeselectAll", EList, EList_DeselectAll, {}, 0, ListSelected, "0"},
    {"ListMinimumSizeOfFourRows", EList, EList_GetMinimumSize, {KPoint, I(4)}, 0, Height, "100"},
    {"ListTopItem", EList, EList_SetTopItemIndex, {I(1)}, 0, Answered, ""},
    {"ListGetTopItem", EList, EList_GetTopItemIndex, {}, 0, Answered, ""},
    {"ListItemHeight", EList, EList_GetItemHeight, {}, 0, Answered, ""},
    {"ListMakeSelectionVisible", EList, EList_MakeSelectionVisible, {}, 0, Answered, ""},
    {"ListRemove", EList, EList_Remove, {I(0)}, 0, ListItems, "Q r "},
    {"ListRemoveAll", EList, EList_RemoveAll, {}, 0, ListItems, ""},
};

// ---- the state that a request without effect must leave as it was

std::string StateOf(TBench& aBench) {
  // Collects everything a stray request could change into one string: label text, alignment code
  // and whether it has an image.
  std::string state = Narrow(Str(*Label(aBench).Text())) + "/" + std::to_string(Label(aBench).Alignment()) + "/" +
                      std::to_string(!!Label(aBench).imageBitmap());
  // Scroll-bar values and visibility.
  CScrollbarPeer& bar = Bar(aBench);
  for (TInt value : {bar.getMaximum(), bar.getMinimum(), bar.getVisibleAmount(), bar.getValue(), bar.getUnitIncrement(),
                     bar.getBlockIncrement(), bar.isVisible()}) {
    state += "/" + std::to_string(value);
  }
  // The field and the area through their common base: text, selection, read-only flag, limit and
  // echo code.
  for (CAbstractTextComponentPeer* text : {static_cast<CAbstractTextComponentPeer*>(&Field(aBench)),
                                           static_cast<CAbstractTextComponentPeer*>(&Area(aBench))}) {
    state += "/" + NativeText(*text) + "/" + Selection(*text) + "/" + std::to_string(text->IsReadOnly()) + "/" +
             std::to_string(text->TextLimit()) + "/" + std::to_string(TUint(text->getTextModel()->EchoCharacter()));
  }
  // Choice, list and combo items and selections, then the combo editor's text, anchor,cursor and
  // limit.
  state += "/" + Items(*Choice(aBench).items()) + "/" + std::to_string(Choice(aBench).getSelectionIndex());
  state += "/" + ItemsOf(List(aBench)) + "/" + std::to_string(List(aBench).getSelectionCount());
  const CEikEdwin& combo = *Combo(aBench).combo()->Edwin();
  state += "/" + Items(*Combo(aBench).items()) + "/" + std::to_string(Combo(aBench).getSelectionIndex()) + "/" +
           NativeText(combo) + "/" + std::to_string(combo.Selection().iAnchorPos) + "," +
           std::to_string(combo.CursorPos()) + "/" + std::to_string(combo.TextLimit());
  return state;
}

// Some content in every peer, so that a stray call would show.
void Fill(TBench& aBench) {
  // Puts non-default content into each kind, so a request that wrongly reaches a peer changes
  // StateOf. The image and separator get nothing.
  const struct {
    TTarget iTarget;
    TInt iCode;
    std::array<TArg, 3> iArgs;
  } KFilling[] = {
      {ELabel, ELabel_SetText, {T(u"label")}},
      {EScrollbar, EAdjustable_SetMaximum, {I(100)}},
      {EScrollbar, EAdjustable_SetValue, {I(30)}},
      {EField, EAbstractTextComponent_SetText, {T(u"field\r\ntext")}},
      {EField, EAbstractTextComponent_SetSelection, {I(1), I(3)}},
      {EArea, EAbstractTextComponent_SetText, {T(u"area")}},
      {EChoice, EChoice_AddItem, {T(u"c1"), I(0)}},
      {EChoice, EChoice_AddItem, {T(u"c2"), I(1)}},
      {EChoice, EChoice_SelectItem, {I(1)}},
      {EList, EList_Add, {T(u"l1"), I(0)}},
      {EList, EList_Add, {T(u"l2"), I(1)}},
      {EList, EList_Select, {I(0)}},
      {ECombo, EChoice_AddItem, {T(u"k1"), I(0)}},
      {ECombo, EChoice_SelectItem, {I(0)}},
      {ECombo, ECombo_SetText, {T(u"combo")}},
  };
  // Sent through Request, so texts follow the same ownership and conversion path as the rows.
  for (const auto& row : KFilling) aBench.Request(row.iCode, aBench.iHandles[row.iTarget], row.iArgs);
}

// Runs the requests against the real server set up by RequestServerTest.
class ControlRequestTest : public RequestServerTest {
protected:
  void SetUp() override {
    RequestServerTest::SetUp();
    // Answers only "line.separator", with "\r\n". The server converts between this Java form and
    // the control's single break, which the text rows check by length: "abc\r\nde" is 7 in Java's
    // form and 6 natively. Any other name gets no callback.
    Fakes().property = [](const TDesC16& aName, TStringCallback aCallback, void* aUserData) {
      if (Str(aName) != u"line.separator") return;
      const TPtrC16 separator(reinterpret_cast<const TText16*>(u"\r\n"), 2);
      aCallback(&separator, 0, aUserData);
    };
    KIV_ErrorStruct error{};
    // Made directly rather than by request. Its address becomes the EImage handle that P(EImage)
    // sends, and it lives until TearDown.
    iImage = CImagePeer::createImmutableCopy(8, 8, 0xFF00FF00, &error);
    ASSERT_NE(iImage, nullptr);
  }
  void TearDown() override {
    // Deleted before the base TearDown, after every client block has finished.
    delete iImage;
    RequestServerTest::TearDown();
  }

  // aBlock in a client thread over a shown frame holding one peer of each
  // kind, made by request; the peers go with the frame afterwards.
  void WithPeers(const std::function<void(TBench&)>& aBlock) {
    // The whole block runs on the client thread. Assertion failures return from this lambda, and
    // the frame and display are then left undisposed.
    Client([&](TTestSession& aSession) {
      TBench bench{aSession};
      const TInt display = bench.Send(EDisplay_New);
      ASSERT_NE(display, 0);
      // The frame comes from the display, the container from the frame, and every peer from the
      // container.
      const TInt frame = bench.Send(EShell_New, display, 0);
      const TInt container = bench.Send(EComposite_New, frame, 0);
      ASSERT_NE(container, 0);
      const TPoint origin(0, 0);
      const TSize whole(240, 290);
      bench.Send(EControl_SetBounds, container, AddressValue(&origin), AddressValue(&whole));
      // Makes one peer of each kind from label to combo by request, in enumeration order, and
      // checks that its parent is the container.
      for (TInt target = ELabel; target < EImage; ++target) {
        bench.iHandles[target] = bench.Send(KMakeCodes[target], container, 0);
        ASSERT_NE(bench.iHandles[target], 0) << KTargetNames[target];
        EXPECT_EQ(AddressOf<CComponentPeer>(bench.iHandles[target])->getParent(), AddressOf<CContainerPeer>(container))
            << KTargetNames[target];
        // A column 30 pixels apart starting at y 10: the label at 10, the separator at 40 and the
        // combo at 220. Each peer is 200 wide and 24 tall, except the area, which is 40.
        const TPoint position(10, 10 + 30 * (target - ELabel));
        const TSize size(200, target == EArea ? 40 : 24);
        bench.Send(EControl_SetBounds, bench.iHandles[target], AddressValue(&position), AddressValue(&size));
        bench.Send(EControl_SetVisible, bench.iHandles[target], 1);
      }
      // Stored as a handle so rows can pass the image like any peer.
      bench.iHandles[EImage] = AddressValue(iImage);
      // The container and frame are shown after their children are made and shown.
      bench.Send(EControl_SetVisible, container, 1);
      bench.Send(EControl_SetVisible, frame, 1);
      aBlock(bench);
      // Disposing the frame takes the peers with it. The display goes last.
      bench.Send(EWidget_Dispose, frame);
      bench.Send(EDevice_Dispose, display);
    });
  }

  CImagePeer* iImage = nullptr;
};

// Every row, in order, through the channel; each row's effect on its peer.
TEST_F(ControlRequestTest, EveryRowReachesItsPeer) {
  // All rows share one set of peers and run in array order, so a row's expectation can depend on
  // earlier rows. BarGetMaximum answers 200 because BarMaximum set it, and TextReplace expects
  // "aX|Yc|de" because TextSet put "abc|de" there first.
  WithPeers([](TBench& aBench) {
    for (const TRowCase& row : KRowCases) {
      SCOPED_TRACE(row.iName);
      const TInt answer = aBench.Request(row.iCode, aBench.iHandles[row.iTarget], row.iArgs);
      if (row.iAnswer == KPositive) {
        EXPECT_GT(answer, 0);
      } else {
        EXPECT_EQ(answer, row.iAnswer);
      }
      // Every row is read back, including rows that only check the answer, whose Answered yields
      // "".
      EXPECT_EQ(row.iRead(aBench), row.iShown);
    }
  });
}

// Handle 0 where a row needs an object: answer 0, nothing called, nothing
// made. The combo's default text limit needs no combo.
TEST_F(ControlRequestTest, NoObjectAnswersZeroAndChangesNothing) {
  // Fill first, so "nothing changes" is checked against non-empty peers.
  WithPeers([](TBench& aBench) {
    Fill(aBench);
    const std::string before = StateOf(aBench);
    for (const TRowCase& row : KRowCases) {
      // The ENone rows already send handle 0 and are covered by the expression below, so they are
      // skipped.
      if (row.iTarget == ENone) continue;
      SCOPED_TRACE(row.iName);
      // The row's own arguments are still sent, so out records and texts reach the server with no
      // object. Only the default text limit answers non-zero, as 1024.
      EXPECT_EQ(aBench.Request(row.iCode, 0, row.iArgs), row.iCode == ECombo_GetDefaultTextLimit ? 1024 : 0);
    }
    for (TInt target = ELabel; target < EImage; ++target) {
      SCOPED_TRACE(KTargetNames[target]);
      // Making a peer with parent 0 must also answer 0 and make nothing.
      EXPECT_EQ(aBench.Send(KMakeCodes[target], 0, 0), 0);
    }
    EXPECT_EQ(StateOf(aBench), before);
  });
}

// Operations without a row, 0 to 0x20 and beyond, answer 0 and change
// nothing, whatever their arguments.
TEST_F(ControlRequestTest, OperationsWithoutARowAnswerZero) {
  // Per kind, the low operation numbers that do have a request in the family. Every other number
  // from 0 to 0x20 must answer 0.
  const struct {
    TTarget iTarget;
    std::vector<TInt> iOps;  // the kind's operations
  } KKinds[] = {
      {ELabel, {1, 2, 3, 4}},
      {ESeparator, {1}},
      {EScrollbar, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}},
      {EField, {1, 2}},
      {EArea, {1, 2, 3, 4, 5, 6}},
      {EChoice, {1, 2, 3, 5, 6, 7}},
      {EList, {1, 2, 3, 4, 5, 6, 8, 9, 0x0a, 0x0b, 0x0c, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}},
      {ECombo, {1, 5, 6, 7, 8, 9, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14}},
  };
  WithPeers([&](TBench& aBench) {
    Fill(aBench);
    const std::string before = StateOf(aBench);
    for (const auto& kind : KKinds) {
      // The family is the make code with its low 16 bits cleared, and each operation is ORed into
      // it.
      const TInt code = KMakeCodes[kind.iTarget] & ~0xFFFF;
      // 0, 0x21 and 0xFFFF are sent to every kind, since none of them is listed as an operation.
      for (TInt op : {0, 0x21, 0xFFFF}) EXPECT_EQ(aBench.Send(code | op, aBench.iHandles[kind.iTarget], 1, 2, 3), 0);
      for (TInt op = 0; op <= 0x20; ++op) {
        if (std::find(kind.iOps.begin(), kind.iOps.end(), op) != kind.iOps.end()) continue;
        // Arguments 1, 2 and 3 go as i1 to i3. A failure prints the full code in hex.
        EXPECT_EQ(aBench.Send(code | op, aBench.iHandles[kind.iTarget], 1, 2, 3), 0) << std::hex << (code | op);
      }
    }
    // The operations common to text fields and areas.
    for (TInt op : {0, 0x10, 0x11, 0x20}) {
      // Both text kinds share this family. Operations 0, 0x10, 0x11 and 0x20 must answer 0 on
      // either of them.
      for (TTarget target : {EField, EArea}) EXPECT_EQ(aBench.Send(0x190000 | op, aBench.iHandles[target], 1, 2, 3), 0);
    }
    // One comparison covers every unhandled request sent above.
    EXPECT_EQ(StateOf(aBench), before);
  });
}

// The argument slots of the minimum sizes: the text field (columns, point),
// the text area (rows, columns, point), the list (point, rows).
TEST_F(ControlRequestTest, MinimumSizesTakeTheirSlotsInOrder) {
  WithPeers([](TBench& aBench) {
    // Sends the request with the point's address in whichever argument equals KUnwritten, so each
    // call states where the out slot sits. For example, (EField, …, 10, KUnwritten) sends columns
    // 10 in i1 and the point in i2. The point starts at the sentinel, so a wrong slot leaves -7
    // behind.
    const auto size = [&](TTarget aTarget, TInt aCode, TInt a1, TInt a2, TInt a3 = 0) {
      TPoint point(KUnwritten, KUnwritten);
      const TInt address = AddressValue(&point);
      aBench.Send(aCode, aBench.iHandles[aTarget], a1 == KUnwritten ? address : a1, a2 == KUnwritten ? address : a2,
                  a3 == KUnwritten ? address : a3);
      return point;
    };
    const TPoint field = size(EField, ETextField_GetMinimumSize, 10, KUnwritten);
    const TPoint oneRow = size(EArea, ETextArea_GetMinimumSize, 1, 10, KUnwritten);
    const TPoint threeRows = size(EArea, ETextArea_GetMinimumSize, 3, 10, KUnwritten);
    const TPoint wider = size(EArea, ETextArea_GetMinimumSize, 1, 20, KUnwritten);
    const TPoint list = size(EList, EList_GetMinimumSize, KUnwritten, 4);
    EXPECT_GT(oneRow.iX, 0);
    EXPECT_GT(oneRow.iY, 0);
    // A field of 10 columns must match an area of one row and 10 columns exactly.
    EXPECT_EQ(field, oneRow) << "a field is one row";
    EXPECT_EQ(threeRows.iX, oneRow.iX);
    EXPECT_GT(threeRows.iY, oneRow.iY);
    EXPECT_GT(wider.iX, oneRow.iX);
    EXPECT_EQ(wider.iY, oneRow.iY);
    // The list's point goes in i1 and its row count, 4, in i2.
    EXPECT_EQ(list.iY, 100) << "4 rows of 25 pixels";
  });
}

// The text grows between the length request and the read: the user types
// into the focused control. A text field edits at once; a combo edits
// when Java hands back a key it did not consume (component operation
// 0x14). The copy stops at the buffer's room.
TEST_F(ControlRequestTest, TextTypedBetweenTheRequestsIsClampedToTheBuffer) {
  // Per control: the codes for setting text, length in Java's form, native length and reading,
  // plus whether typed keys go through Java. The combo uses one length code for both lengths,
  // because its rows here hold no line break.
  const struct {
    const char* iName;
    TTarget iTarget;
    TInt iSetText;
    TInt iLength;
    TInt iNativeLength;
    TInt iRead;
    const char16_t* iText;
    TBool iThroughJava;
  } KRows[] = {
      {"TextField", EField, EAbstractTextComponent_SetText, EAbstractTextComponent_GetCharCount,
       EAbstractTextComponent_GetNativeLength, EAbstractTextComponent_GetText, u"abc\r\nde", EFalse},
      {"Combo", ECombo, ECombo_SetText, ECombo_GetTextLength, ECombo_GetTextLength, ECombo_GetText, u"abcde", ETrue},
  };
  WithPeers([&](TBench& aBench) {
    // Keys are posted to the display that owns the field, so the focused control receives them.
    const TInt display = AddressValue(AddressOf<CComponentPeer>(aBench.iHandles[EField])->getDisplay());
    for (const auto& row : KRows) {
      SCOPED_TRACE(row.iName);
      const TInt handle = aBench.iHandles[row.iTarget];
      aBench.Request(row.iSetText, handle, {T(row.iText)});
      const TInt length = aBench.Send(row.iLength, handle);
      // Native length before typing. For the field, "abc\r\nde" gives a Java length of 7 and a
      // native length of 6.
      const TInt before = aBench.Send(row.iNativeLength, handle);
      ASSERT_EQ(length, TInt(std::u16string(row.iText).size()));
      // Focus decides which control the posted keys reach.
      aBench.Send(EControl_ForceFocus, handle);
      for (TText16 typed : {u'x', u'y', u'z'}) {
        if (row.iThroughJava) {
          // Handed straight to the combo as an event key.
          const TKeyEvent key = {typed, 0, 0, 0};
          aBench.Send(EControl_ProcessKeyEvent, handle, AddressValue(&key), EEventKey);
        } else {
          // Two posts per character with the typed code. The field edits as soon as the keys
          // arrive.
          aBench.Send(EDisplay_PostKeyEvent, display, 1, 0, typed);
          aBench.Send(EDisplay_PostKeyEvent, display, 2, 0, typed);
        }
      }
      const TInt after = aBench.Send(row.iNativeLength, handle);
      // Three characters typed, so the native length grows by exactly three. For the field, 6
      // becomes 9.
      ASSERT_EQ(after, before + 3) << "the typing reached the control";
      // Asks for the whole grown text, but the buffer only has room for the Java length measured
      // before typing (7 for the field). The copy must stop there rather than overrun.
      aBench.Request(row.iRead, handle, {Buffer(length), I(0), I(after)});
      // A clamped copy fills the buffer exactly: length and maximum both equal the earlier length.
      EXPECT_EQ(aBench.iBuffer->Length(), length);
      EXPECT_EQ(aBench.iBuffer->MaxLength(), length);
      // What the control holds now, in Java's form, as far as it fits.
      const TInt full = aBench.Send(row.iLength, handle);
      // A fresh buffer with full room. The field's grown text is 10 characters in Java's form and
      // fits in 16.
      TText16 chars[KBufferRoom];
      TPtr16 whole(chars, 0, KBufferRoom);
      // The read range is the current native length, so this copy returns the whole text.
      aBench.Send(row.iRead, handle, AddressValue(&whole), 0, aBench.Send(row.iNativeLength, handle));
      ASSERT_EQ(whole.Length(), full);
      // The clamped read must equal the first `length` characters of the full text, so the clamp
      // cut off the end and not some other part.
      EXPECT_EQ(Str(*aBench.iBuffer), Str(whole.Left(length)));
    }
  });
}

}  // namespace
