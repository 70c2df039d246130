// libFuzzer target of the toolkit server's requests: random operations and
// ints against live peers of every request kind, served in this thread as
// the user-interface thread serves its own requests. The server runs over
// an application UI with its view; a display, frames, a container, a
// control of each kind, menus and items, images with graphics contexts,
// a colour, a font, a cursor, a sound and a file dialog are made by request
// once, at start-up, and live for the whole run.
//
// The input is a run of requests of 18 bytes each: the kind, the operation
// (0 to 0x20) and four ints. What each int becomes follows the slot the
// kind's table reads it as: a handle slot gets a live object of the class
// the row reads (or 0), a record slot the address of a scratch record that
// the int fills (or 0), a length the room of the array it goes with, and
// any other slot the int itself. Objects a request makes are disposed of by
// request at once; the shared objects are never disposed of, and modal
// dialogs (a message box, a file dialog's Open) are never opened. Events
// the requests queue are taken off the display after every input, so that
// LeakSanitizer sees any leak.
#include <e32base.h>
#include <eikenv.h>
#include <kivaddress.h>
#include <kiverror.h>
#include <qikcommandmanager.h>
#include <requestchannel.h>
#include <requestrecords.h>
#include <tavoserver.h>
#include <typeconverter.h>
#include <w32std.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "display.h"
#include "displayfixture.h"
#include "serversideconnectionprovider.h"

namespace {

// What a request's int is, as the row reads it.
enum TSlot : TUint8 {
  EInt,   // any int
  EZero,  // a handle of a class the run has no object of
  // handles
  EDisplay,
  EFrame,
  EContainer,   // any container: frames too
  EScrollable,  // a container, list, text field or area
  EComponent,   // any control, container or frame
  EWidget,      // any widget: components, menus, items, the file dialog
  ELabel,
  EScrollbar,
  ETextField,
  ETextArea,
  EText,        // a text field or area
  EChoiceBase,  // a choice or combo
  EList,
  ECombo,
  EButton,
  EMenu,  // a menu or popup menu
  EAbstractMenu,
  EPopup,
  EMenuItem,
  EFileDialog,
  EColor,
  EFont,
  ECursor,
  EImage,
  EGraphics,
  ESound,
  EEvent,  // the display's first queued event, or 0
  // records
  EPoint,
  EPoints,  // an array of points, its count in the next slot
  ECount,   // the count of the points: any up to the array's room
  ESize,
  EImageSize,  // a size of a new image from pixels
  ERect,
  EDesC,  // any UTF-16 units
  EDes,   // a buffer to write into
  EError,
  EPtr8,
  EInts,        // an int array, its room in the next slot
  EIntsLength,  // the room of the int array
  EBytes,       // a byte array, its room in the next slot
  EBytesLength,
  EKeyEvent,
  EIntRecord,
  ESpec,
  EPalette,
  EIndexedPalette,
  EMasks,
  ERegion,
  EImageDimension,  // a width or height of a new image
  ELastSlot
};

// A row as the fuzzer drives it: the slots of the four ints, and the
// request that disposes of what the row answers, if it makes an object.
struct TRow {
  TSlot iSlots[4];
  TInt iDispose = 0;
};

const TInt KNoDispose = 0;  // the row makes nothing to dispose of
const TInt KSkip = -1;      // never sent: modal, blocking or disposing of a shared object

const TInt KDisposeWidget = 0xB0002;
const TInt KDisposeDevice = 0x60004;
const TInt KFreeNames = 0x60008;
const TInt KDisposeColor = 0x70002;
const TInt KDisposeFont = 0x80002;
const TInt KDisposeCursor = 0x120001;
const TInt KDisposeGraphics = 0x110001;
const TInt KDisposeImage = 0xC0009;
const TInt KFreeClipboardText = 0x200003;
const TInt KDisposeSound = 0x230005;

const TInt KImageKind = 0x0C;

// The rows of every kind, as their tables read the slots.
const std::map<TInt, TRow>& Rows() {
  static const std::map<TInt, TRow> rows = {
      // labels
      {0x010001, {{EContainer, EInt}, KDisposeWidget}},
      {0x010002, {{ELabel, EDesC}}},
      {0x010003, {{ELabel, EInt}}},
      {0x010004, {{ELabel, EImage}}},
      // containers
      {0x020001, {{EContainer, EInt}, KDisposeWidget}},
      // components
      {0x030001, {{EComponent, EPoint, ESize}}},
      {0x030002, {{EComponent, EInt}}},
      {0x030003, {{EComponent, EColor}}},
      {0x030004, {{EComponent, EColor}}},
      {0x030005, {{EComponent, EFont}}},
      {0x030006, {{EComponent, EInt}}},
      {0x030007, {{EComponent, ECursor}}},
      {0x030008, {{EComponent}}},
      {0x03000a, {{EComponent, EPoint}}},
      {0x03000b, {{EComponent, ERect}}},
      {0x03000c, {{EComponent, EComponent}}},
      {0x03000d, {{EComponent}, KDisposeGraphics}},
      {0x03000e, {{EComponent}}},
      {0x03000f, {{EComponent, EImage, ERect}}},
      {0x030011, {{EComponent}}},
      {0x030012, {{EComponent, EInt}}},
      {0x030013, {{EComponent}}},
      {0x030014, {{EComponent, EKeyEvent, EInt}}},
      {0x030015, {{EComponent}}},
      {0x030016, {{EComponent, EPoint, ESize}}},
      {0x030017, {{EComponent, EInt}}},
      {0x030018, {{EComponent, EInt}}},
      {0x030019, {{EComponent, EComponent}}},
      {0x03001a, {{EComponent}}},
      {0x03001b, {{EComponent}}},
      // frames
      {0x040001, {{EDisplay, EInt}, KDisposeWidget}},
      {0x040002, {{EFrame, EInt}, KDisposeWidget}},
      {0x040003, {{EFrame, EZero}}},  // the frame's own menu bar is set at start-up
      {0x040004, {{EFrame}}},
      {0x040005, {{EFrame, EInt}}},
      {0x040006, {{EFrame, EInt}}},
      {0x040007, {{EFrame, EImage}}},
      {0x040008, {{EFrame, EDesC}}},
      {0x04000a, {{EFrame}}},
      // displays
      {0x050001, {{EInt}, KDisposeDevice}},
      {0x050003, {{EDisplay}}},
      {0x050004, {{EDisplay, EInt}}},
      {0x050005, {{EDisplay, EZero}}},
      {0x050006, {{EDisplay, EEvent}}},
      {0x050007, {{EDisplay}}},
      {0x050008, {{EDisplay}, KSkip}},  // waits for an event
      {0x050009, {{EDisplay}}},
      {0x05000a, {{EDisplay}}},
      {0x05000b, {{EDisplay, EInt, EInt}}},
      {0x05000c, {{EDisplay}}},
      {0x05000d, {{EDesC}}},
      {0x05000e, {{EDisplay, EInt, EInt, EInt}}},
      {0x05000f, {{EDisplay, EInt, EInt}}},
      {0x050010, {{EDisplay, EPoint}}},
      // devices
      {0x060001, {{EDisplay}}},
      {0x060002, {{EDisplay}, KDisposeFont}},
      {0x060003, {{EDisplay, EInt}, KFreeNames}},
      {0x060004, {{EDisplay}, KSkip}},
      {0x060005, {{EDisplay}}},
      {0x060007, {{EDisplay, EDesC, EInt}, KFreeNames}},
      {0x060008, {{EZero}}},
      {0x060009, {{EDisplay}}},
      {0x06000a, {{EDisplay}}},
      {0x06000b, {{EDisplay, EImage, ERect}}},
      // colours
      {0x070001, {{EDisplay, EInt, EInt, EInt}, KDisposeColor}},
      {0x070002, {{EColor}, KSkip}},
      // fonts
      {0x080001, {{EDisplay, EDesC, EInt, EInt}, KDisposeFont}},
      {0x080002, {{EFont}, KSkip}},
      {0x080003, {{EFont}}},
      {0x080004, {{EFont}}},
      {0x080005, {{EFont}}},
      {0x080006, {{EFont}}},
      {0x080007, {{EFont}}},
      {0x080008, {{EFont, EDesC, EInt, ESize}}},
      {0x080009, {{EFont, EInt}}},
      {0x08000a, {{EFont}}},
      {0x08000b, {{EFont, EDes}}},
      {0x08000c, {{EDisplay, EInt, EInt, EInt}, KDisposeFont}},
      {0x08000d, {{EFont, EDesC}}},
      // message boxes: modal
      {0x090001, {{EFrame, EInt, EDesC, EDesC}, KSkip}},
      // scrollables
      {0x0a0001, {{EScrollable, ERect}}},
      {0x0a0003, {{EScrollable}}},
      {0x0a0004, {{EScrollable}}},
      // widgets
      {0x0b0001, {{EWidget, EZero}}},
      {0x0b0002, {{EWidget}, KSkip}},
      {0x0b0003, {{EWidget}}},
      // images
      {0x0c0001, {{EDesC, EError}, KDisposeImage}},
      {0x0c0002, {{EImageDimension, EImageDimension, EInt, EError}, KDisposeImage}},
      {0x0c0003, {{EImage, EError}, KDisposeImage}},
      {0x0c0004, {{EBytes, EBytesLength, EError}, KDisposeImage}},
      {0x0c0005, {{EImage, ERect, ERegion, EInts}}},
      {0x0c0006, {{EImage, ERect}}},
      {0x0c0007, {{EImage}}},
      {0x0c0008, {{EImage}}},
      {0x0c0009, {{EImage}, KSkip}},
      {0x0c000b, {{EImage, EInt, EInt, ERect}, KDisposeImage}},
      {0x0c000c, {{EImage, EPoint, EInt}}},
      {0x0c000e, {{EImage, EError}, KDisposeGraphics}},
      {0x0c000f, {{EImage, EInts, EIntsLength, EError}}},
      {0x0c0010, {{EImage, EBytes, EBytesLength, EError}}},
      {0x0c0011, {{EImage, EIndexedPalette, EError}}},
      {0x0c0012, {{EImage, EImage, ERect}}},
      {0x0c0013, {{ESpec, EBytes, EPalette, EError}, KDisposeImage}},
      {0x0c0014, {{EImageSize, EInts, EPalette, EError}, KDisposeImage}},
      {0x0c0015, {{EImage}}},
      {0x0c0016, {{EImage, EMasks, EError}}},
      // platform services
      {0x0d0001, {{EInt}}},
      {0x0d0003, {{ERect}}},
      // menus
      {0x0e0001, {{EFrame}, KDisposeWidget}},
      {0x0f0001, {{EAbstractMenu, EInt, EInt}, KDisposeWidget}},
      {0x0f0002, {{EMenuItem, EDesC}}},
      {0x0f0003, {{EMenuItem, EInt}}},
      {0x0f0004, {{EMenuItem, EInt}}},
      {0x0f0005, {{EMenuItem, EInt}}},
      {0x0f0006, {{EMenuItem, EZero}}},  // a cascade of a shared menu would be two owners' child
      {0x100001, {{EFrame}, KDisposeWidget}},
      // graphics contexts
      {0x110001, {{EGraphics}, KSkip}},
      {0x110002, {{EGraphics, EImage, EPoint}}},
      {0x110003, {{EGraphics, EImage, ERect, ERect}}},
      {0x110004, {{EGraphics, EPoint, EPoint}}},
      {0x110005, {{EGraphics, ERect}}},
      {0x110006, {{EGraphics, EColor, ERect}}},
      {0x110007, {{EGraphics, ERect}}},
      {0x110008, {{EGraphics, ERect}}},
      {0x11000a, {{EGraphics, ERect}}},
      {0x11000b, {{EGraphics, EColor}}},
      {0x11000c, {{EGraphics, EFont}}},
      {0x11000d, {{EGraphics, ERect, EInt, EInt}}},
      {0x11000e, {{EGraphics, ERect, EInt, EInt}}},
      {0x11000f, {{EGraphics, EPoints, ECount}}},
      {0x110010, {{EGraphics, ERect, EInt, EInt}}},
      {0x110011, {{EGraphics, ERect, EInt, EInt}}},
      {0x110012, {{EGraphics, ERect, EInt, EInt}}},
      {0x110013, {{EGraphics, ERect}}},
      {0x110014, {{EGraphics, EDesC, EPoint, EInt}}},
      {0x110017, {{EGraphics, EPoints, ECount}}},
      {0x110018, {{EGraphics, EPoints, ECount}}},
      {0x110019, {{EGraphics, EInt}}},
      {0x11001a, {{EGraphics, EInt}}},
      {0x11001b, {{EGraphics, EInt}}},
      {0x11001c, {{EGraphics, EColor}}},
      // cursors
      {0x120001, {{ECursor}, KSkip}},
      {0x120002, {{EDisplay, EInt}, KDisposeCursor}},
      // buttons
      {0x130001, {{EContainer, EInt}, KDisposeWidget}},
      {0x140001, {{EButton, EDesC}}},
      {0x140002, {{EButton, EInt}}},
      {0x140003, {{EButton, EInt}}},
      {0x140006, {{EButton, EImage}}},
      // scroll bars
      {0x150001, {{EContainer}, KDisposeWidget}},
      {0x150002, {{EScrollbar, EInt}}},
      {0x150003, {{EScrollbar, EInt}}},
      {0x150004, {{EScrollbar, EInt}}},
      {0x150005, {{EScrollbar, EInt}}},
      {0x150006, {{EScrollbar, EInt}}},
      {0x150007, {{EScrollbar}}},
      {0x150008, {{EScrollbar}}},
      {0x150009, {{EScrollbar}}},
      {0x15000a, {{EScrollbar}}},
      {0x15000b, {{EScrollbar}}},
      {0x15000c, {{EScrollbar, EInt}}},
      {0x15000d, {{EScrollbar, EInt}}},
      {0x15000e, {{EScrollbar}}},
      {0x15000f, {{EScrollbar}}},
      {0x160001, {{EContainer, EInt}, KDisposeWidget}},
      // text fields and areas
      {0x180001, {{EContainer, EInt}, KDisposeWidget}},
      {0x180002, {{ETextField, EInt, EPoint}}},
      {0x190001, {{EText, EDesC}}},
      {0x190002, {{EText, EDes, EInt, EInt}}},
      {0x190003, {{EText}}},
      {0x190004, {{EText, EInt}}},
      {0x190005, {{EText, EInt, EInt}}},
      {0x190006, {{EText, EInt}}},
      {0x190007, {{EText}}},
      {0x190008, {{EText, EPoint}}},
      {0x190009, {{EText, EInt}}},
      {0x19000a, {{EText, EDesC, EInt, EInt}}},
      {0x19000b, {{EText}}},
      {0x19000c, {{EText, EInt}}},
      {0x19000d, {{EText, EIntRecord, EIntRecord}}},
      {0x19000e, {{EText}}},
      {0x19000f, {{EText, EPoint}}},
      // choices
      {0x1a0001, {{EContainer}, KDisposeWidget}},
      {0x1a0002, {{EChoiceBase}}},
      {0x1a0003, {{EChoiceBase, EDesC, EInt}}},
      {0x1a0005, {{EChoiceBase, EInt}}},
      {0x1a0006, {{EChoiceBase, EInt}}},
      {0x1a0007, {{EChoiceBase}}},
      // lists
      {0x1b0001, {{EContainer, EInt}, KDisposeWidget}},
      {0x1b0002, {{EList, EInt}}},
      {0x1b0003, {{EList}}},
      {0x1b0004, {{EList}}},
      {0x1b0005, {{EList}}},
      {0x1b0006, {{EList, EInt, EDesC}}},
      {0x1b0008, {{EList, EInt}}},
      {0x1b0009, {{EList, EInt}}},
      {0x1b000a, {{EList, EInts, EIntsLength}}},
      {0x1b000b, {{EList}}},
      {0x1b000c, {{EList, EDesC, EInt}}},
      {0x1b000e, {{EList, EInt}}},
      {0x1b000f, {{EList, EInts, EIntsLength}}},
      {0x1b0010, {{EList, EInt}}},
      {0x1b0011, {{EList, EInt}}},
      {0x1b0012, {{EList, EPoint, EInt}}},
      {0x1b0013, {{EList}}},
      {0x1b0014, {{EList}}},
      {0x1b0015, {{EList}}},
      {0x1b0016, {{EList}}},
      {0x1c0001, {{EContainer}, KDisposeWidget}},
      {0x1d0001, {{EContainer, EInt}, KDisposeWidget}},
      {0x1d0002, {{ETextArea, EInt, EInt, EPoint}}},
      {0x1d0003, {{ETextArea}}},
      {0x1d0004, {{ETextArea}}},
      {0x1d0005, {{ETextArea}}},
      {0x1d0006, {{ETextArea, EInt}}},
      {0x1e0001, {{EContainer}, KDisposeWidget}},
      {0x1f0001, {{EAbstractMenu, EFont}}},
      // the clipboard
      {0x200001, {{EInt}, KFreeClipboardText}},
      {0x200002, {{EDesC}}},
      {0x200003, {{EZero}}},
      // file dialogs
      {0x210001, {{EFrame, EInt}, KDisposeWidget}},
      {0x210002, {{EFileDialog}, KSkip}},  // modal
      {0x210003, {{EFileDialog, ERect}}},
      {0x210004, {{EFileDialog, EDesC}}},
      {0x210005, {{EFileDialog, EDesC}}},
      {0x210006, {{EFileDialog, EDesC}}},
      {0x210007, {{EFileDialog}}},
      {0x210008, {{EFileDialog}}},
      // sound
      {0x230001, {{EInt}, KDisposeSound}},
      {0x230002, {{ESound}}},
      {0x230003, {{ESound, EPtr8, EInt, EError}}},
      {0x230004, {{ESound}}},
      {0x230005, {{ESound}, KSkip}},
      {0x240001, {{EContainer, EInt}, KDisposeWidget}},
      // combos
      {0x250001, {{EContainer, EInt}, KDisposeWidget}},
      {0x250005, {{ECombo, EIntRecord, EIntRecord}}},
      {0x250006, {{ECombo, EDes}}},
      {0x250007, {{ECombo}}},
      {0x250008, {{ECombo}}},
      {0x250009, {{ECombo, EInt, EInt}}},
      {0x25000a, {{ECombo, EDesC}}},
      {0x25000b, {{ECombo, EInt}}},
      {0x25000c, {{EInt}}},
      {0x25000d, {{ECombo, EInt}}},
      {0x25000e, {{ECombo, EInt}}},
      {0x25000f, {{ECombo}}},
      {0x250010, {{ECombo}}},
      {0x250011, {{ECombo, EDesC, EInt}}},
      {0x250012, {{ECombo, EInt}}},
      {0x250013, {{ECombo}}},
      {0x250014, {{ECombo, EDesC, EInt, EInt}}},
      {0x260001, {{EFrame}, KDisposeWidget}},
      {0x260002, {{EPopup, EInt, EInt}}},
  };
  return rows;
}

// A small generator, seeded by a request's int, that fills the records.
class TFill {
public:
  explicit TFill(TUint32 aSeed) : iState(aSeed * 2654435761u + 0x9E3779B9u) {}
  TUint32 Next() {
    iState ^= iState << 13;
    iState ^= iState >> 17;
    iState ^= iState << 5;
    return iState;
  }
  // A value from aLow to aHigh.
  TInt Within(TInt aLow, TInt aHigh) { return aLow + TInt(Next() % TUint32(aHigh - aLow + 1)); }

private:
  TUint32 iState;
};

const TInt KPoints = 64;
const TInt KInts = 131072;  // room for any region read of a 320x320 rectangle
const TInt KBytes = 65536;  // room for a new 64x64 image of any depth
const TInt KUnits = 128;

// The scratch records that pointer slots address, refilled per request.
struct TScratch {
  TPoint iPoints[4][KPoints];
  TSize iSizes[4];
  TRect iRects[4];
  TKeyEvent iKeys[4];
  TInt iIntRecords[4];
  ImageSpec iSpecs[4];
  TText16 iUnits[4][KUnits];
  TPtrC16 iTexts[4];
  TPtr16 iBuffers[4]{TPtr16(nullptr, 0), TPtr16(nullptr, 0), TPtr16(nullptr, 0), TPtr16(nullptr, 0)};
  TPtr8 iPtr8{nullptr, 0};
  KIV_ErrorStruct iErrors[4];
  IndexedPalette iIndexed[4];
  unsigned char iPaletteBytes[4][3][256];
  PaletteData iPalettes[4];
  DirectPaletteMasks iMasks;
  TInt iMaskValues[4];
  RGBArrayRegion iRegions[4];
  std::vector<TInt> iInts = std::vector<TInt>(KInts);
  std::vector<unsigned char> iBytes = std::vector<unsigned char>(KBytes);
};

// The server, with its connection provider in reach: image requests are
// answered through a pipe of the fuzzer's own.
class TFuzzServer : public TavoServer {
public:
  TFuzzServer(CEikAppUi* aAppUi, MDisplayObserver* aObserver) : TavoServer(aAppUi, aObserver) {}

  // The answer of a request of any kind; a leave answers 0.
  TInt Send(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    TInt answer = 0;
    if ((aCode >> 16) != KImageKind) {
      TRAPD(error, answer = ServiceDispatchL(aCode, a0, a1, a2, a3));
      return error == KErrNone ? answer : 0;
    }
    TSignal waiter;
    TSignal next;
    TMessagePipe pipe{nullptr, nullptr, &waiter, 0, KErrNone};
    fConnectionProvider->SetPipe(&pipe);
    const TInt op = aCode & 0xFFFF;
    // The decoders answer with the next signal named, as a nested request.
    TRAPD(error, ServiceImageL(aCode, a0, a1, a2, a3, op == 1 || op == 4 ? &next : nullptr));
    fConnectionProvider->SetPipe(nullptr);
    if (error != KErrNone || waiter.status.Int() == KRequestPending) return 0;
    User::WaitForRequest(waiter.status);
    return waiter.Value();
  }
};

class TRun {
public:
  TRun();
  void Execute(const uint8_t* aData, size_t aSize);

private:
  TInt Make(TSlot aSlot, TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0);
  TInt HandleOf(TSlot aSlot, TUint32 aValue);
  TInt Argument(TSlot aSlot, TSlot aNext, TInt aIndex, TInt aValue);
  void TakeEvents();
  void FreeErrors();

  CTrapCleanup* iCleanup;
  CActiveScheduler* iScheduler;
  CEikonEnv* iEnv;
  THostAppUi* iAppUi;
  TTestView* iView;
  std::vector<std::string> iLog;
  TTestObserver iObserver{iLog};
  TFuzzServer* iServer = nullptr;
  std::vector<TInt> iLive[ELastSlot];
  TScratch iScratch;
  TInt iLength[4] = {};  // the room of the array each slot addressed
};

TRun::TRun()
    : iCleanup(CTrapCleanup::New()),
      iScheduler(new CActiveScheduler),
      iEnv(new CEikonEnv),
      iAppUi(new THostAppUi),
      iView(new TTestView) {
  CActiveScheduler::Install(iScheduler);
  TRAPD(error, {
    iEnv->ConstructL();
    iAppUi->ConstructL();
    iView->ConstructL();
    iView->ActivateL();
    iAppUi->iView = iView;
    iServer = new (ELeave) TFuzzServer(iAppUi, &iObserver);
    TFullName name;
    TavoServer::GetServerName(name);
    iServer->StartL(name);
  });
  if (error != KErrNone) abort();

  const TInt display = Make(EDisplay, 0x50001);
  const TInt frame = Make(EFrame, 0x40001, display, 0);
  iLive[EContainer].push_back(frame);
  const TInt container = Make(EContainer, 0x20001, frame, 0);
  iLive[EComponent] = {frame, container};
  iServer->Send(0x30006, container, 1);
  iServer->Send(0x30006, frame, 1);
  struct TControl {
    TSlot iSlot;
    TInt iCode;
  };
  const TControl controls[] = {
      {ELabel, 0x10001},     {EComponent, 0x240001},  {EScrollbar, 0x150001}, {ETextField, 0x180001},
      {ETextArea, 0x1d0001}, {EChoiceBase, 0x1a0001}, {EList, 0x1b0001},      {ECombo, 0x250001},
      {EButton, 0x130001},   {EButton, 0x160001},     {EButton, 0x1c0001},    {EButton, 0x1e0001},
  };
  for (const TControl& control : controls) {
    const TInt peer = Make(control.iSlot, control.iCode, container, 0);
    if (control.iSlot != EComponent) iLive[EComponent].push_back(peer);
    if (control.iSlot == ETextField || control.iSlot == ETextArea) iLive[EText].push_back(peer);
    if (control.iSlot == ECombo) iLive[EChoiceBase].push_back(peer);
    if (control.iSlot == ETextField || control.iSlot == ETextArea || control.iSlot == EList)
      iLive[EScrollable].push_back(peer);
  }
  iLive[EScrollable].insert(iLive[EScrollable].end(), iLive[EContainer].begin(), iLive[EContainer].end());
  iLive[EWidget] = iLive[EComponent];

  const TInt bar = Make(EAbstractMenu, 0x100001, frame);
  iServer->Send(0x40003, frame, bar);
  const TInt menu = Make(EMenu, 0xe0001, frame);
  const TInt popup = Make(EPopup, 0x260001, frame);
  iLive[EMenu].push_back(popup);
  iLive[EAbstractMenu].push_back(menu);
  iLive[EAbstractMenu].push_back(popup);
  Make(EMenuItem, 0xf0001, bar, 0, 0);
  Make(EMenuItem, 0xf0001, menu, 1, 0);
  Make(EMenuItem, 0xf0001, menu, 2, 1);
  Make(EFileDialog, 0x210001, frame, 0);
  for (TSlot slot : {EAbstractMenu, EMenu, EMenuItem, EFileDialog})
    iLive[EWidget].insert(iLive[EWidget].end(), iLive[slot].begin(), iLive[slot].end());

  Make(EColor, 0x70001, display, 10, 20, 30);
  Make(EFont, 0x60002, display);
  Make(ECursor, 0x120002, display, 0);
  Make(ESound, 0x230001);
  KIV_ErrorStruct error0{0, nullptr, 0};
  const TInt image = Make(EImage, 0xc0002, 16, 16, 0x7f102030, AddressValue(&error0));
  Make(EImage, 0xc0003, image, AddressValue(&error0));
  Make(EGraphics, 0x3000d, container);
  Make(EGraphics, 0xc000e, iLive[EImage].back(), AddressValue(&error0));
}

TInt TRun::Make(TSlot aSlot, TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  const TInt handle = iServer->Send(aCode, a0, a1, a2, a3);
  if (!handle) abort();  // the run needs every shared object
  iLive[aSlot].push_back(handle);
  return handle;
}

TInt TRun::HandleOf(TSlot aSlot, TUint32 aValue) {
  const std::vector<TInt>& live = iLive[aSlot];
  if (live.empty() || aValue % 8 == 0) return 0;
  return live[(aValue / 8) % live.size()];
}

// The int a slot sends for the request's int aValue.
TInt TRun::Argument(TSlot aSlot, TSlot aNext, TInt aIndex, TInt aValue) {
  TFill fill{TUint32(aValue)};
  TScratch& s = iScratch;
  if (aSlot == EInt) return aValue;
  if (aSlot == EZero) return 0;
  if (aSlot == EEvent) {
    CDisplay* display = AddressOf<CDisplay>(iLive[EDisplay][0]);
    return aValue % 2 ? AddressValue(display->ReadNextEvent()) : 0;
  }
  if (aSlot < EPoint) return HandleOf(aSlot, TUint32(aValue));
  if (aSlot == ECount) return fill.Within(-4, KPoints);
  // Up to the array's room, and no more than 4096 elements: longer arrays
  // find nothing new and only slow the run (a list selects element by
  // element).
  if (aSlot == EIntsLength || aSlot == EBytesLength)
    return fill.Within(-4, aIndex > 0 ? std::min(iLength[aIndex - 1], 4096) : 0);
  if (aSlot == EImageDimension) return fill.Within(-4, 200);
  // A record, or now and then none, which the row answers without a call.
  if (aValue % 16 == 0 && aSlot != EError) {
    iLength[aIndex] = 0;
    return 0;
  }
  const TInt i = aIndex;
  switch (aSlot) {
    case EPoint:
      s.iPoints[i][0] = TPoint(fill.Within(-40, 300), fill.Within(-40, 340));
      return AddressValue(&s.iPoints[i][0]);
    case EPoints:
      for (TPoint& point : s.iPoints[i]) point = TPoint(fill.Within(-100, 340), fill.Within(-100, 420));
      return AddressValue(&s.iPoints[i][0]);
    case ESize:
      s.iSizes[i] = TSize(fill.Within(-20, 300), fill.Within(-20, 340));
      return AddressValue(&s.iSizes[i]);
    case EImageSize:
      s.iSizes[i] = TSize(fill.Within(-2, 63), fill.Within(-2, 63));
      return AddressValue(&s.iSizes[i]);
    case ERect:
      s.iRects[i] = TRect(fill.Within(-40, 280), fill.Within(-40, 280), fill.Within(-40, 280), fill.Within(-40, 280));
      return AddressValue(&s.iRects[i]);
    case EDesC: {
      const TInt length = fill.Within(0, KUnits);
      for (TInt unit = 0; unit < length; ++unit) {
        // Mostly letters, spaces and line ends; any unit now and then.
        static const TText16 KUnitsOften[] = {' ', '\r', '\n', 'a', 'b', 0x2028, 0xD800, 'x', 'y', 'z'};
        const TUint32 r = fill.Next();
        s.iUnits[i][unit] = TText16(r % 4 == 0 ? r >> 16 : KUnitsOften[(r >> 8) % 10]);
      }
      s.iTexts[i].Set(s.iUnits[i], length);
      return AddressValue(&s.iTexts[i]);
    }
    case EDes:
      new (&s.iBuffers[i]) TPtr16(s.iUnits[i], 0, fill.Within(0, KUnits));  // a new view, not a copy
      return AddressValue(&s.iBuffers[i]);
    case EError:
      s.iErrors[i] = KIV_ErrorStruct{0, nullptr, 0};
      return aValue % 16 == 0 ? 0 : AddressValue(&s.iErrors[i]);
    case EPtr8: {
      const TInt length = fill.Within(0, 4096);
      for (TInt b = 0; b < length; ++b) s.iBytes[b] = TUint8(fill.Next());
      new (&s.iPtr8) TPtr8(s.iBytes.data(), length, length);
      return AddressValue(&s.iPtr8);
    }
    case EInts:
      iLength[i] = KInts;
      for (TInt n = 0; n < 64; ++n) s.iInts[n] = fill.Within(-2, 40);
      return AddressValue(s.iInts.data());
    case EBytes: {
      iLength[i] = aNext == EBytesLength ? fill.Within(0, KBytes) : KBytes;
      for (TInt b = 0; b < iLength[i] && b < 4096; ++b) s.iBytes[b] = TUint8(fill.Next());
      return AddressValue(s.iBytes.data());
    }
    case EKeyEvent:
      s.iKeys[i] = TKeyEvent{TUint(fill.Within(0, 0xF900)), fill.Within(0, 300), TUint(fill.Next()), fill.Within(0, 3)};
      return AddressValue(&s.iKeys[i]);
    case EIntRecord:
      s.iIntRecords[i] = TInt(fill.Next());
      return AddressValue(&s.iIntRecords[i]);
    case ESpec: {
      const TInt width = fill.Within(-2, 63);
      s.iSpecs[i] = ImageSpec{width, fill.Within(-2, 63), (width > 0 ? width * 4 : 0) + fill.Within(0, 7)};
      return AddressValue(&s.iSpecs[i]);
    }
    case EIndexedPalette:
    case EPalette: {
      IndexedPalette& indexed = s.iIndexed[i];
      indexed =
          IndexedPalette{fill.Within(0, 256), s.iPaletteBytes[i][0], s.iPaletteBytes[i][1], s.iPaletteBytes[i][2]};
      for (auto& colour : s.iPaletteBytes[i])
        for (unsigned char& byte : colour) byte = TUint8(fill.Next());
      if (aSlot == EIndexedPalette) return AddressValue(&indexed);
      static const int KDepths[] = {1, 2, 4, 8, 16, 24, 32, 0, 3, 12};
      const int depth = KDepths[fill.Next() % 10];
      s.iPalettes[i] = PaletteData{depth, depth <= 8 && fill.Next() % 4 ? &indexed : nullptr, fill.Within(-2, 300),
                                   fill.Within(-2, 300), fill.Next() % 2 ? s.iBytes.data() : nullptr};
      return AddressValue(&s.iPalettes[i]);
    }
    case EMasks:
      s.iMasks = DirectPaletteMasks{&s.iMaskValues[0], &s.iMaskValues[1], &s.iMaskValues[2],
                                    fill.Next() % 4 ? &s.iMaskValues[3] : nullptr};
      return AddressValue(&s.iMasks);
    case ERegion:
      s.iRegions[i] = RGBArrayRegion{fill.Within(0, 15), fill.Within(0, 330)};
      return AddressValue(&s.iRegions[i]);
    default:
      return aValue;
  }
}

void TRun::FreeErrors() {
  for (KIV_ErrorStruct& error : iScratch.iErrors) {
    if (error.error_string && error.free_error_string) freeNativeString(error.error_string);
    error = KIV_ErrorStruct{0, nullptr, 0};
  }
}

// The events the requests queued, off the display as Java takes them.
void TRun::TakeEvents() {
  CDisplay* display = AddressOf<CDisplay>(iLive[EDisplay][0]);
  while (EventRunnable* event = display->ReadNextEvent()) display->RemoveEvent(event);
}

const TInt KKinds = 0x28;  // 0x27 and up have no handler
const size_t KRequestBytes = 18;

void TRun::Execute(const uint8_t* aData, size_t aSize) {
  for (; aSize >= KRequestBytes; aData += KRequestBytes, aSize -= KRequestBytes) {
    const TInt kind = aData[0] % KKinds;
    const TInt op = aData[1] % 0x21;
    const TInt code = kind << 16 | op;
    TInt values[4];
    std::memcpy(values, aData + 2, sizeof values);
    const auto found = Rows().find(code);
    // Operations without a row do nothing: any ints.
    TRow row{{EInt, EInt, EInt, EInt}, KNoDispose};
    if (found != Rows().end()) row = found->second;
    if (row.iDispose == KSkip) continue;
    TInt args[4];
    for (TInt i = 0; i < 4; ++i) args[i] = Argument(row.iSlots[i], i < 3 ? row.iSlots[i + 1] : EInt, i, values[i]);
    const TInt answer = iServer->Send(code, args[0], args[1], args[2], args[3]);
    FreeErrors();
    if (answer && row.iDispose != KNoDispose) {
      iServer->Send(row.iDispose, answer);
      FreeErrors();
    }
  }
  TakeEvents();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  static TRun* run = new TRun;
  run->Execute(aData, aSize);
  return 0;
}
