// The global-text editor: key sequences against its flags, read-only
// state and limit, the selection replaced by typing, the clipboard, taps
// that place the caret, and a document whose reads the editor shows.
#include <baclipb.h>
#include <e32keys.h>
#include <eikenv_fixture.h>
#include <eikgted.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <pixel_golden.h>
#include <screen_helpers.h>

#include <memory>
#include <string>

namespace {

// Copies exactly Length() 16-bit units starting at Ptr(). Descriptors carry no terminator, so the
// length is the only bound on the copy.
std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), aText.Length());
}

// A global-text editor in a window of its own, 200x40 at the origin, whose document can be read
// back through Content().
class CTestEditor : public CEikGlobalTextEditor {
public:
  void ConstructL(TInt aFlags) {
    CreateWindowL();
    CEikGlobalTextEditor::ConstructL(nullptr, 1, aFlags, 0, 0);
    SetExtent(TPoint(0, 0), TSize(200, 40));
  }
  // Builds the whole document from Text()->Read(pos). Each call may return only the segment that
  // starts at pos, so pos moves on by that segment's length until it reaches TextLength(). Read is
  // virtual, so a document that overrides it, such as CStarText below, is read back as it presents
  // itself.
  std::u16string Content() const {
    std::u16string text;
    for (TInt pos = 0; pos < TextLength();) {
      const TPtrC16 segment = Text()->Read(pos);
      text += Str(segment);
      pos += segment.Length();
    }
    return text;
  }
};

class EdwinTest : public EikonEnvTest {
protected:
  void TearDown() override {
    iEditor.reset();
    EikonEnvTest::TearDown();
  }
  CTestEditor* Editor(TInt aFlags) {
    iEditor = std::make_unique<CTestEditor>();
    iEditor->ConstructL(aFlags);
    return iEditor.get();
  }
  // 'a'..'z' and spaces type themselves; '<' backspace, '{' left, '}'
  // right, '^' Enter, '~' shift+left, 'C' 'X' 'V' Ctrl+C, X, V.
  void Keys(const std::string& aKeys) {
    for (const char c : aKeys) {
      // Each character starts as its own key code, with no scan code and no modifiers. The cases
      // below replace it only for the special characters.
      TKeyEvent key = {TUint(c), 0, 0, 0};
      switch (c) {
        case '<':
          key.iCode = 8;
          break;
        case '{':
          key.iCode = EKeyLeftArrow;
          break;
        case '}':
          key.iCode = EKeyRightArrow;
          break;
        case '^':
          key.iCode = EKeyEnter;
          break;
        case '~':
          // Shift+left extends the selection by one character. In "abcd~~x" the two presses select
          // "cd", and the x replaces it to give "abx" with the caret at 3.
          key = {EKeyLeftArrow, 0, EModifierShift, 0};
          break;
        case 'C':
        case 'X':
        case 'V':
          // Makes the control character of the letter with Ctrl held: 'C' - 'A' + 1 = 3, 'X' gives
          // 24, 'V' gives 22. Because of this, capital C, X and V cannot be typed as letters
          // through Keys.
          key = {TUint(c - 'A' + 1), 0, EModifierCtrl, 0};
          break;
      }
      iEditor->OfferKeyEventL(key, EEventKey);
    }
  }

  std::unique_ptr<CTestEditor> iEditor;
};

// One table row: the flags passed to ConstructL, the read-only state, the text limit, keys in
// Keys' notation, and the document text and caret position expected afterwards. Rows whose limit
// is 0 expect typing to go through unbounded.
struct KeyRow {
  const char* iName;
  TInt iFlags;
  TBool iReadOnly;
  TInt iLimit;
  std::string iKeys;
  std::u16string iText;
  TInt iCursor;
};

// Lets gtest name a failing row by its iName instead of dumping the struct's bytes.
void PrintTo(const KeyRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class EdwinKeys : public EdwinTest, public ::testing::WithParamInterface<KeyRow> {};

// Read-only state and limit are set before any key is sent, so they govern every key in the row.
TEST_P(EdwinKeys, TypeIntoTheDocument) {
  const KeyRow& row = GetParam();
  CTestEditor* editor = Editor(row.iFlags);
  editor->SetReadOnly(row.iReadOnly);
  editor->SetTextLimit(row.iLimit);
  Keys(row.iKeys);
  EXPECT_EQ(editor->Content(), row.iText);
  EXPECT_EQ(editor->CursorPos(), row.iCursor);
}

// Traced rows: CutAndPaste selects "cd", cuts it to leave "ab", then pastes it twice, giving
// "abcdcd" with the caret at 6. PasteStopsAtTheLimit copies "cd", pastes it over the selection to
// get "abcd" back, then a second paste fits only the 'c' under the limit of 5. LimitWithSelection
// shows that typing over a selection is allowed at a full limit: "abc" becomes "abx". EnterBreaks
// stores U+2028, so "a^b" is three characters long.
INSTANTIATE_TEST_SUITE_P(Rows, EdwinKeys,
                         ::testing::Values(KeyRow{"Typed", 0, EFalse, 0, "abc", u"abc", 3},
                                           KeyRow{"Backspace", 0, EFalse, 0, "abc<", u"ab", 2},
                                           KeyRow{"InsertInside", 0, EFalse, 0, "ac{b", u"abc", 2},
                                           KeyRow{"EnterBreaks", 0, EFalse, 0, "a^b", u"a\u2028b", 3},
                                           KeyRow{"EnterIgnored", 0x10000, EFalse, 0, "a^b", u"ab", 2},
                                           KeyRow{"SelectionReplaced", 0, EFalse, 0, "abcd~~x", u"abx", 3},
                                           KeyRow{"ReadOnly", 0, ETrue, 0, "abc<^", u"", 0},
                                           KeyRow{"Limit", 0, EFalse, 3, "abcdef", u"abc", 3},
                                           KeyRow{"LimitWithSelection", 0, EFalse, 3, "abc~x", u"abx", 3},
                                           KeyRow{"CutAndPaste", 0, EFalse, 0, "abcd~~X}VV", u"abcdcd", 6},
                                           KeyRow{"CopyKeeps", 0, EFalse, 0, "ab~~C}}V", u"abab", 4},
                                           KeyRow{"PasteStopsAtTheLimit", 0, EFalse, 5, "abcd~~CV}V", u"abcdc", 5}),
                         [](const ::testing::TestParamInfo<KeyRow>& aInfo) { return std::string(aInfo.param.iName); });

// The editor reads the document only through its virtual calls: a
// document that reads as other characters shows and copies those.
class CStarText : public CGlobalText {
public:
  static CStarText* NewL(const CParaFormatLayer* aPara, const CCharFormatLayer* aChar) {
    CStarText* text = new (ELeave) CStarText(aPara, aChar);
    text->ConstructL(ESegmentedStorage, EDefaultTextGranularity);
    return text;
  }
  // Returns as many stars as the real segment holds, so the editor shows and measures stars while
  // the stored characters stay as typed.
  TPtrC16 Read(TInt aPos) const override { return iStars.Left(CPlainText::Read(aPos).Length()); }
  TPtrC16 Read(TInt aPos, TInt aLength) const override { return iStars.Left(CPlainText::Read(aPos, aLength).Length()); }
  // Puts aLength stars on the clipboard as plain text, whatever the start position, so copying
  // from this document always yields stars.
  void CopyToStoreL(CStreamStore& aStore, CStreamDictionary& aDictionary, TInt, TInt aLength) const override {
    aDictionary.AssignL(KClipboardUidTypePlainText, aStore.WriteL(iStars.Left(aLength)));
  }

private:
  // Fills iStars to its maximum of 256, the most that either Read override can return for one
  // call.
  CStarText(const CParaFormatLayer* aPara, const CCharFormatLayer* aChar) : CGlobalText(aPara, aChar) {
    while (iStars.Length() < iStars.MaxLength()) iStars.Append('*');
  }
  TBuf16<256> iStars;
};

// Typing "abc" stores the real letters but Content() shows "***". Select all, Ctrl+C copies "***"
// through CopyToStoreL, the right arrow moves to the end, and Ctrl+V appends it. That makes 6
// characters, stored as "abc***", as the non-virtual CPlainText::Read confirms.
TEST_F(EdwinTest, ReadsAndCopiesThroughTheDocument) {
  CTestEditor* editor = Editor(0);
  std::unique_ptr<CParaFormatLayer> para(CParaFormatLayer::NewL());
  std::unique_ptr<CCharFormatLayer> chars(CCharFormatLayer::NewL());
  CStarText* text = CStarText::NewL(para.get(), chars.get());
  editor->SetDocumentContentL(*text, CEikEdwin::EUseText);  // the editor owns it now
  EXPECT_EQ(editor->Text(), text);
  Keys("abc");
  EXPECT_EQ(editor->Content(), u"***");
  editor->SelectAllL();
  Keys("C}V");
  EXPECT_EQ(editor->TextLength(), 6);
  EXPECT_EQ(Str(text->CPlainText::Read(0)), u"abc***");
  iEditor.reset();  // deletes the document before its layers go
}

TEST_F(EdwinTest, TapPlacesTheCaretAndDragSelects) {
  CTestEditor* editor = Editor(0);
  Keys("abcdef");
  const CTextLayout* layout = editor->TextLayout();
  // One pixel past the width of "ab" lands just inside 'c', and the test expects the caret to go
  // to position 2.
  TPointerEvent event = {TPointerEvent::EButton1Down, 0, TPoint(layout->TextWidth(0, 2) + 1, 5), TPoint()};
  editor->HandlePointerEventL(event);
  EXPECT_EQ(editor->CursorPos(), 2);
  // The drag ends one pixel past the width of "abcde". The check uses LowerPos and HigherPos so it
  // holds whichever end the selection anchors at.
  event = {TPointerEvent::EDrag, 0, TPoint(layout->TextWidth(0, 5) + 1, 5), TPoint()};
  editor->HandlePointerEventL(event);
  EXPECT_EQ(editor->Selection().LowerPos(), 2);
  EXPECT_EQ(editor->Selection().HigherPos(), 5);
}

// The text in the editor's font: in the test font (lines 10 high, the
// baseline 8 below their top) 'a' and 'b' are 5 wide with a 4 x 7 ink box
// on the baseline, a space 4 wide without ink; the selected 'b' white on its
// black cell.
TEST_F(EdwinTest, DrawsTheTextInItsFont) {
  // The test font is switched on before the editor is made and drawn. It is switched off again
  // right after the screen copy and before the ASSERT, so a failed copy still leaves it off for
  // later tests.
  FontStore::UseTestFont(ETrue);
  CTestEditor* editor = Editor(0);
  Keys("a b");
  // Selects the single character between positions 2 and 3, the 'b', so it is drawn inverted.
  editor->SetSelectionL(3, 2);
  editor->ActivateL();
  editor->DrawNow();
  CFbsBitmap screen;
  const TInt error = CopyScreen(screen);
  FontStore::UseTestFont(EFalse);
  ASSERT_EQ(error, KErrNone);
  // In the pattern, 'a' is columns 0-4 with ink in columns 0-3, rows 1-7, ending just above the
  // baseline at row 8. The space is columns 5-8. The selected 'b' fills columns 9-13, rows 0-9, in
  // black, with its white ink at columns 9-12, rows 1-7. Row 10 lies below the 10-high line.
  EXPECT_TRUE(golden::Matches(screen, {{'.', KRgbWhite}, {'o', KRgbBlack}}, R"(.........ooooo.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           oooo.........o.
                                                                           .........ooooo.
                                                                           .........ooooo.
                                                                           ...............)",
                              "edwin_text", editor->PositionRelativeToScreen()));
}

}  // namespace
