// "tarn.dll" through the platform loader: its entry lookup and the argument
// convention of tarnmain.
#include <tarn.h>
#include <tarndll.h>

#include <emulatorroot.h>
#include <gtest/gtest.h>

#include <e32std.h>

#include <string>
#include <vector>

namespace {

// Null if TARN.DLL will not load, ordinal 1 gives no function, or the lookup does not know
// "tarnmain".
TTarnMain TarnMain() {
  RLibrary library;
  _LIT(KTarn, "TARN.DLL");
  if (library.Load(KTarn) != KErrNone) {
    return nullptr;
  }
  TTarnEntryLookup lookup = LibraryFunctionCast<TTarnEntryLookup>(library.Lookup(1));
  return lookup ? LibraryFunctionCast<TTarnMain>(lookup("tarnmain")) : nullptr;
}

// aArgs is taken by value, so data() gives writable strings that outlive the call; argv ends in a
// null that argc leaves out.
TInt RunTarnmain(std::vector<std::string> aArgs) {
  std::vector<char*> argv;
  for (std::string& arg : aArgs) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  TTarnMain tarnmain = TarnMain();
  // -100 stands in for a result when the entry cannot be found.
  return tarnmain ? tarnmain(TInt(aArgs.size()), argv.data(), nullptr, RThread().Id(), 0) : -100;
}

// Only the exact lower-case "tarnmain" resolves; a null name answers null, and ordinal 2 gives
// nothing. The lower-case file name loads as well as the upper-case one used above.
TEST(TarnDll, OrdinalOneResolvesOnlyTarnmain) {
  RLibrary library;
  _LIT(KTarn, "tarn.dll");
  ASSERT_EQ(library.Load(KTarn), KErrNone);
  TTarnEntryLookup lookup = LibraryFunctionCast<TTarnEntryLookup>(library.Lookup(1));
  ASSERT_NE(lookup, nullptr);
  EXPECT_NE(lookup("tarnmain"), nullptr);
  EXPECT_EQ(lookup("TarnMain"), nullptr);
  EXPECT_EQ(lookup("tarnmain2"), nullptr);
  EXPECT_EQ(lookup(nullptr), nullptr);
  EXPECT_EQ(library.Lookup(2), nullptr);
}

struct TNoVmCase {
  const char* iName;
  std::vector<std::string> iArgs;
};

// Argument vectors without a main class: no VM is created.
const TNoVmCase KNoVmCases[] = {
    {"OnlyTheProgramSlot", {"c:\\"}},
    {"OnlyOptions", {"c:\\", "-Xint", "-Dx=y", "-cp", "a.jar"}},
    {"ClassPathWithoutItsValue", {"c:\\", "-classpath"}},
};

class NoVm : public ::testing::TestWithParam<TNoVmCase> {};

// Each vector lacks a main class, so tarnmain must end with KTarnNoMain.
TEST_P(NoVm, EndsWithNoMainClass) { EXPECT_EQ(RunTarnmain(GetParam().iArgs), KTarnNoMain); }

INSTANTIATE_TEST_SUITE_P(Arguments, NoVm, ::testing::ValuesIn(KNoVmCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// One-shot by nature: a process creates one VM.
TEST(TarnDllVm, RunsTheMainClassWithItsArgumentsFromAPlatformClassPath) {
  // The jar sits at c/java/tarnmain.jar under an emulated root. The class path also holds a
  // missing jar and a malformed name, and names the real jar in other letter case, so reaching
  // KTarnMainReturned means those entries and the unknown option did not stop the run.
  TEmulatorRoot emulator;
  emulator.MakeFolder("c/java");
  std::filesystem::copy_file(TARNMAIN_JAR, emulator.Root() + "/c/java/tarnmain.jar");
  // Everything after tarnmaintest.Main, including "two words" as one argument, is passed to the
  // main class.
  EXPECT_EQ(RunTarnmain({"c:\\", "-Xint", "-cp", "C:\\nothere.jar;C:\\bad*name;C:\\JAVA\\TarnMain.jar",
                         "-Dtarn.test=yes", "-Xcheck:jni", "-unknown", "tarnmaintest.Main", "one", "two words"}),
            KTarnMainReturned);
}

}  // namespace
