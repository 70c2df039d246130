// The tables of the control kinds that carry content: labels, separators,
// scroll bars, text fields and areas with the operations common to both,
// lists, choices and combos.
#include <tavoserver.h>

#include "combopeer.h"
#include "imagepeer.h"
#include "labelpeer.h"
#include "listpeer.h"
#include "requesttable.h"
#include "scrollbarpeer.h"
#include "separatorpeer.h"
#include "textpeers.h"

using namespace RequestRows;
using namespace RequestSlots;

namespace {

// Alias for the base that text fields and text areas share; rows bound through it in the shared
// text table take a handle of either kind in slot 0. Rows bound through CTextFieldPeer or
// CTextAreaPeer serve only their own kind.
typedef CAbstractTextComponentPeer CTextPeer;
// Alias for the choice base, whose members the choice table binds in place of CChoicePeer's.
typedef CAbstractChoiceComponentPeer CChoiceBasePeer;

// Each row pairs an operation code with how its four ints are read. Handle<C, n> takes slot n as a
// handle of class C, Int<n> as a plain int and Record<T, n> as the address of a T. NewL rows
// construct a peer from the listed slots, and Member rows call the method on the peer that slot 0
// names. HandleOr0 on SetImage also lets a 0 through in place of an image handle.
constexpr TRequestTable<EKindLabel> KLabelRequests{
    {ELabel_New, NewL<CLabelPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {ELabel_SetText, Member<&CLabelPeer::setText, Record<const TDesC16, 1>>},
    {ELabel_SetAlignment, Member<&CLabelPeer::setAlignment, Int<1>>},
    {ELabel_SetImage, Member<&CLabelPeer::setImage, HandleOr0<CImagePeer, 1>>},
};

// Only a constructor row: slot 0 is the parent container and slot 1 an int handed to the
// constructor.
constexpr TRequestTable<EKindSeparator> KSeparatorRequests{
    {ESeparator_New, NewL<CSeparatorPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

// A new bar is vertical until operation 6 turns it.
constexpr TRequestTable<EKindScrollbar> KScrollbarRequests{
    {EScrollbar_New, Function<&CScrollbarPeer::NewVerticalBarL, Handle<CContainerPeer, 0>>},
    {EAdjustable_SetUnitIncrement, Member<&CScrollbarPeer::setUnitIncrement, Int<1>>},
    {EAdjustable_SetMaximum, Member<&CScrollbarPeer::setMaximum, Int<1>>},
    {EAdjustable_SetMinimum, Member<&CScrollbarPeer::setMinimum, Int<1>>},
    {EAdjustable_SetVisibleAmount, Member<&CScrollbarPeer::setVisibleAmount, Int<1>>},
    {EScrollbar_SetOrientation, Member<&CScrollbarPeer::setOrientation, Int<1>>},
    {EAdjustable_GetMaximum, Member<&CScrollbarPeer::getMaximum>},
    {EAdjustable_GetMinimum, Member<&CScrollbarPeer::getMinimum>},
    {EAdjustable_GetVisibleAmount, Member<&CScrollbarPeer::getVisibleAmount>},
    {EAdjustable_GetValue, Member<&CScrollbarPeer::getValue>},
    {EScrollbar_IsVisible, Truth<Member<&CScrollbarPeer::isVisible>>},
    {EAdjustable_SetValue, Member<&CScrollbarPeer::setValue, Int<1>>},
    {EAdjustable_SetBlockIncrement, Member<&CScrollbarPeer::setBlockIncrement, Int<1>>},
    {EAdjustable_GetUnitIncrement, Member<&CScrollbarPeer::getUnitIncrement>},
    {EAdjustable_GetBlockIncrement, Member<&CScrollbarPeer::getBlockIncrement>},
};

// GetMinimumSize names more than one function on CTextFieldPeer, so the static_cast to a
// pointer-to-member taking (long, TPoint*) picks the overload, since a template argument must name
// exactly one function.
constexpr TRequestTable<EKindTextField> KTextFieldRequests{
    {ETextField_New, NewL<CTextFieldPeer, Handle<CContainerPeer, 0>, Int<1>>},
    // Columns, then the point that receives the size.
    {ETextField_GetMinimumSize,
     Member<static_cast<void (CTextFieldPeer::*)(long, TPoint*)>(&CTextFieldPeer::GetMinimumSize), Int<1>,
            Record<TPoint, 2>>},
};

// Most rows call CTextAreaPeer's own methods. GetMinimumSize instead goes through the shared text
// base, with two ints ahead of the point.
constexpr TRequestTable<EKindTextArea> KTextAreaRequests{
    {ETextArea_New, NewL<CTextAreaPeer, Handle<CContainerPeer, 0>, Int<1>>},
    // Rows, columns, then the point that receives the size.
    {ETextArea_GetMinimumSize, Member<&CTextPeer::GetMinimumSize, Int<1>, Int<2>, Record<TPoint, 3>>},
    {ETextArea_GetLineCount, Member<&CTextAreaPeer::getLineCount>},
    {ETextArea_GetCaretLineNumber, Member<&CTextAreaPeer::getCaretLineNumber>},
    {ETextArea_GetTopLine, Member<&CTextAreaPeer::getTopLine>},
    {ETextArea_SetTopLine, Member<&CTextAreaPeer::setTopLine, Int<1>>},
};

// Text fields and areas alike. The text is read as the length in Java's
// form (which sizes the caller's buffer), the control's own length, then
// the characters: the text may have grown in between, and the copy stops
// at the buffer's room.
constexpr TRequestTable<EKindAbstractTextComponent> KAbstractTextComponentRequests{
    {EAbstractTextComponent_SetText, Member<&CTextPeer::setText, Record<TDesC16, 1>>},
    {EAbstractTextComponent_GetText, Member<&CTextPeer::getText, Record<TDes16, 1>, Int<2>, Int<3>>},
    {EAbstractTextComponent_GetCharCount, Member<&CTextPeer::getTextLength>},
    {EAbstractTextComponent_SetCaretPosition,
     Member<static_cast<void (CTextPeer::*)(long)>(&CTextPeer::setSelection), Int<1>>},
    {EAbstractTextComponent_SetSelection,
     Member<static_cast<void (CTextPeer::*)(long, long)>(&CTextPeer::setSelection), Int<1>, Int<2>>},
    {EAbstractTextComponent_SetEditable, Member<&CTextPeer::setEditable, Int<1>>},
    {EAbstractTextComponent_SelectAll, Member<&CTextPeer::selectAll>},
    {EAbstractTextComponent_GetSelection, Member<&CTextPeer::getSelection, Record<TPoint, 1>>},
    {EAbstractTextComponent_SetEchoChar, Member<&CTextPeer::SetEchoCharL, Char<1>>},
    {EAbstractTextComponent_Replace, Member<&CTextPeer::ReplaceText, Record<const TDesC16, 1>, Int<2>, Int<3>>},
    {EAbstractTextComponent_GetLineHeight, Member<&CTextPeer::getLineHeight>},
    {EAbstractTextComponent_SetTextLimit, Member<&CTextPeer::setTextLimit, Int<1>>},
    {EAbstractTextComponent_GetCaretPosition, Member<&CTextPeer::getCaretPosition, Record<int, 1>, Record<int, 2>>},
    {EAbstractTextComponent_GetNativeLength, Member<&CTextPeer::getNativeTextLength>},
    {EAbstractTextComponent_GetNativeSelection, Member<&CTextPeer::getNativeSelection, Record<TPoint, 1>>},
};

// Operations 2 to 7 are the choice base's, so they serve combos too.
constexpr TRequestTable<EKindChoice> KChoiceRequests{
    {EChoice_New, NewL<CChoicePeer, Handle<CContainerPeer, 0>>},
    {EChoice_GetSelectedItemIndex, Member<&CChoiceBasePeer::getSelectionIndex>},
    {EChoice_AddItem, Member<&CChoiceBasePeer::add, Record<const TDesC16, 1>, Int<2>>},
    {EChoice_RemoveItem, Member<&CChoiceBasePeer::remove, Int<1>>},
    {EChoice_SelectItem, Member<&CChoiceBasePeer::select, Int<1>>},
    {EChoice_RemoveAllItems, Member<&CChoiceBasePeer::removeAll>},
};

// select exists in two forms, so both select rows cast to the form they need: a single index from
// slot 1, or an int array from slot 1 with its count in slot 2. getMinimumSize is cast the same
// way, to the form that takes the point first and then a row count.
constexpr TRequestTable<EKindList> KListRequests{
    {EList_New, NewL<CQikListPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {EList_Deselect, Member<&CQikListPeer::deselect, Int<1>>},
    {EList_DeselectAll, Member<&CQikListPeer::deselectAll>},
    {EList_GetSelectionCount, Member<&CQikListPeer::getSelectionCount>},
    {EList_RemoveAll, Member<&CQikListPeer::removeAll>},
    {EList_SetItem, Member<&CQikListPeer::setItem, Int<1>, Record<const TDesC16, 2>>},
    {EList_IsSelected, Truth<Member<&CQikListPeer::isSelected, Int<1>>>},
    {EList_Select, Member<static_cast<void (CQikListPeer::*)(long)>(&CQikListPeer::select), Int<1>>},
    {EList_GetSelectionIndices, Member<&CQikListPeer::getSelectionIndices, Record<int, 1>, Int<2>>},
    {EList_GetSelectionIndex, Member<&CQikListPeer::getSelectionIndex>},
    {EList_Add, Member<&CQikListPeer::add, Record<const TDesC16, 1>, Int<2>>},
    {EList_SetMultipleMode, Member<&CQikListPeer::setMultipleMode, Int<1>>},
    // Exactly these selected: an empty array, whose elements may have no
    // address, selects none.
    {EList_SelectIndices, Member<static_cast<void (CQikListPeer::*)(const int*, int)>(&CQikListPeer::select),
                                 RecordOr0<const int, 1>, Int<2>>},
    {EList_SetTopItemIndex, Member<&CQikListPeer::setTopItemIndex, Int<1>>},
    {EList_Remove, Member<&CQikListPeer::remove, Int<1>>},
    // The point that receives the size, then the rows.
    {EList_GetMinimumSize, Member<static_cast<void (CQikListPeer::*)(TPoint*, int)>(&CQikListPeer::getMinimumSize),
                                  Record<TPoint, 1>, Int<2>>},
    {EList_GetCurrentItemIndex, Member<&CQikListPeer::getCurrentItemIndex>},
    {EList_GetItemHeight, Member<&CQikListPeer::getItemHeight>},
    {EList_GetTopItemIndex, Member<&CQikListPeer::getTopItemIndex>},
    {EList_MakeSelectionVisible, Member<&CQikListPeer::makeSelectionVisible>},
};

// Items are added, removed, selected and read through the choice kind.
constexpr TRequestTable<EKindCombo> KComboRequests{
    {ECombo_New, NewL<CComboPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {ECombo_GetTextSelection, Member<&CComboPeer::getTextSelection, Record<int, 1>, Record<int, 2>>},
    {ECombo_GetText, Member<&CComboPeer::getText, Record<TDes16, 1>>},
    {ECombo_GetTextLength, Member<&CComboPeer::getTextLength>},
    {ECombo_GetTextHeight, Member<&CComboPeer::getTextHeight>},
    {ECombo_SetTextSelection, Member<&CComboPeer::setTextSelection, Int<1>, Int<2>>},
    {ECombo_SetText, Member<&CComboPeer::setText, Record<const TDesC16, 1>>},
    {ECombo_SetTextLimit, Member<&CComboPeer::setTextLimit, Int<1>>},
    // The same for every combo: no combo needed.
    {ECombo_GetDefaultTextLimit, Function<&CComboPeer::getDefaultTextLimit>},
    {ECombo_SetOrientation, Member<&CComboPeer::setOrientation, Int<1>>},
    {ECombo_DeselectItem, Member<&CComboPeer::deselectItem, Int<1>>},
    {ECombo_DeselectAllItems, Member<&CComboPeer::deselectAllItems>},
    {ECombo_GetItemHeight, Member<&CComboPeer::getItemHeight>},
    {ECombo_SetItem, Member<&CComboPeer::setItem, Record<const TDesC16, 1>, Int<2>>},
    {ECombo_SetVisibleItemCount, Member<&CComboPeer::setVisibleItemCount, Int<1>>},
    {ECombo_GetVisibleItemCount, Member<&CComboPeer::getVisibleItemCount>},
    {ECombo_ReplaceText, Member<&CComboPeer::replaceText, Record<const TDesC16, 1>, Int<2>, Int<3>>},
};

}  // namespace

// Each Service…L below hands the server and the four ints to its kind's table. That table's ServeL
// finds the row for aCode and calls it with the ints read as the row's slots, and whatever the row
// answers (a new handle or a getter's value) is returned to the caller. A leave from a row passes
// out of these functions, since none of them traps.
TInt TavoServer::ServiceLabelL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KLabelRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// Separators have only their constructor's code here.
TInt TavoServer::ServiceSeparatorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KSeparatorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// The scroll bar table holds the EAdjustable codes as well as the scroll-bar ones, so both are
// served here. EAdjustable_GetValue through this path is what the benchmark times beside kind 0.
TInt TavoServer::ServiceScrollbarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KScrollbarRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// Only the text field's own codes are served here. The text it holds is set and read through
// ServiceAbstractTextComponentL.
TInt TavoServer::ServiceTextFieldL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextFieldRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// Line counts, the top line and the rows-and-columns minimum size of text areas.
TInt TavoServer::ServiceTextAreaL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextAreaRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// One table serves both kinds, so any code here accepts a field's or an area's handle in slot 0.
TInt TavoServer::ServiceAbstractTextComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractTextComponentRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// The item rows are bound to the choice base, so combo handles are served here as well as choices.
TInt TavoServer::ServiceChoiceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KChoiceRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// List_Add reads the text as a record in slot 1 and the position as an int in slot 2.
// SelectIndices accepts a 0 array address.
TInt TavoServer::ServiceListL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KListRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// GetDefaultTextLimit is a Function row, so its slot 0 needs no combo handle. All other codes here
// call members of the combo that slot 0 names.
TInt TavoServer::ServiceComboL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KComboRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
