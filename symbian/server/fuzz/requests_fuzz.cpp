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
#include <kivrequests.h>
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
const TInt KDisposeImage = 0xC0009;

const TInt KImageKind = 0x0C;

// The rows of every kind, as their tables read the slots.
const std::map<TInt, TRow>& Rows() {
  static const std::map<TInt, TRow> rows = {
      // labels
      {ELabel_New, {{EContainer, EInt}, EWidget_Dispose}},
      {ELabel_SetText, {{ELabel, EDesC}}},
      {ELabel_SetAlignment, {{ELabel, EInt}}},
      {ELabel_SetImage, {{ELabel, EImage}}},
      // containers
      {EComposite_New, {{EContainer, EInt}, EWidget_Dispose}},
      // components
      {EControl_SetBounds, {{EComponent, EPoint, ESize}}},
      {EControl_SetEnabled, {{EComponent, EInt}}},
      {EControl_SetForeground, {{EComponent, EColor}}},
      {EControl_SetBackground, {{EComponent, EColor}}},
      {EControl_SetFont, {{EComponent, EFont}}},
      {EControl_SetVisible, {{EComponent, EInt}}},
      {EControl_SetCursor, {{EComponent, ECursor}}},
      {EControl_ForceFocus, {{EComponent}}},
      {EControl_GetMinimumSize, {{EComponent, EPoint}}},
      {EControl_GetBounds, {{EComponent, ERect}}},
      {EControl_MoveAbove, {{EComponent, EComponent}}},
      {EControl_NewGraphics, {{EComponent}, EGraphics_Dispose}},
      {EControl_GetBackgroundRGB, {{EComponent}}},
      {EControl_CopyArea, {{EComponent, EImage, ERect}}},
      {EControl_GetBorderWidth, {{EComponent}}},
      {EControl_SetRedraw, {{EComponent, EInt}}},
      {EControl_GetForegroundRGB, {{EComponent}}},
      {EControl_ProcessKeyEvent, {{EComponent, EKeyEvent, EInt}}},
      {EControl_Redraw, {{EComponent}}},
      {EControl_RedrawRegion, {{EComponent, EPoint, ESize}}},
      {EControl_SetPointerCapture, {{EComponent, EInt}}},
      {EControl_Update, {{EComponent, EInt}}},
      {EControl_MoveBelow, {{EComponent, EComponent}}},
      {EControl_GetDefaultFont, {{EComponent}}},
      {EControl_InheritsBackground, {{EComponent}}},
      // frames
      {EShell_New, {{EDisplay, EInt}, EWidget_Dispose}},
      {EShell_NewChild, {{EFrame, EInt}, EWidget_Dispose}},
      {EShell_SetMenuBar, {{EFrame, EZero}}},  // the frame's own menu bar is set at start-up
      {EShell_GetMinimized, {{EFrame}}},
      {EShell_SetMinimized, {{EFrame, EInt}}},
      {EShell_SetMaximized, {{EFrame, EInt}}},
      {EShell_SetImage, {{EFrame, EImage}}},
      {EShell_SetText, {{EFrame, EDesC}}},
      {EShell_GetMaximized, {{EFrame}}},
      // displays
      {EDisplay_New, {{EInt}, EDevice_Dispose}},
      {EDisplay_Beep, {{EDisplay}}},
      {EDisplay_GetSystemColor, {{EDisplay, EInt}}},
      {EDisplay_SetCallbacks, {{EDisplay, EZero}}},
      {EDisplay_RemoveEvent, {{EDisplay, EEvent}}},
      {EDisplay_ReadNextEvent, {{EDisplay}}},
      {EDisplay_WaitForEvent, {{EDisplay}, KSkip}},  // waits for an event
      {EDisplay_Wake, {{EDisplay}}},
      {EDisplay_GetCallbacks, {{EDisplay}}},
      {EDisplay_StartTimer, {{EDisplay, EInt, EInt}}},
      {EDisplay_GetDoubleClickTime, {{EDisplay}}},
      {EDisplay_SetAppName, {{EDesC}}},
      {EDisplay_PostKeyEvent, {{EDisplay, EInt, EInt, EInt}}},
      {EDisplay_PostPointerEvent, {{EDisplay, EInt, EInt}}},
      {EDisplay_PostPointerMoveEvent, {{EDisplay, EPoint}}},
      // devices
      {EDevice_GetDPI, {{EDisplay}}},
      {EDevice_GetSystemFont, {{EDisplay}, EFont_Dispose}},
      {EDevice_GetTypefaces, {{EDisplay, EInt}, EDevice_FreeStringArray}},
      {EDevice_Dispose, {{EDisplay}, KSkip}},
      {EDevice_GetDepth, {{EDisplay}}},
      {EDevice_GetTypefaceVariants, {{EDisplay, EDesC, EInt}, EDevice_FreeStringArray}},
      {EDevice_FreeStringArray, {{EZero}}},
      {EDevice_GetBounds, {{EDisplay}}},
      {EDevice_GetVerticalPixelsPerInch, {{EDisplay}}},
      {EDevice_CopyArea, {{EDisplay, EImage, ERect}}},
      // colours
      {EColor_New, {{EDisplay, EInt, EInt, EInt}, EColor_Dispose}},
      {EColor_Dispose, {{EColor}, KSkip}},
      // fonts
      {EFont_New, {{EDisplay, EDesC, EInt, EInt}, EFont_Dispose}},
      {EFont_Dispose, {{EFont}, KSkip}},
      {EFont_GetAscent, {{EFont}}},
      {EFont_GetDescent, {{EFont}}},
      {EFont_GetAverageCharWidth, {{EFont}}},
      {EFont_GetLeading, {{EFont}}},
      {EFont_GetSizeInPoints, {{EFont}}},
      {EFont_StringExtent, {{EFont, EDesC, EInt, ESize}}},
      {EFont_GetAdvanceWidth, {{EFont, EInt}}},
      {EFont_GetStyle, {{EFont}}},
      {EFont_GetName, {{EFont, EDes}}},
      {EFont_NewLogical, {{EDisplay, EInt, EInt, EInt}, EFont_Dispose}},
      {EFont_StringAdvance, {{EFont, EDesC}}},
      // message boxes: modal
      {EMessageBox_Open, {{EFrame, EInt, EDesC, EDesC}, KSkip}},
      // scrollables
      {EScrollable_GetInsets, {{EScrollable, ERect}}},
      {EScrollable_GetHorizontalBar, {{EScrollable}}},
      {EScrollable_GetVerticalBar, {{EScrollable}}},
      // widgets
      {EWidget_SetCallbackTarget, {{EWidget, EZero}}},
      {EWidget_Dispose, {{EWidget}, KSkip}},
      {EWidget_GetDisplay, {{EWidget}}},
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
      {0x0c000e, {{EImage, EError}, EGraphics_Dispose}},
      {0x0c000f, {{EImage, EInts, EIntsLength, EError}}},
      {0x0c0010, {{EImage, EBytes, EBytesLength, EError}}},
      {0x0c0011, {{EImage, EIndexedPalette, EError}}},
      {0x0c0012, {{EImage, EImage, ERect}}},
      {0x0c0013, {{ESpec, EBytes, EPalette, EError}, KDisposeImage}},
      {0x0c0014, {{EImageSize, EInts, EPalette, EError}, KDisposeImage}},
      {0x0c0015, {{EImage}}},
      {0x0c0016, {{EImage, EMasks, EError}}},
      // platform services
      {EOS_SetVirtualCursor, {{EInt}}},
      {EOS_GetClientRect, {{ERect}}},
      // menus
      {EDropDownMenu_New, {{EFrame}, EWidget_Dispose}},
      {EPushMenuItem_New, {{EAbstractMenu, EInt, EInt}, EWidget_Dispose}},
      {ELabeledMenuItem_SetText, {{EMenuItem, EDesC}}},
      {EAbstractMenuItem_SetEnabled, {{EMenuItem, EInt}}},
      {EStateMenuItem_SetSelection, {{EMenuItem, EInt}}},
      {ELabeledMenuItem_SetAccelerator, {{EMenuItem, EInt}}},
      {ECascadeMenuItem_SetMenu, {{EMenuItem, EZero}}},  // a cascade of a shared menu would be two owners' child
      {EMenuBar_New, {{EFrame}, EWidget_Dispose}},
      // graphics contexts
      {EGraphics_Dispose, {{EGraphics}, KSkip}},
      {EGraphics_DrawImage, {{EGraphics, EImage, EPoint}}},
      {EGraphics_DrawImageRegion, {{EGraphics, EImage, ERect, ERect}}},
      {EGraphics_DrawLine, {{EGraphics, EPoint, EPoint}}},
      {EGraphics_DrawRectangle, {{EGraphics, ERect}}},
      {EGraphics_FillBackground, {{EGraphics, EColor, ERect}}},
      {EGraphics_FillOval, {{EGraphics, ERect}}},
      {EGraphics_FillRectangle, {{EGraphics, ERect}}},
      {EGraphics_SetClipping, {{EGraphics, ERect}}},
      {EGraphics_SetForeground, {{EGraphics, EColor}}},
      {EGraphics_SetFont, {{EGraphics, EFont}}},
      {EGraphics_DrawArc, {{EGraphics, ERect, EInt, EInt}}},
      {EGraphics_FillArc, {{EGraphics, ERect, EInt, EInt}}},
      {EGraphics_DrawPolyline, {{EGraphics, EPoints, ECount}}},
      {EGraphics_CopyArea, {{EGraphics, ERect, EInt, EInt}}},
      {EGraphics_DrawRoundRectangle, {{EGraphics, ERect, EInt, EInt}}},
      {EGraphics_FillRoundRectangle, {{EGraphics, ERect, EInt, EInt}}},
      {EGraphics_DrawOval, {{EGraphics, ERect}}},
      {EGraphics_DrawString, {{EGraphics, EDesC, EPoint, EInt}}},
      {EGraphics_DrawPolygon, {{EGraphics, EPoints, ECount}}},
      {EGraphics_FillPolygon, {{EGraphics, EPoints, ECount}}},
      {EGraphics_SetLineStyle, {{EGraphics, EInt}}},
      {EGraphics_SetLineWidth, {{EGraphics, EInt}}},
      {EGraphics_SetXORMode, {{EGraphics, EInt}}},
      {EGraphics_SetBackground, {{EGraphics, EColor}}},
      // cursors
      {ECursor_Dispose, {{ECursor}, KSkip}},
      {ECursor_New, {{EDisplay, EInt}, ECursor_Dispose}},
      // buttons
      {EPushButton_New, {{EContainer, EInt}, EWidget_Dispose}},
      {EButton_SetLabel, {{EButton, EDesC}}},
      {EButton_SetSelection, {{EButton, EInt}}},
      {EButton_SetAlignment, {{EButton, EInt}}},
      {EButton_SetImage, {{EButton, EImage}}},
      // scroll bars
      {EScrollbar_New, {{EContainer}, EWidget_Dispose}},
      {EAdjustable_SetUnitIncrement, {{EScrollbar, EInt}}},
      {EAdjustable_SetMaximum, {{EScrollbar, EInt}}},
      {EAdjustable_SetMinimum, {{EScrollbar, EInt}}},
      {EAdjustable_SetVisibleAmount, {{EScrollbar, EInt}}},
      {EScrollbar_SetOrientation, {{EScrollbar, EInt}}},
      {EAdjustable_GetMaximum, {{EScrollbar}}},
      {EAdjustable_GetMinimum, {{EScrollbar}}},
      {EAdjustable_GetVisibleAmount, {{EScrollbar}}},
      {EAdjustable_GetValue, {{EScrollbar}}},
      {EScrollbar_IsVisible, {{EScrollbar}}},
      {EAdjustable_SetValue, {{EScrollbar, EInt}}},
      {EAdjustable_SetBlockIncrement, {{EScrollbar, EInt}}},
      {EAdjustable_GetUnitIncrement, {{EScrollbar}}},
      {EAdjustable_GetBlockIncrement, {{EScrollbar}}},
      {EToggleButton_New, {{EContainer, EInt}, EWidget_Dispose}},
      // text fields and areas
      {ETextField_New, {{EContainer, EInt}, EWidget_Dispose}},
      {ETextField_GetMinimumSize, {{ETextField, EInt, EPoint}}},
      {EAbstractTextComponent_SetText, {{EText, EDesC}}},
      {EAbstractTextComponent_GetText, {{EText, EDes, EInt, EInt}}},
      {EAbstractTextComponent_GetCharCount, {{EText}}},
      {EAbstractTextComponent_SetCaretPosition, {{EText, EInt}}},
      {EAbstractTextComponent_SetSelection, {{EText, EInt, EInt}}},
      {EAbstractTextComponent_SetEditable, {{EText, EInt}}},
      {EAbstractTextComponent_SelectAll, {{EText}}},
      {EAbstractTextComponent_GetSelection, {{EText, EPoint}}},
      {EAbstractTextComponent_SetEchoChar, {{EText, EInt}}},
      {EAbstractTextComponent_Replace, {{EText, EDesC, EInt, EInt}}},
      {EAbstractTextComponent_GetLineHeight, {{EText}}},
      {EAbstractTextComponent_SetTextLimit, {{EText, EInt}}},
      {EAbstractTextComponent_GetCaretPosition, {{EText, EIntRecord, EIntRecord}}},
      {EAbstractTextComponent_GetNativeLength, {{EText}}},
      {EAbstractTextComponent_GetNativeSelection, {{EText, EPoint}}},
      // choices
      {EChoice_New, {{EContainer}, EWidget_Dispose}},
      {EChoice_GetSelectedItemIndex, {{EChoiceBase}}},
      {EChoice_AddItem, {{EChoiceBase, EDesC, EInt}}},
      {EChoice_RemoveItem, {{EChoiceBase, EInt}}},
      {EChoice_SelectItem, {{EChoiceBase, EInt}}},
      {EChoice_RemoveAllItems, {{EChoiceBase}}},
      // lists
      {EList_New, {{EContainer, EInt}, EWidget_Dispose}},
      {EList_Deselect, {{EList, EInt}}},
      {EList_DeselectAll, {{EList}}},
      {EList_GetSelectionCount, {{EList}}},
      {EList_RemoveAll, {{EList}}},
      {EList_SetItem, {{EList, EInt, EDesC}}},
      {EList_IsSelected, {{EList, EInt}}},
      {EList_Select, {{EList, EInt}}},
      {EList_GetSelectionIndices, {{EList, EInts, EIntsLength}}},
      {EList_GetSelectionIndex, {{EList}}},
      {EList_Add, {{EList, EDesC, EInt}}},
      {EList_SetMultipleMode, {{EList, EInt}}},
      {EList_SelectIndices, {{EList, EInts, EIntsLength}}},
      {EList_SetTopItemIndex, {{EList, EInt}}},
      {EList_Remove, {{EList, EInt}}},
      {EList_GetMinimumSize, {{EList, EPoint, EInt}}},
      {EList_GetCurrentItemIndex, {{EList}}},
      {EList_GetItemHeight, {{EList}}},
      {EList_GetTopItemIndex, {{EList}}},
      {EList_MakeSelectionVisible, {{EList}}},
      {ECheckbox_New, {{EContainer}, EWidget_Dispose}},
      {ETextArea_New, {{EContainer, EInt}, EWidget_Dispose}},
      {ETextArea_GetMinimumSize, {{ETextArea, EInt, EInt, EPoint}}},
      {ETextArea_GetLineCount, {{ETextArea}}},
      {ETextArea_GetCaretLineNumber, {{ETextArea}}},
      {ETextArea_GetTopLine, {{ETextArea}}},
      {ETextArea_SetTopLine, {{ETextArea, EInt}}},
      {ERadioButton_New, {{EContainer}, EWidget_Dispose}},
      {EMenu_SetFont, {{EAbstractMenu, EFont}}},
      // the clipboard
      {EClipboard_GetText, {{EInt}, EClipboard_FreeText}},
      {EClipboard_SetText, {{EDesC}}},
      {EClipboard_FreeText, {{EZero}}},
      // file dialogs
      {EFileDialog_New, {{EFrame, EInt}, EWidget_Dispose}},
      {EFileDialog_Open, {{EFileDialog}, KSkip}},  // modal
      {EFileDialog_SetBounds, {{EFileDialog, ERect}}},
      {EFileDialog_SetFilterPath, {{EFileDialog, EDesC}}},
      {EFileDialog_SetFileName, {{EFileDialog, EDesC}}},
      {EFileDialog_SetTitle, {{EFileDialog, EDesC}}},
      {EFileDialog_GetStyle, {{EFileDialog}}},
      {EFileDialog_GetFile, {{EFileDialog}}},
      // sound
      {ESound_New, {{EInt}, ESound_Dispose}},
      {ESound_GetPreferredChunkSize, {{ESound}}},
      {ESound_Play, {{ESound, EPtr8, EInt, EError}}},
      {ESound_Stop, {{ESound}}},
      {ESound_Dispose, {{ESound}, KSkip}},
      {ESeparator_New, {{EContainer, EInt}, EWidget_Dispose}},
      // combos
      {ECombo_New, {{EContainer, EInt}, EWidget_Dispose}},
      {ECombo_GetTextSelection, {{ECombo, EIntRecord, EIntRecord}}},
      {ECombo_GetText, {{ECombo, EDes}}},
      {ECombo_GetTextLength, {{ECombo}}},
      {ECombo_GetTextHeight, {{ECombo}}},
      {ECombo_SetTextSelection, {{ECombo, EInt, EInt}}},
      {ECombo_SetText, {{ECombo, EDesC}}},
      {ECombo_SetTextLimit, {{ECombo, EInt}}},
      {ECombo_GetDefaultTextLimit, {{EInt}}},
      {ECombo_SetOrientation, {{ECombo, EInt}}},
      {ECombo_DeselectItem, {{ECombo, EInt}}},
      {ECombo_DeselectAllItems, {{ECombo}}},
      {ECombo_GetItemHeight, {{ECombo}}},
      {ECombo_SetItem, {{ECombo, EDesC, EInt}}},
      {ECombo_SetVisibleItemCount, {{ECombo, EInt}}},
      {ECombo_GetVisibleItemCount, {{ECombo}}},
      {ECombo_ReplaceText, {{ECombo, EDesC, EInt, EInt}}},
      {EPopupMenu_New, {{EFrame}, EWidget_Dispose}},
      {EPopupMenu_Show, {{EPopup, EInt, EInt}}},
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
  TServerHost iHost;
  std::vector<std::string> iLog;
  TTestObserver iObserver{iLog};
  TFuzzServer* iServer = nullptr;
  std::vector<TInt> iLive[ELastSlot];
  TScratch iScratch;
  TInt iLength[4] = {};  // the room of the array each slot addressed
};

TRun::TRun() : iCleanup(CTrapCleanup::New()), iScheduler(new CActiveScheduler) {
  CActiveScheduler::Install(iScheduler);
  TRAPD(error, {
    iHost.ConstructHostL();
    iServer = new (ELeave) TFuzzServer(iHost.iAppUi, &iObserver);
    TFullName name;
    TavoServer::GetServerName(name);
    iServer->StartL(name);
  });
  if (error != KErrNone) abort();

  const TInt display = Make(EDisplay, EDisplay_New);
  const TInt frame = Make(EFrame, EShell_New, display, 0);
  iLive[EContainer].push_back(frame);
  const TInt container = Make(EContainer, EComposite_New, frame, 0);
  iLive[EComponent] = {frame, container};
  iServer->Send(EControl_SetVisible, container, 1);
  iServer->Send(EControl_SetVisible, frame, 1);
  struct TControl {
    TSlot iSlot;
    TInt iCode;
  };
  const TControl controls[] = {
      {ELabel, ELabel_New},         {EComponent, ESeparator_New}, {EScrollbar, EScrollbar_New},
      {ETextField, ETextField_New}, {ETextArea, ETextArea_New},   {EChoiceBase, EChoice_New},
      {EList, EList_New},           {ECombo, ECombo_New},         {EButton, EPushButton_New},
      {EButton, EToggleButton_New}, {EButton, ECheckbox_New},     {EButton, ERadioButton_New},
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

  const TInt bar = Make(EAbstractMenu, EMenuBar_New, frame);
  iServer->Send(EShell_SetMenuBar, frame, bar);
  const TInt menu = Make(EMenu, EDropDownMenu_New, frame);
  const TInt popup = Make(EPopup, EPopupMenu_New, frame);
  iLive[EMenu].push_back(popup);
  iLive[EAbstractMenu].push_back(menu);
  iLive[EAbstractMenu].push_back(popup);
  Make(EMenuItem, EPushMenuItem_New, bar, 0, 0);
  Make(EMenuItem, EPushMenuItem_New, menu, 1, 0);
  Make(EMenuItem, EPushMenuItem_New, menu, 2, 1);
  Make(EFileDialog, EFileDialog_New, frame, 0);
  for (TSlot slot : {EAbstractMenu, EMenu, EMenuItem, EFileDialog})
    iLive[EWidget].insert(iLive[EWidget].end(), iLive[slot].begin(), iLive[slot].end());

  Make(EColor, EColor_New, display, 10, 20, 30);
  Make(EFont, EDevice_GetSystemFont, display);
  Make(ECursor, ECursor_New, display, 0);
  Make(ESound, ESound_New);
  KIV_ErrorStruct error0{0, nullptr, 0};
  const TInt image = Make(EImage, 0xc0002, 16, 16, 0x7f102030, AddressValue(&error0));
  Make(EImage, 0xc0003, image, AddressValue(&error0));
  Make(EGraphics, EControl_NewGraphics, container);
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
