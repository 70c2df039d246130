// The clipboard: nothing before the first commit, a committed text read
// back unit for unit, readers unchanged by later writers, and a writer
// that does not commit leaving the clipboard alone.
#include <baclipb.h>
#include <txtetext.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string Str(const TDesC16& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.Ptr()), aText.Length());
}

std::u16string ReadClipboard(RFs& aFs) {
  std::u16string read = u"(left)";
  TRAPD(error, {
    CClipboard* clipboard = CClipboard::NewForReadingLC(aFs);
    std::unique_ptr<CPlainText> text(CPlainText::NewL());
    text->PasteFromStoreL(clipboard->Store(), clipboard->StreamDictionary(), 0);
    TBuf16<32> buffer;
    text->Extract(buffer);
    read = Str(buffer);
    CleanupStack::PopAndDestroy(clipboard);
  });
  EXPECT_EQ(error, KErrNone);
  return read;
}

void WriteClipboard(RFs& aFs, const std::u16string& aText, TInt aPos, TInt aLength, TBool aCommit) {
  TRAPD(error, {
    std::unique_ptr<CPlainText> text(CPlainText::NewL());
    text->InsertL(0, TPtrC16(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size())));
    CClipboard* clipboard = CClipboard::NewForWritingLC(aFs);
    text->CopyToStoreL(clipboard->Store(), clipboard->StreamDictionary(), aPos, aLength);
    if (aCommit) clipboard->CommitL();
    CleanupStack::PopAndDestroy(clipboard);
  });
  EXPECT_EQ(error, KErrNone);
}

// One program, one clipboard: the cases run in order in one test.
TEST(Clipboard, OnePerProcess) {
  std::unique_ptr<CTrapCleanup> cleanup(CTrapCleanup::New());
  RFs fs;
  // Only the program's first pass sees a clipboard never written.
  static TBool firstPass = ETrue;
  if (firstPass) {
    EXPECT_EQ(ReadClipboard(fs), u"");
  }
  firstPass = EFalse;
  const std::u16string odd = {u'a', 0x2028, 0xD800, u'b'};  // a line break and a lone surrogate
  WriteClipboard(fs, odd, 0, 4, ETrue);
  EXPECT_EQ(ReadClipboard(fs), odd);
  WriteClipboard(fs, u"other", 0, 5, EFalse);  // not committed
  EXPECT_EQ(ReadClipboard(fs), odd);
  WriteClipboard(fs, u"abcdef", 1, 3, ETrue);
  EXPECT_EQ(ReadClipboard(fs), u"bcd");
  WriteClipboard(fs, u"abc", 2, 10, ETrue);  // held to the text
  EXPECT_EQ(ReadClipboard(fs), u"c");

  // A reader holds what it opened with; it cannot commit.
  TRAPD(error, {
    CClipboard* reader = CClipboard::NewForReadingLC(fs);
    WriteClipboard(fs, u"new", 0, 3, ETrue);
    std::unique_ptr<CPlainText> text(CPlainText::NewL());
    EXPECT_EQ(text->PasteFromStoreL(reader->Store(), reader->StreamDictionary(), 0), 1);
    TRAPD(commit, reader->CommitL());
    EXPECT_EQ(commit, KErrAccessDenied);
    CleanupStack::PopAndDestroy(reader);
  });
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(ReadClipboard(fs), u"new");
}

}  // namespace
