// The text peers: Java and native positions under separators of 1, 2 and
// 3 characters and segments of 1, 3 and 256 characters, the echo model and
// its invariant under failing allocations, keys for Java and the editor,
// lines, caret line and top line, and the focus selection.
#include <baclipb.h>
#include <e32keys.h>
#include <euser/heapfail.h>
#include <fixedfont.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fontpeer.h"
#include "peerfixture.h"
#include "scrollbarpeer.h"
#include "texthelpers.h"
#include "textpeers.h"
#include "textpositions.h"

namespace {

// The single native character each Java line break is stored as; Java text shows the separator in
// its place.
const char16_t KBreak = 0x2028;

// Java answers "line.separator" with iSeparator (null: no answer at all).
class TextTest : public ContainedPeerTest {
protected:
  void SetUp() override {
    ContainedPeerTest::SetUp();
    // Only "line.separator" gets an answer. With iSeparatorIsNull set the callback gets null and
    // 1; otherwise a non-null iSeparator is passed as a view with 0, and a null one gets no answer
    // at all.
    Fakes().property = [this](const TDesC16& aName, TStringCallback aCallback, void* aUserData) {
      if (Str(aName) != u"line.separator") return;
      if (iSeparatorIsNull) {
        aCallback(nullptr, 1, aUserData);
      } else if (iSeparator) {
        // The local copy owns the characters the view points at for the duration of the callback.
        const std::u16string value = iSeparator;
        const TPtrC16 view = Des(value);
        aCallback(&view, 0, aUserData);
      }
    };
  }
  void TearDown() override {
    // Puts the segment length back to 0 for the next test.
    CPlainText::SetSegmentLengthForTest(0);
    ContainedPeerTest::TearDown();
  }
  // Each peer is laid out at (10, 10), shown and bound by name. Calls posted during activation are
  // dropped, so tests start with none pending.
  template <typename TPeer> TPeer* Add(TPeer* aPeer, const char* aName, TInt aWidth = 200, TInt aHeight = 60) {
    aPeer->ConstructL();
    aPeer->setBounds(10, 10, aWidth, aHeight);
    aPeer->setVisible(1);
    Bind(aPeer, aName);
    iPeers.push_back(aPeer);
    RunReady();
    TakeCalls();
    return aPeer;
  }
  CTextFieldPeer* Field(long aStyle = 0) { return Add(new CTextFieldPeer(iContainer, aStyle), "field"); }
  CTextAreaPeer* Area(long aStyle = 0, TInt aWidth = 200) {
    return Add(new CTextAreaPeer(iContainer, aStyle), "area", aWidth, 100);
  }
  static void Set(CAbstractTextComponentPeer* aPeer, const std::u16string& aText) {
    TPtrC16 text = Des(aText);
    aPeer->setText(&text);
  }
  static std::u16string Native(CAbstractTextComponentPeer* aPeer) {
    std::u16string text;
    // RealRead may return fewer characters than asked when text is split into segments, so the
    // loop keeps reading until the native length is covered.
    for (TInt pos = 0; pos < aPeer->getNativeTextLength();) {
      const TPtrC16 segment = aPeer->getTextModel()->RealRead(pos, KMaxTInt);
      text += Str(segment);
      pos += segment.Length();
    }
    return text;
  }
  static void Key(CCoeControl* aControl, TUint aCode, TInt aScanCode = 0, TUint aModifiers = 0,
                  TEventCode aType = EEventKey) {
    const TKeyEvent key = {aCode, aScanCode, aModifiers, 0};
    aControl->OfferKeyEventL(key, aType);
  }
  static void Type(CCoeControl* aControl, const std::u16string& aText) {
    // One EEventKey per UTF-16 unit, with scan code 0 and no modifiers.
    for (const char16_t c : aText) Key(aControl, c);
  }
  // The text-modify events since the last time.
  int Modifies() {
    const std::string calls = TakeCalls();
    int count = 0;
    // Counts every occurrence, so several modifies in one batch are all seen.
    for (size_t at = calls.find("TextModifyCallback"); at != std::string::npos;
         at = calls.find("TextModifyCallback", at + 1)) {
      ++count;
    }
    return count;
  }

  const char16_t* iSeparator = u"\n";
  bool iSeparatorIsNull = false;
};

// ---- positions

struct PositionRow {
  const char* iName;
  const char16_t* iSeparator;
  TInt iSegment;
};

void PrintTo(const PositionRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class TextPositionsTest : public TextTest, public ::testing::WithParamInterface<PositionRow> {
protected:
  void SetUp() override {
    TextTest::SetUp();
    // Each row sets its separator and segment length before any peer is made, so every read of the
    // separator sees that row's value.
    iSeparator = GetParam().iSeparator;
    CPlainText::SetSegmentLengthForTest(GetParam().iSegment);
  }
  std::u16string Java(const std::u16string& aNative) const {
    std::u16string java;
    // Builds the Java text the peer must report by putting the separator in place of each break.
    for (const char16_t c : aNative) java += c == KBreak ? std::u16string(iSeparator) : std::u16string(1, c);
    return java;
  }
};

TEST_P(TextPositionsTest, SetTextStoresBreaksAndReadsTheSeparator) {
  CTextFieldPeer* field = Field();
  // "\r\n", "\r" and "\n" each become one break, so the 10 characters store as 7. With a separator
  // of length s, Java counts 7 + 3 × (s − 1): 10 for "\r\n", 13 for "<->".
  Set(field, u"a\r\nb\rc\nd");
  EXPECT_EQ(Native(field), std::u16string(u"a") + KBreak + u"b" + KBreak + u"c" + KBreak + u"d");
  EXPECT_EQ(field->getNativeTextLength(), 7);
  const TInt separator = TInt(std::u16string(iSeparator).size());
  EXPECT_EQ(field->getTextLength(), 7 + 3 * (separator - 1));
  EXPECT_EQ(JavaText(field), Java(Native(field)));
  // Setting text posts no text-modify event.
  EXPECT_EQ(Modifies(), 0);
  // A buffer of 4 for the text: what fits, never more.
  std::u16string small(4, u'?');
  // The buffer has room for 4, so a request for 7 writes only the first 4 Java characters, for
  // "\r\n" that is "a\r\nb".
  TPtr16 view(reinterpret_cast<TText16*>(small.data()), 0, 4);
  field->getText(&view, 0, 7);
  EXPECT_EQ(Str(view), Java(Native(field)).substr(0, 4));
}

// Rows in Java positions over "ab" BREAK BREAK "cd" BREAK.
TEST_P(TextPositionsTest, ReplaceConvertsJavaPositions) {
  // In Java positions the breaks start at 2, 2 + s and 4 + 2s, and "cd" at 2 + 2s. A reversed
  // range is read in order, and ranges are held to 0 and to the text's end.
  const TInt s = TInt(std::u16string(iSeparator).size());
  const std::u16string start = std::u16string(u"ab") + KBreak + KBreak + u"cd" + KBreak;
  const struct {
    TInt iStart, iEnd;
    const char16_t* iText;
    std::u16string iNative;
  } rows[] = {
      {0, 0, u"x", u"x" + start},
      {1, 0, u"", u"b" + start.substr(2)},  // reversed
      {0, 1, u"", u"b" + start.substr(2)},
      {2 + s, 2 + 2 * s, u"", std::u16string(u"ab") + KBreak + u"cd" + KBreak},  // the second break
      {2 + 2 * s, 2 + 2 * s + 2, u"y\r\nz", std::u16string(u"ab") + KBreak + KBreak + u"y" + KBreak + u"z" + KBreak},
      {2 + 2 * s + 2 + s, 1000, u"end", start + u"end"},  // held to the end
      {-5, 1, u"", u"b" + start.substr(2)},
  };
  CTextAreaPeer* area = Area();
  for (const auto& row : rows) {
    Set(area, u"ab\n\ncd\n");
    ASSERT_EQ(Native(area), start);
    const std::u16string text = row.iText;
    const TPtrC16 view = Des(text);
    area->ReplaceText(&view, row.iStart, row.iEnd);
    EXPECT_EQ(Native(area), row.iNative) << row.iStart << "-" << row.iEnd;
    EXPECT_EQ(area->getTextLength(), TInt(Java(row.iNative).size()));
  }
  // Replacing text posts no text-modify event either.
  EXPECT_EQ(Modifies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Separators, TextPositionsTest,
                         ::testing::Values(PositionRow{"LfSegments256", u"\n", 0}, PositionRow{"LfSegments1", u"\n", 1},
                                           PositionRow{"CrLfSegments1", u"\r\n", 1},
                                           PositionRow{"CrLfSegments3", u"\r\n", 3},
                                           PositionRow{"CrLfSegments256", u"\r\n", 0},
                                           PositionRow{"ThreeLongSegments1", u"<->", 1},
                                           PositionRow{"ThreeLongSegments256", u"<->", 0}),
                         [](const ::testing::TestParamInfo<PositionRow>& aInfo) { return aInfo.param.iName; });

// Adjacent breaks under a two-character separator: a Java position inside
// a separator stands before its break.
TEST_F(TextTest, NativeLengthOverAdjacentBreaks) {
  const struct {
    std::u16string iNative;
    TInt iStart, iJava, iExpected;
  } rows[] = {
      {{KBreak, KBreak, KBreak}, 0, 2, 1},      {{KBreak, KBreak, KBreak}, 0, 3, 1},
      {{KBreak, KBreak, KBreak}, 0, 4, 2},      {{KBreak, KBreak, KBreak}, 1, 1, 0},
      {{u'a', KBreak, KBreak, u'b'}, 0, 3, 2},  {{u'a', KBreak, KBreak, u'b'}, 0, 6, 4},
      {{u'a', KBreak, KBreak, u'b'}, 0, 99, 4}, {{u'a'}, 0, -1, 0},
  };
  // Segment lengths 1 and 3 make reads cross segment ends; 0 is the default.
  for (const TInt segment : {1, 3, 0}) {
    CPlainText::SetSegmentLengthForTest(segment);
    for (const auto& row : rows) {
      std::unique_ptr<CPlainText> text(CPlainText::NewL());
      text->InsertL(0, Des(row.iNative));
      EXPECT_EQ(TextPositions::NativeLength(*text, row.iStart, row.iJava, 2), row.iExpected)
          << row.iStart << " " << row.iJava << " segment " << segment;
    }
  }
}

TEST_F(TextTest, SeparatorsJavaCannotGiveAreALineFeed) {
  const struct {
    const char16_t* iSeparator;
    bool iNull;
  } rows[] = {{nullptr, false}, {nullptr, true}, {u"", false}, {u"123456789012345678901234567890123", false}};
  for (const auto& row : rows) {
    iSeparator = row.iSeparator;
    iSeparatorIsNull = row.iNull;
    CTextFieldPeer* field = Field();
    EXPECT_EQ(Str(field->getJavaSeparator()), u"\n");
  }
  iSeparator = u"12345678901234567890123456789012";  // 32 is kept
  iSeparatorIsNull = false;
  EXPECT_EQ(Str(Field()->getJavaSeparator()), iSeparator);
}

// The text grew between the length request and the read: the read stops
// at the buffer's room.
TEST_F(TextTest, ReadIntoAShortBufferStopsAtItsRoom) {
  iSeparator = u"\r\n";
  CTextAreaPeer* area = Area();
  Set(area, u"abc\nde");
  std::u16string buffer(4, u'?');
  TPtr16 view(reinterpret_cast<TText16*>(buffer.data()), 0, 4);
  // "abc\nde" reads in Java as "abc\r\nde". With room for 4, the read stops at "abc\r", inside the
  // separator.
  area->getText(&view, 0, 6);
  EXPECT_EQ(Str(view), u"abc\r");
  TPtr16 empty(reinterpret_cast<TText16*>(buffer.data()), 0, 0);
  area->getText(&empty, -3, 100);
  EXPECT_EQ(empty.Length(), 0);
  TPtr16 whole(reinterpret_cast<TText16*>(buffer.data()), 0, 4);
  area->getText(&whole, 4, -2);  // a negative length reads nothing
  EXPECT_EQ(whole.Length(), 0);
}

TEST_F(TextTest, SelectionsInJavaAndNativePositions) {
  iSeparator = u"\r\n";
  CTextAreaPeer* area = Area();
  // Native a0 B1 b2 B3 c4 end 5 maps to Java a0 \r1 \n2 b3 \r4 \n5 c6 end 7, so native (2, 5) is
  // Java (3, 7).
  Set(area, u"a\nb\nc");  // a BREAK b BREAK c
  area->setSelection(2, 5);
  TPoint java, native;
  area->getSelection(&java);
  area->getNativeSelection(&native);
  EXPECT_EQ(native, TPoint(2, 5));
  EXPECT_EQ(java, TPoint(3, 7));
  // Both ends are held to 0..5 and put in order.
  area->setSelection(9, -4);  // held to the text
  area->getNativeSelection(&native);
  EXPECT_EQ(native, TPoint(0, 5));
  area->selectAll();
  area->getSelection(&java);
  EXPECT_EQ(java, TPoint(0, 7));
  // One argument places the caret, so both ends are 1.
  area->setSelection(1);
  area->getNativeSelection(&native);
  EXPECT_EQ(native, TPoint(1, 1));
}

// ---- echo

TEST_F(TextTest, EchoShowsAndCopiesTheEchoCharacter) {
  CTextFieldPeer* field = Field();
  field->SetEchoCharL('*');
  Type(field, u"abc");
  // The editor shows three asterisks while Java gets the real text, and each typed character posts
  // one modify.
  EXPECT_EQ(Shown(field), u"***");
  EXPECT_EQ(JavaText(field), u"abc");
  EXPECT_EQ(Modifies(), 3);
  field->selectAll();
  // Ctrl+C copies what is shown, so the clipboard gets the echo characters, not the real text.
  Key(field, 'c', 0, EModifierCtrl);
  std::unique_ptr<CPlainText> clip(CPlainText::NewL());
  CClipboard* clipboard = CClipboard::NewForReadingL(iEnv->FsSession());
  clip->PasteFromStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0);
  delete clipboard;
  EXPECT_EQ(Str(clip->Read(0)), u"***");
  field->SetEchoCharL('*');      // the same: nothing changes
  // A character above 0xFFFF is ignored and the old echo stays; 0 turns echo off.
  field->SetEchoCharL(0x10000);  // above 0xFFFF: ignored
  EXPECT_EQ(Shown(field), u"***");
  field->SetEchoCharL(0);
  EXPECT_EQ(Shown(field), u"abc");
}

// Every edit with each of its allocations failing in turn: the echo
// document keeps the real text's length, and a failed edit changes
// neither. The field has no Java target, so that only the edits allocate.
TEST_F(TextTest, EchoLengthFollowsTheTextWhateverFails) {
  CTextFieldPeer* field = Field();
  // Without a Java target no callback allocates, so the failures fall only on the edits.
  field->setData(nullptr);
  EchoableText* model = field->getTextModel();
  Set(field, u"hello");
  model->SetEchoCharacterL('*');
  {
    CClipboard* clipboard = CClipboard::NewForWritingLC(iEnv->FsSession());
    model->CPlainText::CopyToStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0, 5);
    clipboard->CommitL();
    CleanupStack::PopAndDestroy(clipboard);
  }
  const std::u16string big(300, u'x');
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"insert character", [&] { model->InsertL(2, TChar('z')); }},
      {"insert string", [&] { model->InsertL(1, Des(big)); }},
      {"delete", [&] { model->DeleteL(1, 2); }},
      {"paste",
       [&] {
         CClipboard* clipboard = CClipboard::NewForReadingLC(iEnv->FsSession());
         model->PasteFromStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0);
         CleanupStack::PopAndDestroy(clipboard);
       }},
      {"echo again", [&] { model->SetEchoCharacterL('#'); }},
      {"reset", [&] { model->Reset(); }},
  };
  for (const auto& edit : edits) {
    // Each edit is tried with its 1st, 2nd and further allocations failing until one attempt
    // succeeds. The edits build on each other in list order.
    for (TInt failing = 1; failing < 20; ++failing) {
      const std::u16string before = Native(field);
      const TUint echo = model->EchoCharacter();
      __UHEAP_FAILNEXT(failing);
      TRAPD(error, edit.second());
      __UHEAP_RESET;
      const std::u16string shown = Shown(field);
      // After every attempt, failed or not, the shown text must be one echo character per native
      // character.
      ASSERT_EQ(shown, std::u16string(Native(field).size(), char16_t(model->EchoCharacter())))
          << edit.first << " failing " << failing;
      if (error != KErrNone) {
        EXPECT_EQ(Native(field), before) << edit.first;
        EXPECT_EQ(model->EchoCharacter(), echo) << edit.first;
        continue;
      }
      break;
    }
  }
  // The last edit, Reset, leaves the text empty.
  EXPECT_EQ(Native(field), u"");
}

// A replacement whose insertion runs out of memory inserts none of its
// text (the range it replaces is gone all the same); so does a text set.
TEST_F(TextTest, FailedInsertionInsertsNothing) {
  CTextFieldPeer* field = Field();
  // Reads the separator now, so its lookup's allocations don't fall inside the failure loop.
  field->getTextLength();  // the separator, read once
  const std::u16string big(300, u'x');
  const TPtrC16 text = Des(big);
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"replace", [&] { field->ReplaceText(&text, 1, 2); }},
      {"set", [&] { field->setText(const_cast<TPtrC16*>(&text)); }},
  };
  // A failed replace of (1, 2) in "hello" has still removed the "e", giving "hllo"; a failed set
  // leaves the text empty.
  const std::u16string failed[] = {u"hllo", u""};
  for (size_t i = 0; i < edits.size(); ++i) {
    TInt failing = 1;
    for (;; ++failing) {
      Set(field, u"hello");
      __UHEAP_FAILNEXT(failing);
      TRAPD(error, edits[i].second());
      __UHEAP_RESET;
      if (error == KErrNone) break;
      EXPECT_EQ(Native(field), failed[i]) << edits[i].first << " failing " << failing;
    }
    // At least the first allocation must have failed once, otherwise the edit allocated nothing
    // and the failure path went untested.
    EXPECT_GT(failing, 1) << edits[i].first;
    EXPECT_EQ(Native(field), i == 0 ? u"h" + big + u"llo" : big) << edits[i].first;
  }
}

TEST_F(TextTest, HeldChangesPostOneEventOrNone) {
  CTextFieldPeer* field = Field();
  EchoableText* model = field->getTextModel();
  // While held, typing posts nothing. Releasing posts a single event for the three characters, and
  // clearing before release drops them.
  model->HoldEvents();
  Type(field, u"abc");
  EXPECT_EQ(Modifies(), 0);
  model->ReleaseEvents();
  EXPECT_EQ(Modifies(), 1);
  model->HoldEvents();
  Type(field, u"def");
  model->ClearEvents();
  model->ReleaseEvents();
  EXPECT_EQ(Modifies(), 0);
  // setText and ReplaceText post no modify even when not held.
  Set(field, u"set");
  const TPtrC16 text(u"x", 1);
  field->ReplaceText(&text, 0, 1);
  EXPECT_EQ(Modifies(), 0);
  EXPECT_EQ(JavaText(field), u"xet");
}

// ---- keys

struct TabRow {
  const char* iName;
  TUint iCode;
  TInt iScanCode;
  TUint iModifiers;
  TEventCode iType;
  bool iFieldTypes;  // the field's editor sees it
  bool iAreaTypes;   // the area's editor sees it
};

void PrintTo(const TabRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class TabTest : public TextTest, public ::testing::WithParamInterface<TabRow> {};

// The editor sees the key when ShouldIgnoreKeyEvent says no; Java always.
TEST_P(TabTest, TabsForJavaAndTheEditor) {
  const TabRow& row = GetParam();
  CTextFieldPeer* field = Field();
  CTextAreaPeer* area = Area();
  const TKeyEvent key = {row.iCode, row.iScanCode, row.iModifiers, 0};
  // The editor sees the key exactly when ShouldIgnoreKeyEvent is false; the rows expect the field
  // never to see a tab, and the area not to see Ctrl with a tab character event.
  EXPECT_EQ(field->ShouldIgnoreKeyEvent(key, row.iType), !row.iFieldTypes);
  EXPECT_EQ(area->ShouldIgnoreKeyEvent(key, row.iType), !row.iAreaTypes);
  Key(area, row.iCode, row.iScanCode, row.iModifiers, row.iType);
  Key(field, row.iCode, row.iScanCode, row.iModifiers, row.iType);
  // Java's key machine reports the character event.
  if (row.iType == EEventKey) {
    // Java gets every character event, whatever the editor does with it.
    EXPECT_NE(TakeCalls().find("ControlKeyCallback(field"), std::string::npos);
  }
  EXPECT_EQ(Native(field), u"");  // a field never types a tab
  // A tab character is typed only for code 9 without Ctrl; the "ScanCode" rows reach the area's
  // editor with code 0 and type nothing.
  const bool typed = row.iAreaTypes && row.iType == EEventKey && row.iCode == 9 && !(row.iModifiers & EModifierCtrl);
  EXPECT_EQ(Native(area), typed ? u"\t" : u"");
}

// The rows treat character 9 and scan code 2 as tab; "NotATab" is a plain Ctrl+A that both editors
// see.
INSTANTIATE_TEST_SUITE_P(Rows, TabTest,
                         ::testing::Values(TabRow{"Character", 9, 0, 0, EEventKey, false, true},
                                           TabRow{"ScanCode", 0, 2, 0, EEventKey, false, true},
                                           TabRow{"Both", 9, 2, 0, EEventKey, false, true},
                                           TabRow{"CtrlCharacter", 9, 0, EModifierCtrl, EEventKey, false, false},
                                           TabRow{"CtrlScanCode", 0, 2, EModifierCtrl, EEventKey, false, false},
                                           TabRow{"CtrlDown", 0, 2, EModifierCtrl, EEventKeyDown, false, true},
                                           TabRow{"Down", 0, 2, 0, EEventKeyDown, false, true},
                                           TabRow{"Up", 0, 2, 0, EEventKeyUp, false, true},
                                           TabRow{"NotATab", 'a', 30, EModifierCtrl, EEventKey, true, true}),
                         [](const ::testing::TestParamInfo<TabRow>& aInfo) { return aInfo.param.iName; });

TEST_F(TextTest, EnterBreaksAreaLinesOnly) {
  CTextFieldPeer* field = Field();
  CTextAreaPeer* area = Area();
  for (CAbstractTextComponentPeer* peer :
       {static_cast<CAbstractTextComponentPeer*>(field), static_cast<CAbstractTextComponentPeer*>(area)}) {
    Type(peer, u"ab");
    Key(peer, EKeyEnter);
    Type(peer, u"c");
  }
  // Enter gives a field nothing and an area one break; the two flag words differ only in 0x10000.
  EXPECT_EQ(Native(field), u"abc");
  EXPECT_EQ(Native(area), std::u16string(u"ab") + KBreak + u"c");
  EXPECT_EQ(field->GetEdwinFlags(), 0x11428);
  EXPECT_EQ(area->GetEdwinFlags(), 0x1428);
}

// ---- lines

TEST_F(TextTest, WrappedParagraphCountsOneLineButThreeForTheCaret) {
  CTextAreaPeer* area = Area(0x100, 100);
  // Words of a width that puts two on each line of the area's text width.
  const CFont* font = area->Font();
  ASSERT_NE(font, nullptr);
  std::u16string word = u"w";
  const TInt textWidth = area->TextLayout()->WrapWidth();
  while (font->TextWidthInPixels(Des(word + u" " + word + u" ")) <= textWidth) word += u"w";
  word.pop_back();
  Set(area, word + u" " + word + u" " + word + u" " + word + u" " + word);
  EXPECT_EQ(area->TextLayout()->NumFormattedLines(), 3);
  EXPECT_EQ(area->getLineCount(), 1);
  area->setSelection(area->getNativeTextLength());
  // The caret line counts formatted lines, not paragraphs: at the end of the text it is 2.
  EXPECT_EQ(area->getCaretLineNumber(), 2);
  area->setSelection(0);
  EXPECT_EQ(area->getCaretLineNumber(), 0);
  area->setSelection(area->TextLayout()->FirstCharOnLine(2));
  EXPECT_EQ(area->getCaretLineNumber(), 1);
  // A top line past the last gives the last, 2; −1 leaves it there; 0 sets it.
  area->setTopLine(7);  // past the last: the last
  EXPECT_EQ(area->getTopLine(), 2);
  area->setTopLine(-1);
  EXPECT_EQ(area->getTopLine(), 2);
  area->setTopLine(0);
  EXPECT_EQ(area->getTopLine(), 0);

  CTextAreaPeer* plain = Area(0, 100);  // no wrapping: one formatted line
  Set(plain, word + u" " + word + u" " + word);
  EXPECT_EQ(plain->TextLayout()->NumFormattedLines(), 1);
  Set(plain, u"a\nb\n");
  // A trailing break opens an empty third line.
  EXPECT_EQ(plain->getLineCount(), 3);
}

TEST_F(TextTest, FocusReappliesTheSelectionHeldToTheText) {
  CTextFieldPeer* field = Field();
  Set(field, u"abcdefg");
  field->setSelection(2, 5);
  field->SetFocus(ETrue);
  EXPECT_EQ(field->Selection().LowerPos(), 2);
  EXPECT_EQ(field->Selection().HigherPos(), 5);
  EXPECT_EQ(field->Border().Type(), 0x80001);
  field->SetFocus(EFalse);
  EXPECT_EQ(field->Border().Type(), 0x400001);
  Set(field, u"abc");  // shorter than the stored selection
  field->SetFocus(ETrue);
  // The stored 2..5 is held to the shorter "abc", so focus selects 2..3.
  EXPECT_EQ(field->Selection().LowerPos(), 2);
  EXPECT_EQ(field->Selection().HigherPos(), 3);
}

TEST_F(TextTest, StateLimitsAndSizes) {
  CTextFieldPeer* field = new CTextFieldPeer(iContainer, 0);
  field->ConstructL();
  iPeers.push_back(field);
  // Made without Add, so read-only can be asked for before activation; it takes effect when the
  // field is shown.
  field->setEditable(0);  // before activation: kept for it
  EXPECT_FALSE(field->IsReadOnly());
  field->setVisible(1);
  EXPECT_TRUE(field->IsReadOnly());
  Type(field, u"x");
  EXPECT_EQ(Native(field), u"");
  field->setEnabled(1);
  EXPECT_FALSE(field->IsReadOnly());
  // None of 0, 0x8000 or −1 sets a limit; each leaves TextLimit at 0.
  for (const int limit : {0, 0x8000, -1}) field->setTextLimit(limit);
  EXPECT_EQ(field->TextLimit(), 0);
  field->setTextLimit(2);
  Type(field, u"abc");
  EXPECT_EQ(Native(field), u"ab");
  EXPECT_EQ(field->InputCapabilities().Capabilities() & 0x400, 0x400u);

  TPoint size;
  field->GetMinimumSize(10, &size);
  EXPECT_EQ(size.iY, field->getLineHeight());
  EXPECT_GE(field->getLineHeight(), 20);
  CTextAreaPeer* area = Area(0x30000);
  // Style 0x30000 gives both bars. Zero rows leave only the horizontal bar's breadth as height,
  // and 2 rows add 2 line heights.
  area->GetMinimumSize(-3, -3, &size);  // negative rows and columns are 0
  EXPECT_EQ(size.iY, CScrollbarPeer::defaultBreadth());
  TPoint bars;
  area->GetMinimumSize(2, 0, &bars);
  EXPECT_EQ(bars.iY, 2 * area->getLineHeight() + CScrollbarPeer::defaultBreadth());
  EXPECT_NE(area->getVerticalBar(), nullptr);
  EXPECT_NE(area->getHorizontalBar(), nullptr);
  EXPECT_NE(area->getVerticalBar(), area->getHorizontalBar());
  // An area of style 0 has no horizontal bar.
  EXPECT_EQ(Area()->getHorizontalBar(), nullptr);
}

// Line heights of fonts of given metrics: 5/4 of the font's, at least 20.
TEST_F(TextTest, LineHeightOfTheFont) {
  class TMetricsFont : public TFixedFont {
  public:
    TMetricsFont(TInt aAscent, TInt aDescent) : iAscent(aAscent), iDescent(aDescent) {}
    TInt AscentInPixels() const override { return iAscent; }
    TInt DescentInPixels() const override { return iDescent; }
    TInt HeightInPixels() const override { return iAscent + iDescent; }
    TInt iAscent, iDescent;
  };
  CTextFieldPeer* field = Field();
  // The leading is the font's baseline offset, 0 here.
  const struct { TInt iAscent, iDescent, iHeight; } rows[] = {{10, 3, 20}, {14, 6, 25}, {20, 4, 30}};
  for (const auto& row : rows) {
    TMetricsFont font(row.iAscent, row.iDescent);
    CFontPeer peer(nullptr, &font);
    field->setFont(&peer);
    EXPECT_EQ(field->getLineHeight(), row.iHeight) << row.iAscent;
    // The font is unset before the stack font and its peer go out of scope.
    field->setFont(nullptr);
  }
}

TEST_F(TextTest, ParentlessPeerHasAWindow) {
  // With no parent, the field draws in a window of its own.
  CTextFieldPeer* field = new CTextFieldPeer(nullptr, 0);
  field->ConstructL();
  iPeers.push_back(field);
  EXPECT_NE(field->DrawableWindow(), nullptr);
  EXPECT_TRUE(field->OwnsWindow());
}

// The area's bars are views that it owns: they leave the registry with
// it.
TEST_F(TextTest, AreaBarsLeaveTheRegistryWithTheArea) {
  CTextAreaPeer* area = Area(0x20000);
  CScrollbarPeer* bar = area->getVerticalBar();
  ASSERT_NE(bar, nullptr);
  Bind(bar, "bar");
  EXPECT_TRUE(iDisplay->getEventPoster()->widgetIsValid(bar));
  // pop_back drops the area, the last peer added, from iPeers, since this test disposes it itself.
  iPeers.pop_back();
  Dispose(area);
  // Disposing the area also removes its bar from the event poster's registry.
  EXPECT_FALSE(iDisplay->getEventPoster()->widgetIsValid(bar));
}

}  // namespace
