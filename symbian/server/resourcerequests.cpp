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
const TInt KImageNewFromFileData = 4;

// ---- slots of these kinds

// The graphics context that i0 addresses, only while the validity list
// holds it: a context disposed with its widget or image draws nothing.
struct ListedGraphics {
  static bool Present(const TRequest& aRequest) {
    return aRequest.iServer.IsListedGraphics(AddressOf<CGraphicsPeer>(aRequest.iArg[0]));
  }
  static CGraphicsPeer* Get(const TRequest& aRequest) { return AddressOf<CGraphicsPeer>(aRequest.iArg[0]); }
};

// A count of points: a negative one stops the row.
template <TInt N> struct Count {
  static bool Present(const TRequest& aRequest) { return aRequest.iArg[N] >= 0; }
  static TInt Get(const TRequest& aRequest) { return aRequest.iArg[N]; }
};

template <TInt N> using Long = Value<long, N>;
template <TInt N> using Error = RecordOr0<KIV_ErrorStruct, N>;

// A drawing operation of a listed context.
template <auto KMethod, typename... TSlots> TInt Draw(const TRequest& aRequest) {
  return Function<KMethod, ListedGraphics, TSlots...>(aRequest);
}

// ---- rows with steps of their own

template <typename T> void Delete(T* aObject) { delete aObject; }

// A font that a peer keeps (a control's default font) goes with that peer.
void DisposeFont(CFontPeer* aFont) {
  if (!aFont->isOwnedByPeer()) delete aFont;
}

// A font set up by the second phase that takes aArgs.
template <typename... TArgs> CFontPeer* NewFontL(CDevice* aDevice, TArgs... aArgs) {
  CFontPeer* font = new (ELeave) CFontPeer(aDevice);
  CleanupStack::PushL(font);
  font->ConstructL(aArgs...);
  CleanupStack::Pop(font);
  return font;
}

CPlainText* NewClipboardTextL() {
  return CPlainText::NewL(CPlainText::ESegmentedStorage, CPlainText::EDefaultTextGranularity);
}

// The environment's file-server session; a server without an environment
// has no clipboard.
RFs& FsSessionL() {
  CCoeEnv* env = CCoeEnv::Static();
  if (!env) User::Leave(KErrNotReady);
  return env->FsSession();
}

// The clipboard's text, in a new text object that the requesting thread
// reads and then frees with operation 3.
CPlainText* ReadClipboardL() {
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
  CPlainText* text = NewClipboardTextL();
  CleanupStack::PushL(text);
  if (aText) text->InsertL(0, *aText);
  CClipboard* clipboard = CClipboard::NewForWritingLC(FsSessionL());
  text->CopyToStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0, text->DocumentLength());
  clipboard->CommitL();
  CleanupStack::PopAndDestroy(clipboard);
  CleanupStack::PopAndDestroy(text);
}

void SetDialogBounds(CFileDialogPeer* aDialog, const TRect& aRect) {
  aDialog->SetBounds(aRect.iTl.iX, aRect.iTl.iY, aRect.Width(), aRect.Height());
}

// The image's contexts leave the validity list before they go with it.
void DisposeImage(TavoServer& aServer, CImagePeer* aImage) {
  aServer.DelistGraphics(*aImage->getGraphicsPeerArray());
  delete aImage;
}

CGraphicsPeer* NewImageGraphicsL(TavoServer& aServer, CImagePeer* aImage, KIV_ErrorStruct* aError) {
  CGraphicsPeer* graphics = aImage->newGraphicsPeer(aError);
  return graphics ? aServer.ListGraphicsL(graphics) : nullptr;
}

void GetImageRGB(CImagePeer* aImage, const TRect& aRegion, const RGBArrayRegion& aArray, int* aPixels) {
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
  if (aMasks.redMask && aMasks.greenMask && aMasks.blueMask && aMasks.alphaMask) {
    aImage->getDirectPaletteMasks(aMasks.redMask, aMasks.greenMask, aMasks.blueMask, aMasks.alphaMask, aError);
  }
}

CImagePeer* NewImageFromBytes(const ImageSpec& aSpec, const unsigned char* aPixels, const PaletteData* aPalette,
                              KIV_ErrorStruct* aError) {
  const TSize size(aSpec.width, aSpec.height);
  return CImagePeer::New(&size, aPixels, aSpec.scanlineLength, aPalette, aError);
}

// ---- the tables

constexpr TRequestTable KColorRequests{
    {1, New<CColorPeer, Handle<CDevice, 0>, Long<1>, Long<2>, Long<3>>},
    {2, Function<&Delete<CColorPeer>, Handle<CColorPeer, 0>>},
};

constexpr TRequestTable KCursorRequests{
    {1, Function<&Delete<CCursorPeer>, Handle<CCursorPeer, 0>>},
    {2, NewL<CCursorPeer, Handle<CDevice, 0>, Int<1>>},
};

constexpr TRequestTable KFontRequests{
    {0x01, Function<&NewFontL<const TDesC16*, int, int>, Handle<CDevice, 0>, Record<const TDesC16, 1>, Int<2>, Int<3>>},
    {0x02, Function<&DisposeFont, Handle<CFontPeer, 0>>},
    {0x03, Member<&CFontPeer::getAscent>},
    {0x04, Member<&CFontPeer::getDescent>},
    {0x05, Member<&CFontPeer::getAverageCharWidth>},
    {0x06, Member<&CFontPeer::getLeading>},
    {0x07, Member<&CFontPeer::getSizeInPoints>},
    {0x08, Member<&CFontPeer::stringExtent, Record<const TDesC16, 1>, Int<2>, Record<TSize, 3>>},
    {0x09, Member<&CFontPeer::getAdvanceWidth, Char<1>>},
    {0x0a, Member<&CFontPeer::getStyle>},
    {0x0b, Member<&CFontPeer::getName, Record<TDes16, 1>>},
    {0x0c, Function<&NewFontL<int, int, int>, Handle<CDevice, 0>, Int<1>, Int<2>, Int<3>>},
    {0x0d, Member<&CFontPeer::stringAdvance, Record<const TDesC16, 1>>},
};

constexpr TRequestTable KGraphicsRequests{
    {0x01, Function<&TavoServer::DisposeGraphics, Server, Handle<CGraphicsPeer, 0>>},
    {0x02, Draw<static_cast<void (CGraphicsPeer::*)(CImagePeer*, const TPoint&)>(&CGraphicsPeer::drawImage),
                Handle<CImagePeer, 1>, Record<const TPoint, 2>>},
    {0x03,
     Draw<static_cast<void (CGraphicsPeer::*)(CImagePeer*, const TRect&, const TRect&)>(&CGraphicsPeer::drawImage),
          Handle<CImagePeer, 1>, Record<const TRect, 2>, Record<const TRect, 3>>},
    {0x04, Draw<static_cast<void (CGraphicsPeer::*)(const TPoint&, const TPoint&)>(&CGraphicsPeer::drawLine),
                Record<const TPoint, 1>, Record<const TPoint, 2>>},
    {0x05, Draw<&CGraphicsPeer::drawRectangle, Record<const TRect, 1>>},
    {0x06, Draw<&CGraphicsPeer::fillBackground, Handle<CColorPeer, 1>, Record<const TRect, 2>>},
    {0x07, Draw<&CGraphicsPeer::fillOval, Record<const TRect, 1>>},
    {0x08, Draw<&CGraphicsPeer::fillRectangle, Record<const TRect, 1>>},
    {0x0a, Draw<&CGraphicsPeer::setClipping, RecordOr0<const TRect, 1>>},
    {0x0b, Draw<&CGraphicsPeer::setForeground, Handle<CColorPeer, 1>>},
    {0x0c, Draw<&CGraphicsPeer::setFont, Handle<CFontPeer, 1>>},
    {0x0d, Draw<&CGraphicsPeer::drawArc, Record<const TRect, 1>, Int<2>, Int<3>>},
    {0x0e, Draw<&CGraphicsPeer::fillArc, Record<const TRect, 1>, Int<2>, Int<3>>},
    {0x0f, Draw<&CGraphicsPeer::drawPolyline, Record<const TPoint, 1>, Count<2>>},
    {0x10, Draw<&CGraphicsPeer::copyArea, Record<const TRect, 1>, Int<2>, Int<3>>},
    {0x11, Draw<&CGraphicsPeer::drawRoundRectangle, Record<const TRect, 1>, Int<2>, Int<3>>},
    {0x12, Draw<&CGraphicsPeer::fillRoundRectangle, Record<const TRect, 1>, Int<2>, Int<3>>},
    {0x13, Draw<&CGraphicsPeer::drawOval, Record<const TRect, 1>>},
    {0x14, Draw<&CGraphicsPeer::drawString, Record<const TDesC16, 1>, Record<const TPoint, 2>, Int<3>>},
    {0x17, Draw<&CGraphicsPeer::drawPolygon, Record<const TPoint, 1>, Count<2>>},
    {0x18, Draw<&CGraphicsPeer::fillPolygon, Record<const TPoint, 1>, Count<2>>},
    {0x19, Draw<&CGraphicsPeer::setLineStyle, Int<1>>},
    {0x1a, Draw<&CGraphicsPeer::setLineWidth, Int<1>>},
    {0x1b, Draw<&CGraphicsPeer::setXorMode, Int<1>>},
    {0x1c, Draw<&CGraphicsPeer::setBackground, Handle<CColorPeer, 1>>},
};

// Every image operation but the two that decode; the server answers these
// itself.
constexpr TRequestTable KImageRequests{
    {0x02, Function<&CImagePeer::createImmutableCopy, Long<0>, Long<1>, Long<2>, Error<3>>},
    {0x03, Function<static_cast<CImagePeer* (*)(CImagePeer*, KIV_ErrorStruct*)>(&CImagePeer::createMutableCopy),
                    Handle<CImagePeer, 0>, Error<1>>},
    {0x05, Function<&GetImageRGB, Handle<CImagePeer, 0>, Record<const TRect, 1>, Record<const RGBArrayRegion, 2>,
                    Record<int, 3>>},
    {0x06, Member<&CImagePeer::getBounds, Record<TRect, 1>>},
    {0x07, Member<&CImagePeer::getSize>},
    {0x08, Member<&CImagePeer::getDepth>},
    {0x09, Function<&DisposeImage, Server, Handle<CImagePeer, 0>>},
    {0x0b, Member<&CImagePeer::flip, Int<1>, Int<2>, Record<TRect, 3>>},
    {0x0c, Member<&CImagePeer::setRgb, Record<TPoint, 1>, Int<2>>},
    {0x0e, Function<&NewImageGraphicsL, Server, Handle<CImagePeer, 0>, Error<1>>},
    {0x0f, Member<&CImagePeer::getPixelsHighColor, Record<int, 1>, Int<2>, Error<3>>},
    {0x10, Member<&CImagePeer::getPixelsLowColor, Record<unsigned char, 1>, Int<2>, Error<3>>},
    {0x11, Function<&GetImagePalette, Handle<CImagePeer, 0>, Record<const IndexedPalette, 1>, Error<2>>},
    {0x12, Member<&CImagePeer::copyArea, Handle<CImagePeer, 1>, Record<const TRect, 2>>},
    {0x13, Function<&NewImageFromBytes, Record<const ImageSpec, 0>, Record<const unsigned char, 1>,
                    Record<const PaletteData, 2>, Error<3>>},
    {0x14, Function<static_cast<CImagePeer* (*)(const TSize*, const int*, const PaletteData*, KIV_ErrorStruct*)>(
                        &CImagePeer::New),
                    Record<const TSize, 0>, Record<const int, 1>, Record<const PaletteData, 2>, Error<3>>},
    {0x15, Member<&CImagePeer::getTransparentColor>},
    {0x16, Function<&GetDirectPaletteMasks, Handle<CImagePeer, 0>, Record<const DirectPaletteMasks, 1>, Error<2>>},
};

constexpr TRequestTable KClipboardRequests{
    {1, Function<&ReadClipboardL>},
    {2, Function<&WriteClipboardL, RecordOr0<const TDesC16, 0>>},
    {3, Function<&Delete<CPlainText>, Handle<CPlainText, 0>>},
};

// Operations without a row answer -1.
constexpr TRequestTable KFileDialogRequests{
    {
        {1, New<CFileDialogPeer, Handle<CFramePeer, 0>, Int<1>>},
        {2, Member<&CFileDialogPeer::Open>},
        {3, Function<&SetDialogBounds, Handle<CFileDialogPeer, 0>, Record<const TRect, 1>>},
        {4, Member<&CFileDialogPeer::SetFilterPath, RecordOr0<const TDesC16, 1>>},
        {5, Member<&CFileDialogPeer::SetFileName, RecordOr0<const TDesC16, 1>>},
        {6, Member<&CFileDialogPeer::SetTitle, RecordOr0<const TDesC16, 1>>},
        {7, Member<&CFileDialogPeer::GetStyle>},
        {8, Member<&CFileDialogPeer::GetFile>},
    },
    -1};

constexpr TRequestTable KMessageBoxRequests{
    {1, Function<&CMessageBoxPeer::Open, HandleOr0<CFramePeer, 0>, Int<1>, RecordOr0<const TDesC16, 2>,
                 RecordOr0<const TDesC16, 3>>},
};

constexpr TRequestTable KSoundRequests{
    {1, New<CSoundPeer>},
    {2, Member<&CSoundPeer::getPreferredChunkSize>},
    {3, Member<&CSoundPeer::writeChunk, Record<const TPtr8, 1>, Int<2>, Error<3>>},
    {4, Member<&CSoundPeer::stop>},
    {5, Function<&Delete<CSoundPeer>, Handle<CSoundPeer, 0>>},
};

}  // namespace

TInt TavoServer::ServiceColorL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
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
  switch (aCode & 0xFFFF) {
    case KImageNewFromFile:
      if (a0) {
        CImagePeer::createMutableCopy(AddressOf<const TDesC16>(a0), fConnectionProvider->GetPipe(), aNextSignal,
                                      AddressOf<KIV_ErrorStruct>(a1));
        return;
      }
      break;
    case KImageNewFromFileData:
      CImagePeer::createMutableCopy(AddressOf<unsigned char>(a0), a1, fConnectionProvider->GetPipe(), aNextSignal,
                                    AddressOf<KIV_ErrorStruct>(a2));
      return;
  }
  fConnectionProvider->Answer(KImageRequests.ServeL(*this, aCode, a0, a1, a2, a3), aNextSignal);
}

// ---- the validity list

CGraphicsPeer* TavoServer::ListGraphicsL(CGraphicsPeer* aGraphics) {
  const TInt error = fGraphicsPeerArray.InsertInAddressOrder(aGraphics);
  if (error != KErrNone) {
    delete aGraphics;  // its control or image forgets it
    User::Leave(error);
  }
  return aGraphics;
}

void TavoServer::DelistGraphics(const RPointerArray<CGraphicsPeer>& aContexts) {
  for (TInt i = 0; i < aContexts.Count(); ++i) {
    const TInt index = fGraphicsPeerArray.FindInAddressOrder(aContexts[i]);
    if (index >= 0) fGraphicsPeerArray.Remove(index);
  }
}

void TavoServer::DisposeGraphics(CGraphicsPeer* aGraphics) {
  const TInt index = fGraphicsPeerArray.FindInAddressOrder(aGraphics);
  if (index < 0) return;  // gone already, with its widget or image or before
  fGraphicsPeerArray.Remove(index);
  delete aGraphics;
}
