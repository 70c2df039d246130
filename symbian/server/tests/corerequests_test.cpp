// The core kinds' requests of a Java thread through the channel, against
// the real peers: containers, every control operation, frames, the display
// and the device, scrollables, widgets, the OS kind and dialogs. The
// in-thread route of the same tables is servicedispatch_test.
#include <e32keys.h>
#include <eikenv.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <kivaddress.h>
#include <kivrequests.h>

#include <badesca.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "colorpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "eventrunnable.h"
#include "framepeer.h"
#include "imagehelpers.h"
#include "menupeer.h"
#include "requestrows.h"
#include "stylebits.h"

namespace {

using namespace requestrows;

// The objects that rows can name. Keep registers the plain records under these ids, and Makers
// gives the recipe for each peer. Numbering starts at 1, and rows pass a plain 0 in an object's
// place when it is left out, as RowsWithoutTheirObjectAnswer0 does.
enum TObject {
  EDisplay = 1,
  EFrame,
  EContainer,
  ESibling,
  EControl,
  ELowControl,
  EPlaced,
  ERedControl,
  EBlueControl,
  EBordered,
  EScrolled,
  ETargeted,
  EUnowned,
  EShownFrame,
  EShownControl,
  EWindow,
  EBar,
  EOwnDisplay,
  ECallbackDisplay,
  EGoneDisplay,
  ENames,
  EFont,
  ERed,
  EBlue,
  EText,
  ETarget,
  ELookup,
  EPosition,
  ESize,
  ERect,
  EClientRect,
  EPoint,
  EInsets,
  ESourceRect,
  EScreenRect,
  EMovePoint,
  EKey,
  ECanvas,
  EScreenCanvas,
};

// Disposes of a colour that the display made: it is the caller's.
const TInt KDeleteColor = -7;
// The style for a composite with both scroll bars, which EScrolled uses. With it, the insets row
// reads 0,0,10,10 and both bar getters answer a handle.
const TInt KBothBars = KStyleHorizontalBar | KStyleVerticalBar;

// The text record. The frame's Text row expects it back as text=OK, and the typeface-variants row
// passes it as a name that matches no typeface, so it reads names=none.
const TPtrC16 KOk(u"OK");
// Position and size together give the bounds 5,6,75,86 that the Bounds and GetBounds rows expect:
// 5+70=75 and 6+80=86.
const TPoint KPosition(5, 6);
const TSize KSize(70, 80);
// A 4 by 4 source, the same size as the two canvas bitmaps made in SetUp, so the pixel that
// Describe reads at (1,1) lies inside the copied area.
const TRect KSourceRect(0, 0, 4, 4);
// Inside the shown control, which the client area puts 26 pixels down.
const TRect KScreenRect(10, 40, 14, 44);
const TPoint KMovePoint(50, 100);
// An Enter key press; the row that sends it to a plain control expects only that the control still
// describes as a container.
const TKeyEvent KEnter = {EKeyEnter, 0, 0, 0};

// What the peers keep to themselves.
struct TStateOf : CComponentPeer {
  // Deriving from CComponentPeer makes its protected members nameable here. &TStateOf::fFont has
  // the type of a pointer to a CComponentPeer member, so it can be applied to any peer without
  // casting the peer.
  static CFontPeer* Font(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fFont); }
  static int Redraw(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fRedraw); }
  static int Capture(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fCapture); }
};

// Six lowercase hex digits of the low 24 bits. For example, 0x0000FF gives "0000ff" because of the
// zero padding. The mask drops anything above 24 bits, so -1 gives "ffffff" and never more digits.
std::string Hex(TInt aValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", aValue & 0xFFFFFF);
  return text;
}

// Joins with commas and no spaces, so {5, 6, 75, 86} gives "5,6,75,86", matching the bounds and
// rect words that rows expect.
std::string Ints(std::initializer_list<TInt> aValues) {
  std::string text;
  for (TInt value : aValues) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

// The key of each "key=value" word.
std::set<std::string> Keys(const std::string& aState) {
  std::set<std::string> keys;
  std::istringstream words(aState);
  // A word with no '=' keeps the whole word as its key, because find returns npos and substr(0,
  // npos) takes everything. So "is=container in=frame" yields {in, is}.
  for (std::string word; words >> word;) keys.insert(word.substr(0, word.find('=')));
  return keys;
}

// The fixture for every test below. SetUp registers the records and recipes, and the overrides
// turn any handle into "key=value" words that a row's expected state is compared against.
class CoreRequestTest : public RequestRowTest {
protected:
  void SetUp() override {
    RequestRowTest::SetUp();
    // Both 16-bit 4 by 4 bitmaps must exist before the canvases that borrow them are used by the
    // copy rows; ASSERT stops SetUp at once if either cannot be made.
    ASSERT_EQ(iCanvasBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    ASSERT_EQ(iScreenBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    // Each Keep stores a record's address under its id. The last argument is the name that
    // Describe's Name lookups report, as callbacks=lookup and target=target show, and the rect and
    // point names are what ReadBack dispatches on.
    Keep(EText, AddressValue(&KOk), "text");
    Keep(ERed, AddressValue(&iRed), "red");
    Keep(EBlue, AddressValue(&iBlue), "blue");
    Keep(ETarget, AddressValue(&iTarget), "target");
    Keep(ELookup, AddressValue(&iLookup), "lookup");
    Keep(EPosition, AddressValue(&KPosition), "position");
    Keep(ESize, AddressValue(&KSize), "size");
    Keep(ERect, AddressValue(&iRect), "rect");
    Keep(EClientRect, AddressValue(&iClientRect), "rect");
    Keep(EInsets, AddressValue(&iInsets), "rect");
    Keep(EPoint, AddressValue(&iPoint), "point");
    Keep(ESourceRect, AddressValue(&KSourceRect), "source");
    Keep(EScreenRect, AddressValue(&KScreenRect), "source");
    Keep(EMovePoint, AddressValue(&KMovePoint), "move");
    Keep(EKey, AddressValue(&KEnter), "key");
    Keep(ECanvas, AddressValue(&iCanvas), "canvas");
    Keep(EScreenCanvas, AddressValue(&iScreenCanvas), "canvas");
    // Each recipe gives an id, a name, the request that makes it, that request's arguments, a
    // dispose request, and requests to send after making it. A dispose of 0 appears for the
    // display, control and names that a row itself disposes of (EGoneDisplay, EUnowned, ENames)
    // and for the font. EShownControl is placed at 5,6 with size 70 by 80, inside a shown frame
    // whose client area starts 26 pixels down. Its blue screen area therefore spans x 5 to 75 and
    // y 32 to 112, which contains KScreenRect.
    Makers({
        {EDisplay, "display", EDisplay_New, {}, EDevice_Dispose},
        {EOwnDisplay, "display", EDisplay_New, {}, EDevice_Dispose},
        {ECallbackDisplay, "display", EDisplay_New, {}, EDevice_Dispose, {{EDisplay_SetCallbacks, {Shared(ELookup)}}}},
        {EGoneDisplay, "display", EDisplay_New, {}, 0},
        {EFont, "font", EDevice_GetSystemFont, {Shared(EDisplay)}, 0},
        {ENames, "names", EDevice_GetTypefaces, {Shared(EDisplay), 1}, 0},
        {EFrame, "frame", EShell_New, {Shared(EDisplay)}},
        {EWindow, "window", EShell_New, {Shared(EDisplay)}},
        {EBar, "bar", EMenuBar_New, {Shared(EFrame)}},
        {EContainer, "container", EComposite_New, {Shared(EFrame)}},
        {ESibling, "sibling", EComposite_New, {Shared(EContainer)}},
        {EControl, "control", EComposite_New, {Shared(EContainer)}},
        {ELowControl,
         "control",
         EComposite_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EControl_MoveBelow, {Shared(ESibling)}}}},
        {EPlaced,
         "control",
         EComposite_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EControl_SetBounds, {Shared(EPosition), Shared(ESize)}}}},
        {ERedControl,
         "control",
         EComposite_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EControl_SetForeground, {Shared(ERed)}}}},
        {EBlueControl,
         "control",
         EComposite_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EControl_SetBackground, {Shared(EBlue)}}}},
        {EBordered, "control", EComposite_New, {Shared(EContainer), KStyleBorder}},
        {EScrolled, "control", EComposite_New, {Shared(EContainer), KBothBars}},
        {ETargeted,
         "control",
         EComposite_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EWidget_SetCallbackTarget, {Shared(ETarget)}}}},
        {EUnowned, "control", EComposite_New, {Shared(EContainer)}, 0},
        {EShownFrame, "shown", EShell_New, {Shared(EDisplay)}, EWidget_Dispose, {{EControl_SetVisible, {1}}}},
        {EShownControl,
         "control",
         EComposite_New,
         {Shared(EShownFrame)},
         EWidget_Dispose,
         {{EControl_SetBackground, {Shared(EBlue)}},
          {EControl_SetBounds, {Shared(EPosition), Shared(ESize)}},
          {EControl_SetVisible, {1}},
          {EControl_Update, {1}}}},
    });
  }

  // A system colour made by a display belongs to the caller, so rows that expect one name
  // KDeleteColor and the colour peer is deleted here directly. Every other dispose code goes to
  // the base fixture.
  void Dispose(TInt aHandle, TInt aDisposeCode) override {
    if (aDisposeCode == KDeleteColor) {
      delete AddressOf<CColorPeer>(aHandle);
    } else {
      RequestRowTest::Dispose(aHandle, aDisposeCode);
    }
  }

  // The words that the row expects, in its order; records read as the row
  // says they are.
  std::string ReadBack(TInt aHandle, const std::string& aExpected) override {
    // Only the keys of the expected words matter here; their values are compared by the caller.
    const std::set<std::string> keys = Keys(aExpected);
    std::string full;
    // Point and rect records are raw TPoint and TRect values with no maker, so they are formatted
    // directly. Any other handle is described by Describe.
    if (keys.count("point")) {
      const TPoint& point = *AddressOf<TPoint>(aHandle);
      full = "point=" + Ints({point.iX, point.iY});
    } else if (keys.count("rect")) {
      const TRect& rect = *AddressOf<TRect>(aHandle);
      full = "rect=" + Ints({rect.iTl.iX, rect.iTl.iY, rect.iBr.iX, rect.iBr.iY});
    } else {
      full = Describe(aHandle);
    }
    std::map<std::string, std::string> words;
    std::istringstream fullWords(full);
    // Maps each key to its whole word; if a key repeated, the last word would win.
    for (std::string word; fullWords >> word;) words[word.substr(0, word.find('='))] = word;
    std::string read;
    std::istringstream expected(aExpected);
    // Walks the expected words in their own order and emits the matching actual word, or "(none)"
    // when the description lacks that key. Extra words in the full description are dropped, so
    // "bounds=5,6,75,86" is compared against just the bounds word.
    for (std::string word; expected >> word;) {
      auto at = words.find(word.substr(0, word.find('=')));
      read += (read.empty() ? "" : " ") + (at == words.end() ? "(none)" : at->second);
    }
    return read;
  }

  // Chooses a description by the request that made the handle: display, system colour, name
  // arrays, then the two canvases by identity, and finally any component peer.
  std::string Describe(TInt aHandle) override {
    const TInt madeBy = MadeBy(aHandle);
    if (madeBy == EDisplay_New) {
      CDisplay* display = AddressOf<CDisplay>(aHandle);
      // provider is 1 when the display's event poster has a connection provider. callbacks is the
      // registered name of whatever address GetCallbacks holds.
      return "is=display provider=" + std::to_string(display->getEventPoster()->ConnectionProvider() != nullptr) +
             " callbacks=" + Name(AddressValue(display->GetCallbacks()));
    }
    if (madeBy == EDisplay_GetSystemColor) return "rgb=" + Hex(AddressOf<CColorPeer>(aHandle)->getRgb().Value());
    if (madeBy == EDevice_GetTypefaces || madeBy == EDevice_GetTypefaceVariants) {
      // Only whether the array is empty is reported, so a typeface list reads some and an
      // unmatched variant lookup reads none.
      return "names=" + std::string(AddressOf<CDesC16Array>(aHandle)->MdcaCount() > 0 ? "some" : "none");
    }
    // The canvases are records rather than made objects, so they are recognised by handle before
    // the madeBy check below. Pixel (1,1) is inside every 4 by 4 copy.
    if (aHandle == SharedObject(ECanvas) || aHandle == SharedObject(EScreenCanvas)) {
      TRgb colour;
      AddressOf<CImagePeer>(aHandle)->Bitmap()->GetPixel(colour, TPoint(1, 1));
      // Packs the channels into one 24-bit value, so pure blue prints "0000ff".
      return "pixel=" + Hex(colour.Red() << 16 | colour.Green() << 8 | colour.Blue());
    }
    // A handle that no request made, apart from the records handled above, describes as "?".
    if (madeBy == 0) return "?";
    CComponentPeer* peer = AddressOf<CComponentPeer>(aHandle);
    CCoeControl* control = peer->getControl();
    TRect bounds;
    peer->getBounds(&bounds);
    // Any peer that is not a frame is reported as is=container, whatever its class.
    std::string text = dynamic_cast<CFramePeer*>(peer) ? "is=frame" : "is=container";
    text += " in=" + Name(AddressValue(peer->getParent()));
    text += " bounds=" + Ints({bounds.iTl.iX, bounds.iTl.iY, bounds.iBr.iX, bounds.iBr.iY});
    text += " enabled=" + std::to_string(!control->IsDimmed());
    text += " visible=" + std::to_string(peer->getVisible());
    text += " focused=" + std::to_string(control->IsFocused() != 0);
    text += " fg=" + Hex(peer->getForegroundRGB()) + " bg=" + Hex(peer->getBackgroundRGB());
    text += " font=" + Name(AddressValue(TStateOf::Font(*peer)));
    text +=
        " redraw=" + std::to_string(TStateOf::Redraw(*peer)) + " capture=" + std::to_string(TStateOf::Capture(*peer));
    // Counts the peer's graphics contexts and how many of them the server lists, so one
    // NewGraphics request should read contexts=1 listed=1.
    TInt contexts = 0;
    TInt listed = 0;
    if (RPointerArray<CGraphicsPeer>* graphics = peer->getGraphicsPeerArray()) {
      contexts = graphics->Count();
      for (TInt i = 0; i < contexts; ++i) listed += iServer->IsListedGraphics((*graphics)[i]);
    }
    text += " contexts=" + std::to_string(contexts) + " listed=" + std::to_string(listed);
    text += " target=" + Name(AddressValue(peer->getData()));
    // z is reported only when the shared sibling exists, is a different peer, and has the same
    // parent. A lower ordinal position is nearer the front in the window server, so that case
    // reads above.
    if (CComponentPeer* sibling = AddressOf<CComponentPeer>(SharedObject(ESibling));
        sibling && sibling != peer && sibling->getParent() == peer->getParent()) {
      const TBool above =
          control->DrawableWindow()->OrdinalPosition() < sibling->getControl()->DrawableWindow()->OrdinalPosition();
      text += std::string(" z=") + (above ? "above" : "below");
    }
    // Frames add their top-level, menu, title and window-state words; containers add whether each
    // scroll bar exists.
    if (auto* frame = dynamic_cast<CFramePeer*>(peer)) {
      text += " toplevel=" + std::to_string(frame->IsTopLevel()) +
              " parentframe=" + Name(AddressValue(frame->GetFrameParent()));
      text += " menubar=" + Name(AddressValue(frame->getMenuBar())) + " text=" + Narrow(frame->GetText());
      text +=
          " minimized=" + std::to_string(frame->getMinimized()) + " maximized=" + std::to_string(frame->getMaximized());
    } else if (auto* container = dynamic_cast<CContainerPeer*>(peer)) {
      text += " hbar=" + std::to_string(container->getHorizontalBar() != nullptr);
      text += " vbar=" + std::to_string(container->getVerticalBar() != nullptr);
    }
    return text;
  }

  // Red and blue colour peers that the foreground and background rows pass by address and then
  // read back as ff0000 and 0000ff.
  CColorPeer iRed{KRgbRed};
  CColorPeer iBlue{KRgbBlue};
  CallbackTarget iTarget{0, "target"};
  // Stands only for an address: the callbacks rows check that the same address comes back, named
  // lookup.
  TInt iLookup = 0;
  // Output records that GetBounds, GetClientRect, GetInsets and GetMinimumSize write into, and
  // that ReadBack formats.
  TRect iRect;
  TRect iClientRect;
  TRect iInsets;
  TPoint iPoint;
  CFbsBitmap iCanvasBitmap;
  CFbsBitmap iScreenBitmap;
  // The canvases wrap the bitmaps above, and the copy rows paint into them before Describe reads
  // their pixel.
  TBorrowedImage iCanvas{&iCanvasBitmap};
  TBorrowedImage iScreenCanvas{&iScreenBitmap};
};

// A composite needs a parent; with both arguments 0 nothing is made and the answer is 0.
TEST_F(CoreRequestTest, ContainerRows) {
  Check({
      {"Composite", EComposite_New, {Shared(EFrame), KStyleVerticalBar}, KNew, "is=container in=frame hbar=0 vbar=1"},
      // No parent, no display: nothing is made.
      {"CompositeWithoutParent", EComposite_New, {0, 0}, 0},
  });
}

// Where a row's state is read from its second argument, as the point, rect and canvas rows show,
// its sixth value is 1. ForceFocus uses the shown control and answers 1. MoveAbove starts from
// ELowControl, already moved below the sibling, so the move is visible.
TEST_F(CoreRequestTest, ControlRows) {
  Check({
      {"Bounds", EControl_SetBounds, {Fresh(EControl), Shared(EPosition), Shared(ESize)}, 0, "bounds=5,6,75,86"},
      {"Disabled", EControl_SetEnabled, {Fresh(EControl), 0}, 0, "enabled=0"},
      {"Foreground", EControl_SetForeground, {Fresh(EControl), Shared(ERed)}, 0, "fg=ff0000"},
      {"Background", EControl_SetBackground, {Fresh(EControl), Shared(EBlue)}, 0, "bg=0000ff"},
      {"Font", EControl_SetFont, {Fresh(EControl), Shared(EFont)}, 0, "font=font"},
      {"Visible", EControl_SetVisible, {Fresh(EControl), 1}, 0, "visible=1"},
      {"Hidden", EControl_SetVisible, {Fresh(EControl), 0}, 0, "visible=0"},
      {"Cursor", EControl_SetCursor, {Fresh(EControl), 0}, 0, "is=container"},
      {"ForceFocus", EControl_ForceFocus, {Fresh(EShownControl)}, 1, "focused=1"},
      {"MinimumSize", EControl_GetMinimumSize, {Fresh(EControl), Shared(EPoint)}, 0, "point=0,0", 1},
      {"GetBounds", EControl_GetBounds, {Fresh(EPlaced), Shared(ERect)}, 0, "rect=5,6,75,86", 1},
      {"MoveAbove", EControl_MoveAbove, {Fresh(ELowControl), Shared(ESibling)}, 0, "z=above"},
      {"MoveBelow", EControl_MoveBelow, {Fresh(EControl), Shared(ESibling)}, 0, "z=below"},
      {"NewGraphics", EControl_NewGraphics, {Fresh(EControl)}, KSome, "contexts=1 listed=1"},
      {"BackgroundRGB", EControl_GetBackgroundRGB, {Fresh(EBlueControl)}, 0x0000FF},
      {"CopyArea",
       EControl_CopyArea,
       {Fresh(EShownControl), Shared(ECanvas), Shared(ESourceRect)},
       0,
       "pixel=0000ff",
       1},
      {"BorderWidth", EControl_GetBorderWidth, {Fresh(EBordered)}, 0},
      {"RedrawOff", EControl_SetRedraw, {Fresh(EControl), 0}, 0, "redraw=0"},
      {"ForegroundRGB", EControl_GetForegroundRGB, {Fresh(ERedControl)}, 0xFF0000},
      {"KeyTheControlLeft", EControl_ProcessKeyEvent, {Fresh(EControl), Shared(EKey), EEventKey}, 0, "is=container"},
      {"Redraw", EControl_Redraw, {Fresh(EControl)}, 0, "is=container"},
      {"RedrawArea", EControl_RedrawRegion, {Fresh(EControl), Shared(EPosition), Shared(ESize)}, 0, "is=container"},
      {"PointerCapture", EControl_SetPointerCapture, {Fresh(EControl), 1}, 0, "capture=1"},
      {"Update", EControl_Update, {Fresh(EControl), 1}, 0, "is=container"},
      {"DefaultFont", EControl_GetDefaultFont, {Fresh(EControl)}, KSome},
      {"InheritsBackground", EControl_InheritsBackground, {Fresh(EControl)}, 1},
  });
}

// A shell made on a display is top level with no parent frame and reads visible=1; a child shell
// names its parent frame. Setting minimized or maximized to 1 still reads 0 afterwards.
TEST_F(CoreRequestTest, FrameRows) {
  Check({
      {"Shell", EShell_New, {Shared(EDisplay), 0}, KNew, "is=frame toplevel=1 parentframe=none visible=1"},
      {"ChildShell", EShell_NewChild, {Shared(EFrame), KStyleBorder}, KNew, "is=frame toplevel=0 parentframe=frame"},
      {"MenuBar", EShell_SetMenuBar, {Shared(EFrame), Shared(EBar)}, 0, "menubar=bar"},
      {"NotMinimized", EShell_GetMinimized, {Fresh(EWindow)}, 0},
      {"MinimizedStaysOff", EShell_SetMinimized, {Fresh(EWindow), 1}, 0, "minimized=0"},
      {"MaximizedStaysOff", EShell_SetMaximized, {Fresh(EWindow), 1}, 0, "maximized=0"},
      {"Image", EShell_SetImage, {Fresh(EWindow), Shared(ECanvas)}, 0, "is=frame"},
      {"Text", EShell_SetText, {Fresh(EWindow), Shared(EText)}, 0, "text=OK"},
      {"NotMaximized", EShell_GetMaximized, {Fresh(EWindow)}, 0},
  });
}

// SystemColor is freed with KDeleteColor because the caller owns the colour. GetCallbacks answers
// the lookup address that ECallbackDisplay's follow-up request set. DPI and Bounds are read
// through the answer (KReadAnswer), giving 72,72 and 0,0,240,320. EDevice_FreeStringArray with 0
// answers 0. The ShownControl row comes before CopyScreen so that the blue control is on screen
// where CopyScreen copies from.
TEST_F(CoreRequestTest, DisplayAndDeviceRows) {
  Check({
      {"Display", EDisplay_New, {}, KNew, "is=display provider=1", 0, EDevice_Dispose},
      {"Beep", EDisplay_Beep, {Shared(EDisplay)}, 0},
      {"SystemColor", EDisplay_GetSystemColor, {Shared(EDisplay), 5}, KNew, "rgb=000000", 0, KDeleteColor},
      {"SetCallbacks", EDisplay_SetCallbacks, {Fresh(EOwnDisplay), Shared(ELookup)}, 0, "callbacks=lookup"},
      {"GetCallbacks", EDisplay_GetCallbacks, {Fresh(ECallbackDisplay)}, Shared(ELookup)},
      {"DoubleClickTime", EDisplay_GetDoubleClickTime, {Shared(EDisplay)}, 500},
      {"AppName", EDisplay_SetAppName, {Shared(EText)}, 0},
      {"KeyEvent", EDisplay_PostKeyEvent, {Shared(EDisplay), 1, 1000, 'a'}, 1},
      {"PointerEvent", EDisplay_PostPointerEvent, {Shared(EDisplay), 1, 8}, 1},
      {"PointerMove", EDisplay_PostPointerMoveEvent, {Shared(EDisplay), Shared(EMovePoint)}, 1},
      {"DPI", EDevice_GetDPI, {Shared(EDisplay)}, KSome, "point=72,72", KReadAnswer},
      {"SystemFont", EDevice_GetSystemFont, {Shared(EDisplay)}, KSome},
      {"Typefaces", EDevice_GetTypefaces, {Shared(EDisplay), 1}, KNew, "names=some", 0, EDevice_FreeStringArray},
      {"DeviceDispose", EDevice_Dispose, {Fresh(EGoneDisplay)}, 0},
      {"Depth", EDevice_GetDepth, {Shared(EDisplay)}, 16},
      {"TypefaceVariants",
       EDevice_GetTypefaceVariants,
       {Shared(EDisplay), Shared(EText), 1},
       KNew,
       "names=none",
       0,
       EDevice_FreeStringArray},
      {"FreeNames", EDevice_FreeStringArray, {Fresh(ENames)}, 0},
      {"FreeNoNames", EDevice_FreeStringArray, {0}, 0},
      {"Bounds", EDevice_GetBounds, {Shared(EDisplay)}, KSome, "rect=0,0,240,320", KReadAnswer},
      {"VerticalPixelsPerInch", EDevice_GetVerticalPixelsPerInch, {Shared(EDisplay)}, 72},
      // The shown control, blue, where the screen rectangle is.
      {"ShownControl", EControl_Update, {Fresh(EShownControl), 1}, 0, "bg=0000ff visible=1"},
      {"CopyScreen",
       EDevice_CopyArea,
       {Shared(EDisplay), Shared(EScreenCanvas), Shared(EScreenRect)},
       0,
       "pixel=0000ff",
       1},
  });
}

// With both bars the insets read 0,0,10,10, and a plain control has neither bar. Setting the
// target to 0 on ETargeted answers the previous target and leaves target=none. The client rect
// starts 26 pixels down, which is the offset KScreenRect allows for.
TEST_F(CoreRequestTest, ScrollableWidgetAndOSRows) {
  Check({
      {"Insets", EScrollable_GetInsets, {Fresh(EScrolled), Shared(EInsets)}, 0, "rect=0,0,10,10", 1},
      {"HorizontalBar", EScrollable_GetHorizontalBar, {Fresh(EScrolled)}, KSome},
      {"NoHorizontalBar", EScrollable_GetHorizontalBar, {Fresh(EControl)}, 0},
      {"VerticalBar", EScrollable_GetVerticalBar, {Fresh(EScrolled)}, KSome},
      {"NoVerticalBar", EScrollable_GetVerticalBar, {Fresh(EControl)}, 0},
      {"CallbackTarget", EWidget_SetCallbackTarget, {Fresh(EControl), Shared(ETarget)}, 0, "target=target"},
      {"PreviousTarget", EWidget_SetCallbackTarget, {Fresh(ETargeted), 0}, Shared(ETarget), "target=none"},
      {"Dispose", EWidget_Dispose, {Fresh(EUnowned)}, 0},
      {"WidgetDisplay", EWidget_GetDisplay, {Fresh(EControl)}, Shared(EDisplay)},
      {"ClientRect", EOS_GetClientRect, {Shared(EClientRect)}, 0, "rect=0,26,240,320"},
  });
}

// The virtual cursor is the environment's: on for any non-zero flag.
TEST_F(CoreRequestTest, TheOSKindSwitchesTheVirtualCursor) {
  // 256 turns the cursor on and 0 turns it off. Each pass checks the state after its own request,
  // so the second pass shows a real change from on to off.
  for (const auto& [flag, state] : {std::pair{256, TEikVirtualCursor::EOn}, std::pair{0, TEikVirtualCursor::EOff}}) {
    EXPECT_EQ(Send(EOS_SetVirtualCursor, flag), 0);
    EXPECT_EQ(iEnv->VirtualCursor().CursorState(*iEnv), state) << flag;
  }
}

// Java's event loop reaches the queue through these operations: what was
// posted outside a request waits in the queue until it is read and taken
// out (which deletes it), and a sleeping loop is woken.
TEST_F(CoreRequestTest, TheEventQueueOperations) {
  TInt display = 0;
  TInt control = 0;
  CallbackTarget target{0, "queued"};
  // The first request hands the control the address of target, whose widgetHandle names that
  // control.
  Client([&](TTestSession& aSession) {
    display = Resolve(aSession, Shared(EDisplay));
    control = Resolve(aSession, Fresh(EControl));
    target.widgetHandle = control;
    aSession.SendMessageAndWait(EWidget_SetCallbackTarget, control, AddressValue(&target), 0, 0);
  });
  CEventPoster* poster = AddressOf<CDisplay>(display)->getEventPoster();
  // Posting happens outside any request, so the event waits in the queue. NextEvent only looks at
  // the head; it is still there for the reads below.
  ASSERT_EQ(poster->postComponentFocusEvent(&target, 1), 1);
  EventRunnable* queued = poster->NextEvent();
  ASSERT_NE(queued, nullptr);
  TInt answers[3] = {};
  Client([&](TTestSession& aSession) {
    // Reading answers the queued event's address, removing it by that address answers 0, and a
    // second read answers 0 because the queue is empty.
    answers[0] = aSession.SendMessageAndWait(EDisplay_ReadNextEvent, display, 0, 0, 0);
    answers[1] = aSession.SendMessageAndWait(EDisplay_RemoveEvent, display, answers[0], 0, 0);
    answers[2] = aSession.SendMessageAndWait(EDisplay_ReadNextEvent, display, 0, 0, 0);
    RSemaphore sleeper;
    ASSERT_EQ(sleeper.CreateLocal(0), KErrNone);
    // Waiting answers 0 at once rather than blocking the request. Wake must signal the semaphore,
    // or the Wait below would block the test forever.
    EXPECT_EQ(aSession.SendMessageAndWait(EDisplay_WaitForEvent, display, AddressValue(&sleeper), 0, 0), 0);
    EXPECT_EQ(aSession.SendMessageAndWait(EDisplay_Wake, display, 0, 0, 0), 0);
    sleeper.Wait();  // woken, or the test never ends
    sleeper.Close();
    // Clears the control's target, because target is a local that ends with this test.
    aSession.SendMessageAndWait(EWidget_SetCallbackTarget, control, 0, 0, 0);
  });
  EXPECT_EQ(answers[0], AddressValue(queued));
  EXPECT_EQ(answers[1], 0);
  EXPECT_EQ(answers[2], 0) << "taken out";
  EXPECT_EQ(poster->NextEvent(), nullptr);
}

// A timer started by request posts its event when it is due, queued as no
// request is in progress then.
TEST_F(CoreRequestTest, ADisplayTimerPostsItsEventWhenDue) {
  // Time is virtual, so the timer fires only when Advance moves the clock. The guard's destructor
  // uninstalls the clock on every exit, including an ASSERT return.
  VirtualClock::Install();
  struct TUninstall {
    ~TUninstall() { VirtualClock::Uninstall(); }
  } uninstall;
  TInt display = 0;
  TInt answer = -1;
  Client([&](TTestSession& aSession) {
    display = Resolve(aSession, Shared(EDisplay));
    // A 5 on the start request fits a due time of 5000 microseconds: at 4000 nothing is posted,
    // and after 1000 more the event appears.
    answer = aSession.SendMessageAndWait(EDisplay_StartTimer, display, 5, 7, 0);
  });
  EXPECT_EQ(answer, 0);
  CEventPoster* poster = AddressOf<CDisplay>(display)->getEventPoster();
  VirtualClock::Advance(TTimeIntervalMicroSeconds(4000));
  // RunReady runs what has become ready; the timer posts while no request is in progress, so its
  // event is queued.
  RunReady();
  EXPECT_EQ(poster->NextEvent(), nullptr) << "posted before it was due";
  VirtualClock::Advance(TTimeIntervalMicroSeconds(1000));
  RunReady();
  EventRunnable* event = poster->NextEvent();
  ASSERT_NE(event, nullptr);
  // Takes the event out so that it does not stay in the display's queue after the test.
  poster->RemoveEvent(event);
}

// Every row gets 0 where its object, or a record such as the app name or client rect, would go,
// and each must answer 0.
TEST_F(CoreRequestTest, RowsWithoutTheirObjectAnswer0) {
  CheckWithoutObject({
      {"Bounds", EControl_SetBounds, {0, Shared(EPosition), Shared(ESize)}},
      {"Enabled", EControl_SetEnabled, {0, 1}},
      {"Foreground", EControl_SetForeground, {0, Shared(ERed)}},
      {"Background", EControl_SetBackground, {0, Shared(EBlue)}},
      {"Font", EControl_SetFont, {0, Shared(EFont)}},
      {"Visible", EControl_SetVisible, {0, 1}},
      {"Cursor", EControl_SetCursor},
      {"ForceFocus", EControl_ForceFocus},
      {"MinimumSize", EControl_GetMinimumSize, {0, Shared(EPoint)}},
      {"GetBounds", EControl_GetBounds, {0, Shared(ERect)}},
      {"MoveAbove", EControl_MoveAbove, {0, Shared(ESibling)}},
      {"NewGraphics", EControl_NewGraphics},
      {"BackgroundRGB", EControl_GetBackgroundRGB},
      {"CopyArea", EControl_CopyArea, {0, Shared(ECanvas), Shared(ESourceRect)}},
      {"BorderWidth", EControl_GetBorderWidth},
      {"Redraw", EControl_SetRedraw, {0, 1}},
      {"ForegroundRGB", EControl_GetForegroundRGB},
      {"Key", EControl_ProcessKeyEvent, {0, Shared(EKey), EEventKey}},
      {"RedrawAll", EControl_Redraw},
      {"RedrawArea", EControl_RedrawRegion, {0, Shared(EPosition), Shared(ESize)}},
      {"PointerCapture", EControl_SetPointerCapture, {0, 1}},
      {"Update", EControl_Update, {0, 1}},
      {"MoveBelow", EControl_MoveBelow, {0, Shared(ESibling)}},
      {"DefaultFont", EControl_GetDefaultFont},
      {"InheritsBackground", EControl_InheritsBackground},
      {"Shell", EShell_New},
      {"ChildShell", EShell_NewChild},
      {"MenuBar", EShell_SetMenuBar, {0, Shared(EBar)}},
      {"GetMinimized", EShell_GetMinimized},
      {"SetMinimized", EShell_SetMinimized, {0, 1}},
      {"SetMaximized", EShell_SetMaximized, {0, 1}},
      {"Image", EShell_SetImage, {0, Shared(ECanvas)}},
      {"Text", EShell_SetText, {0, Shared(EText)}},
      {"GetMaximized", EShell_GetMaximized},
      {"Beep", EDisplay_Beep},
      {"SystemColor", EDisplay_GetSystemColor, {0, 5}},
      {"SetCallbacks", EDisplay_SetCallbacks, {0, Shared(ELookup)}},
      {"ReadNextEvent", EDisplay_ReadNextEvent},
      {"Wake", EDisplay_Wake},
      {"GetCallbacks", EDisplay_GetCallbacks},
      {"Timer", EDisplay_StartTimer, {0, 0, 7}},
      {"DoubleClickTime", EDisplay_GetDoubleClickTime},
      {"AppNameWithoutName", EDisplay_SetAppName},
      {"KeyEvent", EDisplay_PostKeyEvent, {0, 1, 1000, 'a'}},
      {"PointerEvent", EDisplay_PostPointerEvent, {0, 1, 8}},
      {"PointerMove", EDisplay_PostPointerMoveEvent, {0, Shared(EMovePoint)}},
      {"DPI", EDevice_GetDPI},
      {"SystemFont", EDevice_GetSystemFont},
      {"Typefaces", EDevice_GetTypefaces, {0, 1}},
      {"DeviceDispose", EDevice_Dispose},
      {"Depth", EDevice_GetDepth},
      {"TypefaceVariants", EDevice_GetTypefaceVariants, {0, Shared(EText), 1}},
      {"Bounds", EDevice_GetBounds},
      {"VerticalPixelsPerInch", EDevice_GetVerticalPixelsPerInch},
      {"CopyScreen", EDevice_CopyArea, {0, Shared(EScreenCanvas), Shared(EScreenRect)}},
      {"Insets", EScrollable_GetInsets, {0, Shared(EInsets)}},
      {"HorizontalBar", EScrollable_GetHorizontalBar},
      {"VerticalBar", EScrollable_GetVerticalBar},
      {"CallbackTarget", EWidget_SetCallbackTarget, {0, Shared(ETarget)}},
      {"Dispose", EWidget_Dispose},
      {"WidgetDisplay", EWidget_GetDisplay},
      {"ClientRectWithoutRecord", EOS_GetClientRect},
  });
}

using CoreUnknownTest = UnknownOpsTest<CoreRequestTest>;

// Runs each kind's table of operation numbers that have no row. The test's name requires each one
// to answer 0 and leave its object unchanged.
TEST_P(CoreUnknownTest, OperationsWithoutARowAnswer0AndChangeNothing) { CheckUnknownOps(GetParam()); }

// Each case gives a name, a kind's base value, the object to send to, and low operation numbers
// under that base. The Dialog case lists no numbers.
const TUnknownCase KUnknownCases[] = {
    {"Container", 0x20000, EControl, {1}},
    {"Component", 0x30000, EControl, {1,   2,    3,    4,    5,    6,    7,    8,    0xA,  0xB,  0xC,  0xD, 0xE,
                                      0xF, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B}},
    {"Frame", 0x40000, EWindow, {1, 2, 3, 4, 5, 6, 7, 8, 0xA}},
    {"Display", 0x50000, EOwnDisplay, {1, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x10}},
    {"Device", 0x60000, EOwnDisplay, {1, 2, 3, 4, 5, 7, 8, 9, 0xA, 0xB}},
    {"Scrollable", 0xA0000, EScrolled, {1, 3, 4}},
    {"Widget", 0xB0000, EControl, {1, 2, 3}},
    {"OS", 0xD0000, EControl, {1, 3}},
    {"Dialog", 0x220000, EControl, {}},
};

// One instance per case, named by UnknownCaseName.
INSTANTIATE_TEST_SUITE_P(Kinds, CoreUnknownTest, ::testing::ValuesIn(KUnknownCases), UnknownCaseName);

}  // namespace
