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

typedef CAbstractTextComponentPeer CTextPeer;
typedef CAbstractChoiceComponentPeer CChoiceBasePeer;

constexpr TRequestTable KLabelRequests{
    {0x01, NewL<CLabelPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {0x02, Member<&CLabelPeer::setText, Record<const TDesC16, 1>>},
    {0x03, Member<&CLabelPeer::setAlignment, Int<1>>},
    {0x04, Member<&CLabelPeer::setImage, HandleOr0<CImagePeer, 1>>},
};

constexpr TRequestTable KSeparatorRequests{
    {0x01, NewL<CSeparatorPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

// A new bar is vertical until operation 6 turns it.
constexpr TRequestTable KScrollbarRequests{
    {0x01, Function<&CScrollbarPeer::NewVerticalBarL, Handle<CContainerPeer, 0>>},
    {0x02, Member<&CScrollbarPeer::setUnitIncrement, Int<1>>},
    {0x03, Member<&CScrollbarPeer::setMaximum, Int<1>>},
    {0x04, Member<&CScrollbarPeer::setMinimum, Int<1>>},
    {0x05, Member<&CScrollbarPeer::setVisibleAmount, Int<1>>},
    {0x06, Member<&CScrollbarPeer::setOrientation, Int<1>>},
    {0x07, Member<&CScrollbarPeer::getMaximum>},
    {0x08, Member<&CScrollbarPeer::getMinimum>},
    {0x09, Member<&CScrollbarPeer::getVisibleAmount>},
    {0x0a, Member<&CScrollbarPeer::getValue>},
    {0x0b, Truth<Member<&CScrollbarPeer::isVisible>>},
    {0x0c, Member<&CScrollbarPeer::setValue, Int<1>>},
    {0x0d, Member<&CScrollbarPeer::setBlockIncrement, Int<1>>},
    {0x0e, Member<&CScrollbarPeer::getUnitIncrement>},
    {0x0f, Member<&CScrollbarPeer::getBlockIncrement>},
};

constexpr TRequestTable KTextFieldRequests{
    {0x01, NewL<CTextFieldPeer, Handle<CContainerPeer, 0>, Int<1>>},
    // Columns, then the point that receives the size.
    {0x02, Member<static_cast<void (CTextFieldPeer::*)(long, TPoint*)>(&CTextFieldPeer::GetMinimumSize), Int<1>,
                  Record<TPoint, 2>>},
};

constexpr TRequestTable KTextAreaRequests{
    {0x01, NewL<CTextAreaPeer, Handle<CContainerPeer, 0>, Int<1>>},
    // Rows, columns, then the point that receives the size.
    {0x02, Member<&CTextPeer::GetMinimumSize, Int<1>, Int<2>, Record<TPoint, 3>>},
    {0x03, Member<&CTextAreaPeer::getLineCount>},
    {0x04, Member<&CTextAreaPeer::getCaretLineNumber>},
    {0x05, Member<&CTextAreaPeer::getTopLine>},
    {0x06, Member<&CTextAreaPeer::setTopLine, Int<1>>},
};

// Text fields and areas alike. The text is read as the length in Java's
// form (which sizes the caller's buffer), the control's own length, then
// the characters: the text may have grown in between, and the copy stops
// at the buffer's room.
constexpr TRequestTable KAbstractTextComponentRequests{
    {0x01, Member<&CTextPeer::setText, Record<TDesC16, 1>>},
    {0x02, Member<&CTextPeer::getText, Record<TDes16, 1>, Int<2>, Int<3>>},
    {0x03, Member<&CTextPeer::getTextLength>},
    {0x04, Member<static_cast<void (CTextPeer::*)(long)>(&CTextPeer::setSelection), Int<1>>},
    {0x05, Member<static_cast<void (CTextPeer::*)(long, long)>(&CTextPeer::setSelection), Int<1>, Int<2>>},
    {0x06, Member<&CTextPeer::setEditable, Int<1>>},
    {0x07, Member<&CTextPeer::selectAll>},
    {0x08, Member<&CTextPeer::getSelection, Record<TPoint, 1>>},
    {0x09, Member<&CTextPeer::SetEchoCharL, Char<1>>},
    {0x0a, Member<&CTextPeer::ReplaceText, Record<const TDesC16, 1>, Int<2>, Int<3>>},
    {0x0b, Member<&CTextPeer::getLineHeight>},
    {0x0c, Member<&CTextPeer::setTextLimit, Int<1>>},
    {0x0d, Member<&CTextPeer::getCaretPosition, Record<int, 1>, Record<int, 2>>},
    {0x0e, Member<&CTextPeer::getNativeTextLength>},
    {0x0f, Member<&CTextPeer::getNativeSelection, Record<TPoint, 1>>},
};

// Operations 2 to 7 are the choice base's, so they serve combos too.
constexpr TRequestTable KChoiceRequests{
    {0x01, NewL<CChoicePeer, Handle<CContainerPeer, 0>>},
    {0x02, Member<&CChoiceBasePeer::getSelectionIndex>},
    {0x03, Member<&CChoiceBasePeer::add, Record<const TDesC16, 1>, Int<2>>},
    {0x05, Member<&CChoiceBasePeer::remove, Int<1>>},
    {0x06, Member<&CChoiceBasePeer::select, Int<1>>},
    {0x07, Member<&CChoiceBasePeer::removeAll>},
};

constexpr TRequestTable KListRequests{
    {0x01, NewL<CQikListPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {0x02, Member<&CQikListPeer::deselect, Int<1>>},
    {0x03, Member<&CQikListPeer::deselectAll>},
    {0x04, Member<&CQikListPeer::getSelectionCount>},
    {0x05, Member<&CQikListPeer::removeAll>},
    {0x06, Member<&CQikListPeer::setItem, Int<1>, Record<const TDesC16, 2>>},
    {0x08, Truth<Member<&CQikListPeer::isSelected, Int<1>>>},
    {0x09, Member<static_cast<void (CQikListPeer::*)(long)>(&CQikListPeer::select), Int<1>>},
    {0x0a, Member<&CQikListPeer::getSelectionIndices, Record<int, 1>, Int<2>>},
    {0x0b, Member<&CQikListPeer::getSelectionIndex>},
    {0x0c, Member<&CQikListPeer::add, Record<const TDesC16, 1>, Int<2>>},
    {0x0e, Member<&CQikListPeer::setMultipleMode, Int<1>>},
    // Exactly these selected: an empty array, whose elements may have no
    // address, selects none.
    {0x0f, Member<static_cast<void (CQikListPeer::*)(const int*, int)>(&CQikListPeer::select), RecordOr0<const int, 1>,
                  Int<2>>},
    {0x10, Member<&CQikListPeer::setTopItemIndex, Int<1>>},
    {0x11, Member<&CQikListPeer::remove, Int<1>>},
    // The point that receives the size, then the rows.
    {0x12, Member<static_cast<void (CQikListPeer::*)(TPoint*, int)>(&CQikListPeer::getMinimumSize), Record<TPoint, 1>,
                  Int<2>>},
    {0x13, Member<&CQikListPeer::getCurrentItemIndex>},
    {0x14, Member<&CQikListPeer::getItemHeight>},
    {0x15, Member<&CQikListPeer::getTopItemIndex>},
    {0x16, Member<&CQikListPeer::makeSelectionVisible>},
};

// Items are added, removed, selected and read through the choice kind.
constexpr TRequestTable KComboRequests{
    {0x01, NewL<CComboPeer, Handle<CContainerPeer, 0>, Int<1>>},
    {0x05, Member<&CComboPeer::getTextSelection, Record<int, 1>, Record<int, 2>>},
    {0x06, Member<&CComboPeer::getText, Record<TDes16, 1>>},
    {0x07, Member<&CComboPeer::getTextLength>},
    {0x08, Member<&CComboPeer::getTextHeight>},
    {0x09, Member<&CComboPeer::setTextSelection, Int<1>, Int<2>>},
    {0x0a, Member<&CComboPeer::setText, Record<const TDesC16, 1>>},
    {0x0b, Member<&CComboPeer::setTextLimit, Int<1>>},
    // The same for every combo: no combo needed.
    {0x0c, Function<&CComboPeer::getDefaultTextLimit>},
    {0x0d, Member<&CComboPeer::setOrientation, Int<1>>},
    {0x0e, Member<&CComboPeer::deselectItem, Int<1>>},
    {0x0f, Member<&CComboPeer::deselectAllItems>},
    {0x10, Member<&CComboPeer::getItemHeight>},
    {0x11, Member<&CComboPeer::setItem, Record<const TDesC16, 1>, Int<2>>},
    {0x12, Member<&CComboPeer::setVisibleItemCount, Int<1>>},
    {0x13, Member<&CComboPeer::getVisibleItemCount>},
    {0x14, Member<&CComboPeer::replaceText, Record<const TDesC16, 1>, Int<2>, Int<3>>},
};

}  // namespace

TInt TavoServer::ServiceLabelL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KLabelRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceSeparatorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KSeparatorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceScrollbarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KScrollbarRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceTextFieldL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextFieldRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceTextAreaL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KTextAreaRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractTextComponentL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractTextComponentRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceChoiceL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KChoiceRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceListL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KListRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceComboL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KComboRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
