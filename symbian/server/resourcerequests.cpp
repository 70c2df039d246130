// The tables of colours, fonts, cursors, graphics contexts, images, the
// clipboard, file dialogs, message boxes and sound.
#include <tavoserver.h>

#include <baclipb.h>
#include <coemain.h>
#include <kivaddress.h>
#include <kiverror.h>
#include <requestrecords.h>
#include <txtetext.h>
#include <typeconverter.h>

#include "colorpeer.h"
#include "cursorpeer.h"
#include "device.h"
#include "filedialogpeer.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "graphicspeer.h"
#include "imagepeer.h"
#include "requesttable.h"
#include "serversideconnectionprovider.h"
#include "soundpeer.h"

#include <cstring>

using namespace RequestRows;
using namespace RequestSlots;

namespace {

// The image operations that decode: their decoder answers the request.
const TInt KImageNewFromFile = 1;
// Compared with the low 16 bits of a request code in ServiceImageL before the image table is
// consulted, so a request with either of these operation numbers does not reach KImageRequests.
const TInt KImageNewFromFileData = 4;

// ---- slots of these kinds

// The graphics context that i0 addresses, only while the validity list
// holds it: a context disposed with its widget or image draws nothing.
struct ListedGraphics {
  // The context's address is looked up in the server's validity list before anything reads through
  // it. A context that DisposeGraphics or DelistGraphics has taken out fails here, so Draw answers
  // 0 and the method is never called.
  static bool Present(const TRequest& aRequest) {
    return aRequest.iServer.IsListedGraphics(AddressOf<CGraphicsPeer>(aRequest.iArg[0]));
  }
  // Reached only after Present has held for every slot, because Function checks all slots first
  // with its fold over Present.
  static CGraphicsPeer* Get(const TRequest& aRequest) { return AddressOf<CGraphicsPeer>(aRequest.iArg[0]); }
};

// A count of points: a negative one stops the row.
template <TInt N> struct Count {
  // For example, a polyline request with i2 = -1 answers 0 without drawing, while a count of 0
  // passes through to the method.
  static bool Present(const TRequest& aRequest) { return aRequest.iArg[N] >= 0; }
  static TInt Get(const TRequest& aRequest) { return aRequest.iArg[N]; }
};

// Long converts the int argument to long for the colour and image constructors.
template <TInt N> using Long = Value<long, N>;
// Error passes the error record's address as a pointer, or null when the argument is 0, so the
// callee must accept a missing record.
template <TInt N> using Error = RecordOr0<KIV_ErrorStruct, N>;

// A drawing operation of a listed context.
template <auto KMethod, typename... TSlots> TInt Draw(const TRequest& aRequest) {
  // The context check takes the place of Member's Handle slot at i0. std::invoke then calls the
  // method pointer on the context that ListedGraphics yields, with the remaining slots as its
  // arguments.
  return Function<KMethod, ListedGraphics, TSlots...>(aRequest);
}

// ---- rows with steps of their own

template <typename T> void Delete(T* aObject) { delete aObject; }

// A font that a peer keeps (a control's default font) goes with that peer.
void DisposeFont(CFontPeer* aFont) {
  // When the font belongs to a peer, the request still answers 0 but nothing is freed; the font
  // goes when that peer goes.
  if (!aFont->isOwnedByPeer()) delete aFont;
}

// A font set up by the second phase that takes aArgs.
template <typename... TArgs> CFontPeer* NewFontL(CDevice* aDevice, TArgs... aArgs) {
  // The font is on the cleanup stack while ConstructL runs, so a leave there destroys it before
  // the leave reaches the server. On success it is popped, and the row answers its address through
  // AnswerOf's pointer branch.
  CFontPeer* font = new (ELeave) CFontPeer(aDevice);
  CleanupStack::PushL(font);
  font->ConstructL(aArgs...);
  CleanupStack::Pop(font);
  return font;
}

// Both clipboard operations build their text with this storage and granularity.
CPlainText* NewClipboardTextL() {
  return CPlainText::NewL(CPlainText::ESegmentedStorage, CPlainText::EDefaultTextGranularity);
}

// The environment's file-server session; a server without an environment
// has no clipboard.
RFs& FsSessionL() {
  // CCoeEnv::Static() is null in a thread without a control environment. The request then leaves
  // with KErrNotReady instead of reaching through a null pointer.
  CCoeEnv* env = CCoeEnv::Static();
  if (!env) User::Leave(KErrNotReady);
  return env->FsSession();
}

// The clipboard's text, in a new text object that the requesting thread
// reads and then frees with operation 3.
CPlainText* ReadClipboardL() {
  // The clipboard is pushed first and the text second, so a leave in PasteFromStoreL destroys
  // both. On success the text is popped without being destroyed, since its address becomes the
  // answer, and then the clipboard is destroyed.
  CClipboard* clipboard = CClipboard::NewForReadingL(FsSessionL());
  CleanupStack::PushL(clipboard);
  CPlainText* text = NewClipboardTextL();
  CleanupStack::PushL(text);
  text->PasteFromStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0);
  CleanupStack::Pop(text);
  CleanupStack::PopAndDestroy(clipboard);
  return text;
}

// Makes aText the clipboard's text; no text is the empty one (Java sends
// null for an empty string).
void WriteClipboardL(const TDesC16* aText) {
  // The text is pushed before the clipboard is opened. NewForWritingLC leaves the clipboard on top
  // of the stack, so the two PopAndDestroy calls free the clipboard and then the text, in reverse
  // order. With no text the document length is 0, and an empty text is stored.
  CPlainText* text = NewClipboardTextL();
  CleanupStack::PushL(text);
  if (aText) text->InsertL(0, *aText);
  CClipboard* clipboard = CClipboard::NewForWritingLC(FsSessionL());
  text->CopyToStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0, text->DocumentLength());
  // Without the commit the stored text is not kept on the clipboard.
  clipboard->CommitL();
  CleanupStack::PopAndDestroy(clipboard);
  CleanupStack::PopAndDestroy(text);
}

void SetDialogBounds(CFileDialogPeer* aDialog, const TRect& aRect) {
  // For example, TRect(10,20,110,70) becomes SetBounds(10, 20, 100, 50).
  aDialog->SetBounds(aRect.iTl.iX, aRect.iTl.iY, aRect.Width(), aRect.Height());
}

// The image's contexts leave the validity list before they go with it.
void DisposeImage(TavoServer& aServer, CImagePeer* aImage) {
  // Otherwise the list would keep the addresses of the image's contexts, and a later drawing
  // request with one of them would pass ListedGraphics. Contexts that were never listed, or were
  // already taken out, are skipped by DelistGraphics.
  aServer.DelistGraphics(*aImage->getGraphicsPeerArray());
  delete aImage;
}

CGraphicsPeer* NewImageGraphicsL(TavoServer& aServer, CImagePeer* aImage, KIV_ErrorStruct* aError) {
  // When newGraphicsPeer returns null, nothing is listed and the row answers 0. When listing
  // fails, ListGraphicsL deletes the context and leaves.
  CGraphicsPeer* graphics = aImage->newGraphicsPeer(aError);
  return graphics ? aServer.ListGraphicsL(graphics) : nullptr;
}

void GetImageRGB(CImagePeer* aImage, const TRect& aRegion, const RGBArrayRegion& aArray, int* aPixels) {
  // The rectangle becomes x, y, width and height; the offset and scan size come from the region
  // record, and pixels are written to aPixels.
  aImage->getRGB(aRegion.iTl.iX, aRegion.iTl.iY, aRegion.Width(), aRegion.Height(), aArray.offset, aArray.scanSize,
                 aPixels);
}

// The palette's three arrays must all be there; no more entries than its
// size are written.
void GetImagePalette(CImagePeer* aImage, const IndexedPalette& aPalette, KIV_ErrorStruct* aError) {
  if (aPalette.red && aPalette.green && aPalette.blue)
    aImage->getPalette(aPalette.red, aPalette.green, aPalette.blue, aPalette.size, aError);
}

void GetDirectPaletteMasks(CImagePeer* aImage, const DirectPaletteMasks& aMasks, KIV_ErrorStruct* aError) {
  // When any of the four mask pointers is null, nothing is written and the row answers 0.
  if (aMasks.redMask && aMasks.greenMask && aMasks.blueMask && aMasks.alphaMask) {
    aImage->getDirectPaletteMasks(aMasks.redMask, aMasks.greenMask, aMasks.blueMask, aMasks.alphaMask, aError);
  }
}

CImagePeer* NewImageFromBytes(const ImageSpec& aSpec, const unsigned char* aPixels, const PaletteData* aPalette,
                              KIV_ErrorStruct* aError) {
  // The size lives on this stack frame only for the call to New, which receives its address
  // together with the spec's scanline length.
  const TSize size(aSpec.width, aSpec.height);
  return CImagePeer::New(&size, aPixels, aSpec.scanlineLength, aPalette, aError);
}

// ---- the tables

constexpr TRequestTable<EKindColor> KColorRequests{
    {EColor_New, New<CColorPeer, Handle<CDevice, 0>, Long<1>, Long<2>, Long<3>>},
    {EColor_Dispose, Function<&Delete<CColorPeer>, Handle<CColorPeer, 0>>},
};

// NewL rather than New: the cursor's ConstructL runs, and a cursor whose ConstructL leaves is
// deleted before the leave propagates.
constexpr TRequestTable<EKindCursor> KCursorRequests{
    {ECursor_Dispose, Function<&Delete<CCursorPeer>, Handle<CCursorPeer, 0>>},
    {ECursor_New, NewL<CCursorPeer, Handle<CDevice, 0>, Int<1>>},
};

// EFont_New and EFont_NewLogical differ only in the NewFontL instantiation, which selects the
// ConstructL overload taking a name descriptor or a third int. StringExtent writes its result into
// the TSize record at i3.
constexpr TRequestTable<EKindFont> KFontRequests{
    {EFont_New,
     Function<&NewFontL<const TDesC16*, int, int>, Handle<CDevice, 0>, Record<const TDesC16, 1>, Int<2>, Int<3>>},
    {EFont_Dispose, Function<&DisposeFont, Handle<CFontPeer, 0>>},
    {EFont_GetAscent, Member<&CFontPeer::getAscent>},
    {EFont_GetDescent, Member<&CFontPeer::getDescent>},
    {EFont_GetAverageCharWidth, Member<&CFontPeer::getAverageCharWidth>},
    {EFont_GetLeading, Member<&CFontPeer::getLeading>},
    {EFont_GetSizeInPoints, Member<&CFontPeer::getSizeInPoints>},
    {EFont_StringExtent, Member<&CFontPeer::stringExtent, Record<const TDesC16, 1>, Int<2>, Record<TSize, 3>>},
    {EFont_GetAdvanceWidth, Member<&CFontPeer::getAdvanceWidth, Char<1>>},
    {EFont_GetStyle, Member<&CFontPeer::getStyle>},
    {EFont_GetName, Member<&CFontPeer::getName, Record<TDes16, 1>>},
    {EFont_NewLogical, Function<&NewFontL<int, int, int>, Handle<CDevice, 0>, Int<1>, Int<2>, Int<3>>},
    {EFont_StringAdvance, Member<&CFontPeer::stringAdvance, Record<const TDesC16, 1>>},
};

// Dispose is the only row that does not go through Draw. It uses DisposeGraphics, which deletes a
// context only while it is still listed, so a second dispose does nothing. The static_casts select
// one overload each of drawImage and drawLine.
constexpr TRequestTable<EKindGraphics> KGraphicsRequests{
    {EGraphics_Dispose, Function<&TavoServer::DisposeGraphics, Server, Handle<CGraphicsPeer, 0>>},
    {EGraphics_DrawImage,
     Draw<static_cast<void (CGraphicsPeer::*)(CImagePeer*, const TPoint&)>(&CGraphicsPeer::drawImage),
          Handle<CImagePeer, 1>, Record<const TPoint, 2>>},
    {EGraphics_DrawImageRegion,
     Draw<static_cast<void (CGraphicsPeer::*)(CImagePeer*, const TRect&, const TRect&)>(&CGraphicsPeer::drawImage),
          Handle<CImagePeer, 1>, Record<const TRect, 2>, Record<const TRect, 3>>},
    {EGraphics_DrawLine,
     Draw<static_cast<void (CGraphicsPeer::*)(const TPoint&, const TPoint&)>(&CGraphicsPeer::drawLine),
          Record<const TPoint, 1>, Record<const TPoint, 2>>},
    {EGraphics_DrawRectangle, Draw<&CGraphicsPeer::drawRectangle, Record<const TRect, 1>>},
    {EGraphics_FillBackground, Draw<&CGraphicsPeer::fillBackground, Handle<CColorPeer, 1>, Record<const TRect, 2>>},
    {EGraphics_FillOval, Draw<&CGraphicsPeer::fillOval, Record<const TRect, 1>>},
    {EGraphics_FillRectangle, Draw<&CGraphicsPeer::fillRectangle, Record<const TRect, 1>>},
    {EGraphics_SetClipping, Draw<&CGraphicsPeer::setClipping, RecordOr0<const TRect, 1>>},
    {EGraphics_SetForeground, Draw<&CGraphicsPeer::setForeground, Handle<CColorPeer, 1>>},
    {EGraphics_SetFont, Draw<&CGraphicsPeer::setFont, Handle<CFontPeer, 1>>},
    {EGraphics_DrawArc, Draw<&CGraphicsPeer::drawArc, Record<const TRect, 1>, Int<2>, Int<3>>},
    {EGraphics_FillArc, Draw<&CGraphicsPeer::fillArc, Record<const TRect, 1>, Int<2>, Int<3>>},
    {EGraphics_DrawPolyline, Draw<&CGraphicsPeer::drawPolyline, Record<const TPoint, 1>, Count<2>>},
    {EGraphics_CopyArea, Draw<&CGraphicsPeer::copyArea, Record<const TRect, 1>, Int<2>, Int<3>>},
    {EGraphics_DrawRoundRectangle, Draw<&CGraphicsPeer::drawRoundRectangle, Record<const TRect, 1>, Int<2>, Int<3>>},
    {EGraphics_FillRoundRectangle, Draw<&CGraphicsPeer::fillRoundRectangle, Record<const TRect, 1>, Int<2>, Int<3>>},
    {EGraphics_DrawOval, Draw<&CGraphicsPeer::drawOval, Record<const TRect, 1>>},
    {EGraphics_DrawString, Draw<&CGraphicsPeer::drawString, Record<const TDesC16, 1>, Record<const TPoint, 2>, Int<3>>},
    {EGraphics_DrawPolygon, Draw<&CGraphicsPeer::drawPolygon, Record<const TPoint, 1>, Count<2>>},
    {EGraphics_FillPolygon, Draw<&CGraphicsPeer::fillPolygon, Record<const TPoint, 1>, Count<2>>},
    {EGraphics_SetLineStyle, Draw<&CGraphicsPeer::setLineStyle, Int<1>>},
    {EGraphics_SetLineWidth, Draw<&CGraphicsPeer::setLineWidth, Int<1>>},
    {EGraphics_SetXORMode, Draw<&CGraphicsPeer::setXorMode, Int<1>>},
    {EGraphics_SetBackground, Draw<&CGraphicsPeer::setBackground, Handle<CColorPeer, 1>>},
};

// Every image operation but the two that decode; the server answers these
// itself.
constexpr TRequestTable<EKindImage> KImageRequests{
    {EImage_NewFromSize, Function<&CImagePeer::createImmutableCopy, Long<0>, Long<1>, Long<2>, Error<3>>},
    {EImage_NewFromHandle,
     Function<static_cast<CImagePeer* (*)(CImagePeer*, KIV_ErrorStruct*)>(&CImagePeer::createMutableCopy),
              Handle<CImagePeer, 0>, Error<1>>},
    {EImage_GetRGB, Function<&GetImageRGB, Handle<CImagePeer, 0>, Record<const TRect, 1>,
                             Record<const RGBArrayRegion, 2>, Record<int, 3>>},
    {EImage_GetBounds, Member<&CImagePeer::getBounds, Record<TRect, 1>>},
    {EImage_GetSize, Member<&CImagePeer::getSize>},
    {EImage_GetDepth, Member<&CImagePeer::getDepth>},
    {EImage_Dispose, Function<&DisposeImage, Server, Handle<CImagePeer, 0>>},
    {EImage_Flip, Member<&CImagePeer::flip, Int<1>, Int<2>, Record<TRect, 3>>},
    {EImage_SetRGB, Member<&CImagePeer::setRgb, Record<TPoint, 1>, Int<2>>},
    {EImage_NewGraphics, Function<&NewImageGraphicsL, Server, Handle<CImagePeer, 0>, Error<1>>},
    {EImage_GetPixelsHighColor, Member<&CImagePeer::getPixelsHighColor, Record<int, 1>, Int<2>, Error<3>>},
    {EImage_GetPixelsLowColor, Member<&CImagePeer::getPixelsLowColor, Record<unsigned char, 1>, Int<2>, Error<3>>},
    {EImage_GetIndexedPalette,
     Function<&GetImagePalette, Handle<CImagePeer, 0>, Record<const IndexedPalette, 1>, Error<2>>},
    {EImage_CopyArea, Member<&CImagePeer::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
    {EImage_NewFromByteData, Function<&NewImageFromBytes, Record<const ImageSpec, 0>, Record<const unsigned char, 1>,
                                      Record<const PaletteData, 2>, Error<3>>},
    {EImage_NewFromIntData,
     Function<static_cast<CImagePeer* (*)(const TSize*, const int*, const PaletteData*, KIV_ErrorStruct*)>(
                  &CImagePeer::New),
              Record<const TSize, 0>, Record<const int, 1>, Record<const PaletteData, 2>, Error<3>>},
    {EImage_GetTransparentColor, Member<&CImagePeer::getTransparentColor>},
    {EImage_GetDirectPaletteMasks,
     Function<&GetDirectPaletteMasks, Handle<CImagePeer, 0>, Record<const DirectPaletteMasks, 1>, Error<2>>},
};

// GetText answers the address of a new CPlainText, which stays allocated until FreeText is sent
// with that address. SetText accepts address 0.
constexpr TRequestTable<EKindClipboard> KClipboardRequests{
    {EClipboard_GetText, Function<&ReadClipboardL>},
    {EClipboard_SetText, Function<&WriteClipboardL, RecordOr0<const TDesC16, 0>>},
    {EClipboard_FreeText, Function<&Delete<CPlainText>, Handle<CPlainText, 0>>},
};

// Operations without a row answer -1.
constexpr TRequestTable<EKindFileDialog> KFileDialogRequests{
    {
        {EFileDialog_New, New<CFileDialogPeer, Handle<CFramePeer, 0>, Int<1>>},
        {EFileDialog_Open, Member<&CFileDialogPeer::Open>},
        {EFileDialog_SetBounds, Function<&SetDialogBounds, Handle<CFileDialogPeer, 0>, Record<const TRect, 1>>},
        {EFileDialog_SetFilterPath, Member<&CFileDialogPeer::SetFilterPath, RecordOr0<const TDesC16, 1>>},
        {EFileDialog_SetFileName, Member<&CFileDialogPeer::SetFileName, RecordOr0<const TDesC16, 1>>},
        {EFileDialog_SetTitle, Member<&CFileDialogPeer::SetTitle, RecordOr0<const TDesC16, 1>>},
        {EFileDialog_GetStyle, Member<&CFileDialogPeer::GetStyle>},
        {EFileDialog_GetFile, Member<&CFileDialogPeer::GetFile>},
    },
    -1};

// The only message-box row: the frame and both texts may be 0. Any other operation answers 0.
constexpr TRequestTable<EKindMessageBox> KMessageBoxRequests{
    {EMessageBox_Open, Function<&CMessageBoxPeer::Open, HandleOr0<CFramePeer, 0>, Int<1>, RecordOr0<const TDesC16, 2>,
                                RecordOr0<const TDesC16, 3>>},
};

// New has no slots, so it always constructs. Play passes the chunk descriptor record with i2 and
// an optional error record.
constexpr TRequestTable<EKindSound> KSoundRequests{
    {ESound_New, New<CSoundPeer>},
    {ESound_GetPreferredChunkSize, Member<&CSoundPeer::getPreferredChunkSize>},
    {ESound_Play, Member<&CSoundPeer::writeChunk, Record<const TPtr8, 1>, Int<2>, Error<3>>},
    {ESound_Stop, Member<&CSoundPeer::stop>},
    {ESound_Dispose, Function<&Delete<CSoundPeer>, Handle<CSoundPeer, 0>>},
};

}  // namespace

TInt TavoServer::ServiceColorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  // Each ServiceXL returns its table's answer to the caller. Only ServiceImageL answers through
  // the connection provider itself.
  return KColorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceFontL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KFontRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceCursorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KCursorRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceGraphicsL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KGraphicsRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceClipboardL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KClipboardRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceFileDialogL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KFileDialogRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMessageBoxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMessageBoxRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceSoundL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KSoundRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

// The decoding operations hand the pipe to the decoder, which answers the
// requesting thread when it has finished (a file image without a name at
// once); every other operation is answered here.
void TavoServer::ServiceImageL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3, TSignal* aNextSignal) {
  // The low 16 bits hold the operation number, as in TRequestTable::ServeL.
  switch (aCode & 0xFFFF) {
    case KImageNewFromFile:
      // With a0 = 0 there is no name to decode. The request breaks out of the switch and is
      // answered through the table immediately.
      if (a0) {
        CImagePeer::createMutableCopy(AddressOf<const TDesC16>(a0), fConnectionProvider->GetPipe(), aNextSignal,
                                      AddressOf<KIV_ErrorStruct>(a1));
        return;
      }
      break;
    case KImageNewFromFileData:
      // The data address and its length a1 go to the decoder without a check here, and the error
      // record comes from i2.
      CImagePeer::createMutableCopy(AddressOf<unsigned char>(a0), a1, fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a2));
      return;
  }
  // aNextSignal is passed on, so Answer keeps the pipe current when it is non-null.
  fConnectionProvider->Answer(KImageRequests.ServeL(*this, aCode, a0, a1, a2, a3), aNextSignal);
}

// ---- the validity list

CGraphicsPeer* TavoServer::ListGraphicsL(CGraphicsPeer* aGraphics) {
  // Insertion in address order keeps the array sorted, which the binary searches in DelistGraphics
  // and DisposeGraphics depend on. When the insert fails, the context is deleted and the request
  // leaves, so no unlisted context reaches Java.
  const TInt error = fGraphicsPeerArray.InsertInAddressOrder(aGraphics);
  if (error != KErrNone) {
    delete aGraphics;  // its control or image forgets it
    User::Leave(error);
  }
  return aGraphics;
}

void TavoServer::DelistGraphics(const RPointerArray<CGraphicsPeer>& aContexts) {
  // Only listing changes here; the contexts are deleted by their image.
  for (TInt i = 0; i < aContexts.Count(); ++i) {
    const TInt index = fGraphicsPeerArray.FindInAddressOrder(aContexts[i]);
    if (index >= 0) fGraphicsPeerArray.Remove(index);
  }
}

void TavoServer::DisposeGraphics(CGraphicsPeer* aGraphics) {
  // The lookup before delete turns a repeated or stale dispose into a no-op rather than a second
  // delete.
  const TInt index = fGraphicsPeerArray.FindInAddressOrder(aGraphics);
  if (index < 0) return;  // gone already, with its widget or image or before
  fGraphicsPeerArray.Remove(index);
  delete aGraphics;
}
