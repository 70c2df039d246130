// The file server: names on the emulated drives, files and their share
// modes, entries and folders, name parsing and the language variant of a
// resource file.
#include <bautils.h>
#include <f32file.h>

#include <emulatorroot.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Widens each byte to one UTF-16 unit, so only ASCII text converts faithfully.
std::u16string U16(const std::string& aText) { return std::u16string(aText.begin(), aText.end()); }

// Points into aText, which must outlive the descriptor.
TPtrC16 Des(const std::u16string& aText) { return TPtrC16(aText.data(), TInt(aText.size())); }

TPtrC8 Des8(const std::string& aText) {
  return TPtrC8(reinterpret_cast<const TUint8*>(aText.data()), TInt(aText.size()));
}

// A fresh emulator root with its three drives for each case.
class FsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(iFs.Connect(), KErrNone); }
  void TearDown() override { iFs.Close(); }
  // Put and Get take paths relative to the emulator root, such as "c/log.txt".
  void Put(const std::string& aRelative, const std::string& aText) { iEmulator.Put(aRelative, aText); }
  std::string Get(const std::string& aRelative) { return iEmulator.Get(aRelative); }
  // The host path relative to the root, or the error.
  std::string Resolve(const std::string& aName) {
    TBuf8<1024> path;
    const TInt error = iFs.HostPath(Des(U16(aName)), path);
    if (error != KErrNone) {
      return "error " + std::to_string(error);
    }
    const std::string host(reinterpret_cast<const char*>(path.Ptr()), path.Length());
    // Drops the root and its "/" so results read like "c/vmargs.txt".
    return host.substr(iRoot.size() + 1);
  }

  TEmulatorRoot iEmulator;
  // Declared after iEmulator, so the reference is bound once the root exists.
  const std::string& iRoot = iEmulator.Root();
  RFs iFs;
};

struct TNameCase {
  const char* iName;
  const char* iExpected;
};

// Existing: c/Private/10012003/VMArgs.txt and z/resource/apps.
const TNameCase KNameCases[] = {
    {"C:\\Private\\10012003\\vmargs.txt", "c/Private/10012003/VMArgs.txt"},
    {"c:\\PRIVATE\\10012003\\VMARGS.TXT", "c/Private/10012003/VMArgs.txt"},
    {"Z:\\Resource\\Apps\\kivpeer10.rsc", "z/resource/apps/kivpeer10.rsc"},
    {"D:\\New\\File.TXT", "d/new/file.txt"},
    {"vmargs.txt", "c/vmargs.txt"},
    {"\\Logs\\kiv\\", "c/logs/kiv"},
    {"C:\\a\\.\\b\\..\\c.txt", "c/a/c.txt"},
    {"C:\\..\\z\\x", "error -28"},
    {"C:\\a\\..\\..\\x", "error -28"},
    {"C:\\a\\\\b", "error -28"},
    {"C:\\a/..\\..\\x", "error -28"},
    {"C:\\a*b", "error -28"},
    {"C:x", "error -28"},
    {"E:\\x", "error -18"},
    {"1:\\x", "error -28"},
};

class NameTest : public FsTest, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(NameTest, MapsToTheDrivesFolder) {
  // Existing parts keep their spelling on disk whatever case is asked for; missing parts, such as
  // d/new, come out in lower case.
  Put("c/Private/10012003/VMArgs.txt", "x");
  std::filesystem::create_directories(iRoot + "/z/resource/apps");
  // The expected errors follow ResolveName: "C:\a/..\..\x" fails on its "/" before ".." is seen,
  // and "1:" is not a letter drive.
  EXPECT_EQ(Resolve(GetParam().iName), GetParam().iExpected);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(KNameCases));

TEST_F(FsTest, ASymbolicLinkOnTheWayIsRefused) {
  // A folder link on C: that points out of the emulator root.
  std::filesystem::create_directory_symlink("/tmp", iRoot + "/c/out");
  // ResolveName's lstat finds the link on the way.
  EXPECT_EQ(Resolve("C:\\out\\x"), "error -28");
  RFile file;
  // Replace fails while resolving, before any host open.
  EXPECT_EQ(file.Replace(iFs, Des(u"C:\\out\\x"), EFileWrite), KErrBadName);
}

TEST_F(FsTest, WritesAndReadsBackThroughAnyCase) {
  RFile file;
  // The new folders are made in lower case, so the upper-case names below find them.
  ASSERT_EQ(iFs.MkDirAll(Des(u"C:\\Logs\\Kiv\\")), KErrNone);
  ASSERT_EQ(file.Replace(iFs, Des(u"C:\\LOGS\\KIV\\Out.txt"), EFileWrite | EFileShareExclusive), KErrNone);
  ASSERT_EQ(file.Write(Des8("hello ")), KErrNone);
  ASSERT_EQ(file.Write(Des8("world")), KErrNone);
  file.Close();
  EXPECT_EQ(Get("c/logs/kiv/out.txt"), "hello world");

  ASSERT_EQ(file.Open(iFs, Des(u"c:\\logs\\kiv\\OUT.TXT"), EFileRead | EFileShareReadersOnly), KErrNone);
  TInt size = 0;
  ASSERT_EQ(file.Size(size), KErrNone);
  EXPECT_EQ(size, 11);
  TBuf8<8> part;
  // The eight-byte buffer takes 8 of the 11 bytes, then the last 3, then none.
  ASSERT_EQ(file.Read(part), KErrNone);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(part.Ptr()), part.Length()), "hello wo");
  ASSERT_EQ(file.Read(part), KErrNone);
  EXPECT_EQ(part.Length(), 3);
  ASSERT_EQ(file.Read(part), KErrNone);
  EXPECT_EQ(part.Length(), 0);  // at the end
  // Opened with EFileRead, so writing is refused by the mode check.
  EXPECT_EQ(file.Write(Des8("x")), KErrAccessDenied);
  file.Close();
}

TEST_F(FsTest, AppendsAfterASeekToTheEnd) {
  Put("c/log.txt", "one\n");
  RFile file;
  ASSERT_EQ(file.Open(iFs, Des(u"C:\\log.txt"), EFileWrite | EFileShareAny), KErrNone);
  TInt at = 0;
  // Seeking 0 from the end answers the size, so the next write appends.
  ASSERT_EQ(file.Seek(ESeekEnd, at), KErrNone);
  EXPECT_EQ(at, 4);
  ASSERT_EQ(file.Write(Des8("two\n")), KErrNone);
  file.Close();
  EXPECT_EQ(Get("c/log.txt"), "one\ntwo\n");
}

TEST_F(FsTest, OpenFailuresSayWhatIsMissing) {
  RFile file;
  EXPECT_EQ(file.Open(iFs, Des(u"C:\\nothere.txt"), EFileRead), KErrNotFound);
  // The parent folder is missing, so both opening and creating report the folder.
  EXPECT_EQ(file.Open(iFs, Des(u"C:\\nofolder\\x.txt"), EFileRead), KErrPathNotFound);
  EXPECT_EQ(file.Replace(iFs, Des(u"C:\\nofolder\\x.txt"), EFileWrite), KErrPathNotFound);
  std::filesystem::create_directory(iRoot + "/c/folder");
  // The folder opens on the host, but fstat shows it is a folder.
  EXPECT_EQ(file.Open(iFs, Des(u"C:\\folder"), EFileRead), KErrAccessDenied);
  Put("c/there.txt", "");
  // "There.txt" matches the existing "there.txt", and O_EXCL then fails.
  EXPECT_EQ(file.Create(iFs, Des(u"C:\\There.txt"), EFileWrite), KErrAlreadyExists);
  RFs unconnected;
  // A session that never connected has Resolve refuse at once.
  EXPECT_EQ(file.Open(unconnected, Des(u"C:\\there.txt"), EFileRead), KErrBadHandle);
}

TEST_F(FsTest, TheRomDriveCannotBeWritten) {
  Put("z/resource/default.kiv", "x");
  RFile file;
  EXPECT_EQ(file.Replace(iFs, Des(u"Z:\\resource\\new.txt"), EFileWrite), KErrAccessDenied);
  EXPECT_EQ(file.Open(iFs, Des(u"Z:\\resource\\default.kiv"), EFileWrite), KErrAccessDenied);
  EXPECT_EQ(iFs.Delete(Des(u"Z:\\resource\\default.kiv")), KErrAccessDenied);
  // The first folder tried, "Z:\resource\", is resolved for writing and refused.
  EXPECT_EQ(iFs.MkDirAll(Des(u"Z:\\resource\\more\\")), KErrAccessDenied);
  ASSERT_EQ(file.Open(iFs, Des(u"Z:\\resource\\default.kiv"), EFileRead), KErrNone);
  file.Close();
}

struct TShareCase {
  const char* iName;
  TUint iFirst;
  TUint iSecond;
  TInt iExpected;
};

// Each second open is checked against the first by Compatible: readers-only refuses any writer,
// and exclusive refuses everything.
const TShareCase KShareCases[] = {
    {"ExclusiveThenReader", EFileShareExclusive | EFileRead, EFileShareReadersOnly | EFileRead, KErrInUse},
    {"ReaderThenExclusive", EFileShareReadersOnly | EFileRead, EFileShareExclusive | EFileRead, KErrInUse},
    {"TwoReaders", EFileShareReadersOnly | EFileRead, EFileShareReadersOnly | EFileRead, KErrNone},
    {"ReaderThenWriter", EFileShareReadersOnly | EFileRead, EFileShareAny | EFileWrite, KErrInUse},
    {"WriterThenReadersOnly", EFileShareAny | EFileWrite, EFileShareReadersOnly | EFileRead, KErrInUse},
    {"AnyThenAnyWriter", EFileShareAny | EFileRead, EFileShareAny | EFileWrite, KErrNone},
};

class ShareTest : public FsTest, public ::testing::WithParamInterface<TShareCase> {};

TEST_P(ShareTest, SecondOpenOfTheSameFile) {
  Put("c/Shared.txt", "x");
  RFile first;
  RFile second;
  ASSERT_EQ(first.Open(iFs, Des(u"C:\\shared.txt"), GetParam().iFirst), KErrNone);
  // Both names resolve to c/Shared.txt on disk, so the share check sees the first handle.
  EXPECT_EQ(second.Open(iFs, Des(u"C:\\SHARED.TXT"), GetParam().iSecond), GetParam().iExpected);
  // Closing a handle that failed to open does nothing.
  second.Close();
  first.Close();
  // Once the first is closed, anything opens.
  ASSERT_EQ(second.Open(iFs, Des(u"C:\\shared.txt"), GetParam().iSecond), KErrNone);
  second.Close();
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareTest, ::testing::ValuesIn(KShareCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(FsTest, EntriesFoldersAndDeletion) {
  EXPECT_EQ(iFs.MkDirAll(Des(u"C:\\Logs\\tarn\\")), KErrNone);
  // Every folder exists, so the last mkdir's KErrAlreadyExists is the answer.
  EXPECT_EQ(iFs.MkDirAll(Des(u"C:\\Logs\\tarn\\")), KErrAlreadyExists);
  // MkDir makes only b, and its parent a is missing.
  EXPECT_EQ(iFs.MkDir(Des(u"C:\\a\\b\\")), KErrPathNotFound);
  TEntry entry;
  // A folder name without its closing "\" is found as an entry too.
  ASSERT_EQ(iFs.Entry(Des(u"C:\\LOGS\\TARN"), entry), KErrNone);
  EXPECT_TRUE(entry.IsDir());
  Put("c/logs/tarn/launcher", "12345");
  ASSERT_EQ(iFs.Entry(Des(u"C:\\Logs\\Tarn\\Launcher"), entry), KErrNone);
  EXPECT_FALSE(entry.IsDir());
  EXPECT_EQ(entry.iSize, 5);
  EXPECT_EQ(iFs.Delete(Des(u"C:\\logs\\tarn\\launcher")), KErrNone);
  EXPECT_EQ(iFs.Entry(Des(u"C:\\logs\\tarn\\launcher"), entry), KErrNotFound);
  // Here the folder is missing too, so the error names the path.
  EXPECT_EQ(iFs.Entry(Des(u"C:\\nope\\launcher"), entry), KErrPathNotFound);
  // A folder is refused by Delete.
  EXPECT_EQ(iFs.Delete(Des(u"C:\\logs\\tarn")), KErrAccessDenied);
}

TEST_F(FsTest, TheSessionPathAnchorsRelativeNames) {
  TBuf16<KMaxFileName> path;
  ASSERT_EQ(iFs.SessionPath(path), KErrNone);
  EXPECT_TRUE(path == Des(u"C:\\"));
  ASSERT_EQ(iFs.SetSessionPath(Des(u"D:\\Data\\")), KErrNone);
  // A relative name is appended to the session path; a name starting with "\" keeps only its
  // drive.
  EXPECT_EQ(Resolve("vmargs.txt"), "d/data/vmargs.txt");
  EXPECT_EQ(Resolve("\\top.txt"), "d/top.txt");
  EXPECT_EQ(iFs.SetSessionPath(Des(u"Q:\\")), KErrNotReady);
  // A session path must end in "\".
  EXPECT_EQ(iFs.SetSessionPath(Des(u"C:\\nodrive")), KErrBadName);
}

TEST_F(FsTest, NearestLanguageFileTakesTheEnglishVariantWhenThere) {
  Put("z/resource/apps/kivpeer10.r01", "x");
  TBuf16<KMaxFileName> name;
  name.Copy(Des(u"Z:\\Resource\\Apps\\kivpeer10.rsc"));
  BaflUtils::NearestLanguageFile(iFs, name);
  // kivpeer10.r01 exists, so the name switches; other.r01 does not, so the next name stays.
  EXPECT_TRUE(name == Des(u"Z:\\Resource\\Apps\\kivpeer10.r01"));
  name.Copy(Des(u"Z:\\Resource\\Apps\\other.rsc"));
  BaflUtils::NearestLanguageFile(iFs, name);
  EXPECT_TRUE(name == Des(u"Z:\\Resource\\Apps\\other.rsc"));
  EXPECT_TRUE(BaflUtils::FileExists(iFs, Des(u"z:\\RESOURCE\\apps\\KIVPEER10.R01")));
  // Only the variant was put on Z:, so the ".rsc" itself is not there.
  EXPECT_FALSE(BaflUtils::FileExists(iFs, Des(u"z:\\resource\\apps\\kivpeer10.rsc")));
}

struct TParseCase {
  const char* iName;
  const char* iRelated;  // null for none
  const char* iDrive;
  const char* iPath;
  const char* iFile;
  const char* iExt;
};

// With no dot, the whole last part is the name; only the last dot starts the extension. A closing
// "\" leaves name and extension empty, and a related name fills in the missing drive, path and
// extension.
const TParseCase KParseCases[] = {
    {"C:\\Private\\10012003\\vmargs.txt", nullptr, "C:", "\\Private\\10012003\\", "vmargs", ".txt"},
    {"vmargs.txt", nullptr, "", "", "vmargs", ".txt"},
    {"[2000A0B1]", nullptr, "", "", "[2000A0B1]", ""},
    {"D:\\apps\\My.Game.kiv", nullptr, "D:", "\\apps\\", "My.Game", ".kiv"},
    {"C:\\folder\\", nullptr, "C:", "\\folder\\", "", ""},
    {"name", "Z:\\resource\\x.rsc", "Z:", "\\resource\\", "name", ".rsc"},
};

class ParseTest : public ::testing::TestWithParam<TParseCase> {};

TEST_P(ParseTest, SplitsTheName) {
  const TParseCase& c = GetParam();
  const std::u16string name = U16(c.iName);
  const std::u16string related = c.iRelated ? U16(c.iRelated) : std::u16string();
  TParse parse;
  const TPtrC16 relatedDes = Des(related);
  ASSERT_EQ(parse.Set(Des(name), c.iRelated ? &relatedDes : nullptr, nullptr), KErrNone);
  EXPECT_TRUE(parse.Drive() == Des(U16(c.iDrive)));
  EXPECT_TRUE(parse.Path() == Des(U16(c.iPath)));
  EXPECT_TRUE(parse.Name() == Des(U16(c.iFile)));
  EXPECT_TRUE(parse.Ext() == Des(U16(c.iExt)));
  // FullName is the parts joined back in order.
  EXPECT_TRUE(parse.FullName() == Des(U16(std::string(c.iDrive) + c.iPath + c.iFile + c.iExt)));
}

INSTANTIATE_TEST_SUITE_P(Parse, ParseTest, ::testing::ValuesIn(KParseCases));

// Names no file may have, and names too long, are refused.
TEST(ParseRefusalTest, BadCharactersAndLength) {
  TParse parse;
  // The tab is a control character, and the colon is not at index 1.
  for (const char* bad : {"C:\\a<b", "C:\\a>b", "C:\\a\"b", "C:\\a/b", "C:\\a|b", "C:\\a:b", "C:\\a\tb"}) {
    EXPECT_EQ(parse.Set(Des(U16(bad)), nullptr, nullptr), KErrBadName) << bad;
  }
  // TParse accepts wildcards although ResolveName refuses them.
  EXPECT_EQ(parse.Set(Des(U16("C:\\*.$$$")), nullptr, nullptr), KErrNone);
  // "C:\" plus 253 characters is exactly 256; one more is too long.
  EXPECT_EQ(parse.Set(Des(U16("C:\\" + std::string(253, 'x'))), nullptr, nullptr), KErrNone);
  EXPECT_EQ(parse.Set(Des(U16("C:\\" + std::string(254, 'x'))), nullptr, nullptr), KErrBadName);
}

struct TTempCase {
  const char* iName;
  const char* iFolder;  // null: a folder name too long to hold the file's
  TInt iError;
};

// BadName and LeavesTheDrive fail when Entry resolves the folder: on "<" and on ".." above the
// root.
const TTempCase KTempCases[] = {
    {"Folder", "C:\\x", KErrNone},
    {"FolderWithItsSlash", "C:\\x\\", KErrNone},
    {"Root", "C:\\", KErrNone},
    {"NoSuchFolder", "C:\\none\\", KErrPathNotFound},
    {"AFileNotAFolder", "C:\\x\\f.txt", KErrPathNotFound},
    {"BadName", "C:\\x<y\\", KErrBadName},
    {"LeavesTheDrive", "C:\\..\\..\\", KErrBadName},
    {"TooLong", nullptr, KErrBadName},
};

class TempTest : public FsTest, public ::testing::WithParamInterface<TTempCase> {};

// Two temporary files of a folder have different names there, each
// ending in ".$$$".
TEST_P(TempTest, MakesAUniqueFileInTheFolder) {
  // Makes folder c/x and a file in it for the AFileNotAFolder case.
  Put("c/x/f.txt", "");
  // The long folder is 5 + 245 = 250 characters, and with the 14 of the file's name it exceeds
  // 256.
  const std::string folder = GetParam().iFolder ? GetParam().iFolder : "C:\\x\\" + std::string(245, 'y');
  TFileName names[2];
  for (TFileName& name : names) {
    RFile file;
    // Both tries must give the case's error; closing after a failure does nothing.
    ASSERT_EQ(file.Temp(iFs, Des(U16(folder)), name, EFileWrite | EFileShareAny), GetParam().iError);
    file.Close();
  }
  if (GetParam().iError != KErrNone) return;
  // The process counter moves on after each name, so the second file differs.
  EXPECT_FALSE(names[0] == names[1]);
  std::string base = folder;
  if (base.back() != '\\') base += '\\';
  for (const TFileName& name : names) {
    TParsePtrC parse(name);
    EXPECT_TRUE(parse.Ext() == Des(U16(".$$$")));
    // The folder comes back with its closing "\" whether or not it was given.
    EXPECT_TRUE(parse.DriveAndPath() == Des(U16(base)));
    TEntry entry;
    EXPECT_EQ(iFs.Entry(name, entry), KErrNone);
    EXPECT_EQ(iFs.Delete(name), KErrNone);
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, TempTest, ::testing::ValuesIn(KTempCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace
