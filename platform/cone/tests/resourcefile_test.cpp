// Resource files, under an emulator root of the test's own.
#include <coemain.h>
#include <emulatorroot.h>

#include <gtest/gtest.h>

#include <string>

namespace {

_LIT(KTexts, "Z:\\Resource\\texts.rsc");
_LIT(KBad, "Z:\\Resource\\bad.rsc");
// Paths on drive Z: that Write maps into the emulator root.
_LIT(KNone, "Z:\\Resource\\none.rsc");

class ResourceFileTest : public ::testing::Test {
protected:
  // TRAP and the cleanup stack need a trap cleanup in the thread, so each test gets one and frees
  // it in TearDown.
  void SetUp() override { iCleanup = CTrapCleanup::New(); }
  void TearDown() override { delete iCleanup; }
  // Puts the bytes under "z/Resource/" of the emulator root, where the Z: paths above find them.
  void Write(const char* aName, const std::string& aBytes) { iRoot.Put(std::string("z/Resource/") + aName, aBytes); }

  TEmulatorRoot iRoot;
  CTrapCleanup* iCleanup = nullptr;
};

TEST_F(ResourceFileTest, ResourcesReadByIdUntilTheirFileGoes) {
  // After the magic and hex signature line, lines starting with '#' and blank lines are skipped;
  // each other line is a place number and its UTF-8 text, and the CRLF ending is not kept in
  // "Close".
  Write("texts.rsc", "KIVRSC 663D2\n# a comment\n\n2 Close\r\n3 Fen\xC3\xAAtres\n4 \n");
  CCoeEnv env;
  TInt offset = 0;
  TRAPD(error, offset = env.AddResourceFileL(KTexts));
  ASSERT_EQ(error, KErrNone);
  // The offset is the signature shifted left 12 bits: 0x663D2 gives 0x663D2000, and the resource
  // id is the offset plus the place.
  EXPECT_EQ(offset, 0x663D2000);
  const struct {
    TInt id;
    TInt error;
    const char16_t* text;
  } rows[] = {{0x663D2002, KErrNone, u"Close"},
              {0x663D2003, KErrNone, u"Fen\u00EAtres"},
              {0x663D2004, KErrNone, u""},
              {0x663D2005, KErrNotFound, u""},
              {0x663D3002, KErrNotFound, u""}};
  for (const auto& row : rows) {
    HBufC* text = nullptr;
    TRAP(error, {
      text = env.AllocReadResourceLC(row.id);
      CleanupStack::Pop(text);
    });
    EXPECT_EQ(error, row.error) << std::hex << row.id;
    // The text stays null when the read leaves, so only successful rows are compared.
    if (!text) continue;
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text->Ptr()), text->Length()), row.text);
    delete text;
  }
  // Once the file is deleted its ids are no longer found.
  env.DeleteResourceFile(offset);
  TRAP(error, CleanupStack::PopAndDestroy(env.AllocReadResourceLC(0x663D2002)));
  EXPECT_EQ(error, KErrNotFound);
}

struct TCorruptCase {
  const char* name;
  const char* bytes;
};

class CorruptResourceTest : public ResourceFileTest, public ::testing::WithParamInterface<TCorruptCase> {};

TEST_P(CorruptResourceTest, IsRefused) {
  Write("bad.rsc", GetParam().bytes);
  CCoeEnv env;
  TRAPD(error, env.AddResourceFileL(KBad));
  EXPECT_EQ(error, KErrCorrupt);
}

// Each row breaks one rule: no bytes, a wrong magic, a six-digit or non-hex signature, place 0,
// place 4096, a non-numeric place, a place without text, a place repeated, or text that is
// truncated or overlong UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptResourceTest,
    ::testing::Values(TCorruptCase{"Empty", ""}, TCorruptCase{"NoMagic", "RSC 1\n"},
                      TCorruptCase{"SignatureTooWide", "KIVRSC 100000\n"},
                      TCorruptCase{"SignatureNotHex", "KIVRSC 12G\n"}, TCorruptCase{"PlaceZero", "KIVRSC 1\n0 x\n"},
                      TCorruptCase{"PlaceTooLarge", "KIVRSC 1\n4096 x\n"},
                      TCorruptCase{"PlaceNotANumber", "KIVRSC 1\n2a x\n"}, TCorruptCase{"NoText", "KIVRSC 1\n2\n"},
                      TCorruptCase{"PlaceTwice", "KIVRSC 1\n2 x\n2 y\n"}, TCorruptCase{"NotUtf8", "KIVRSC 1\n2 \xC3\n"},
                      TCorruptCase{"OverlongUtf8", "KIVRSC 1\n2 \xC0\xAF\n"}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

// A file that does not exist leaves KErrNotFound, not KErrCorrupt.
TEST_F(ResourceFileTest, AMissingResourceFileLeavesNotFound) {
  CCoeEnv env;
  TRAPD(error, env.AddResourceFileL(KNone));
  EXPECT_EQ(error, KErrNotFound);
}

}  // namespace
