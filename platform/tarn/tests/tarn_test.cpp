// The VM stand-in: JNI names, binding through the lookup, classes loaded
// without being initialised, and a main class from a jar running with
// classes from a folder.
#include <tarn.h>
#include <vmtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TRecord {
  // Filled through config.iMissing, one entry per report, so duplicates stay visible.
  std::vector<std::string> iMissing;
  std::vector<std::string> iUnmatchedRows;
  // Each call of the Initialised native adds one; the load case expects 1 once the class is found.
  int iInitialisedCalls = 0;
  // Whether the class had been initialised when the cases started.
  int iInitialisedAtStart = -1;
};

// A function-local static, so main's lambdas, Lookup and the cases all share one record, built on
// first use.
TRecord& Record() {
  static TRecord record;
  return record;
}

// Bound as Java_tarntest_Natives_initialised; it only counts calls.
extern "C" void Initialised(JNIEnv*, jclass) { ++Record().iInitialisedCalls; }
// Bound as Java_tarntest_Natives_add; the load case goes through Natives.call with 2 and 40 and
// expects 42.
extern "C" jint Add(JNIEnv*, jclass, jint aA, jint aB) { return aA + aB; }

// Maps a JNI short name to one of the two natives; each other name gets null.
TTarnFunc Lookup(const char* aName) {
  // Only the first request for add takes the snapshot, because afterwards iInitialisedAtStart is
  // no longer below zero.
  if (Record().iInitialisedAtStart < 0 && std::string(aName) == "Java_tarntest_Natives_add") {
    // Binding happens before main: the class's initialiser has not run.
    Record().iInitialisedAtStart = Record().iInitialisedCalls;
  }
  if (std::string(aName) == "Java_tarntest_Natives_initialised") {
    return reinterpret_cast<TTarnFunc>(&Initialised);
  }
  if (std::string(aName) == "Java_tarntest_Natives_add") {
    return reinterpret_cast<TTarnFunc>(&Add);
  }
  // Null leaves the native unbound; the report case expects exactly these names in iMissing.
  return nullptr;
}

// The function names javac wrote into a JNI header.
std::set<std::string> HeaderNames(const std::string& aHeader) {
  // A header that cannot be opened fails the stream at once and gives an empty set.
  std::ifstream in(std::string(TARNTEST_HEADERS) + "/" + aHeader);
  std::set<std::string> names;
  std::string word;
  while (in >> word) {
    // rfind from position 0 is a prefix test: only whitespace-separated words starting with
    // "Java_" count.
    if (word.rfind("Java_", 0) == 0) {
      // Cuts at the parameter list, so "Java_a_B_c(JNIEnv" gives "Java_a_B_c"; a word with no '('
      // is kept whole, because find gives npos and substr then takes all.
      names.insert(word.substr(0, word.find('(')));
    }
  }
  return names;
}

struct TNameCase {
  const char* name;
  std::u16string cls;
  std::u16string method;
  std::u16string descriptor;
  const char* shortName;
  const char* longName;
};

// Per the JNI mangling, "/" becomes "_", "_" becomes "_1", ";" "_2", "[" "_3", and "$" or a
// non-ASCII character "_0" plus four hex digits ("$" gives "_00024"); the long name adds "__" and
// the descriptor's arguments only.
const TNameCase KNameCases[] = {
    {"Plain", u"a/B", u"c", u"()V", "Java_a_B_c", "Java_a_B_c__"},
    {"Underscores", u"p_q/R_S", u"t_u", u"(I)V", "Java_p_1q_R_1S_t_1u", "Java_p_1q_R_1S_t_1u__I"},
    {"ObjectAndArrays", u"a/B", u"m", u"(Ljava/lang/String;[[I[Lx/Y;)J", "Java_a_B_m",
     "Java_a_B_m__Ljava_lang_String_2_3_3I_3Lx_Y_2"},
    {"Dollar", u"a/B$C", u"d$e", u"()V", "Java_a_B_00024C_d_00024e", "Java_a_B_00024C_d_00024e__"},
    {"NonAscii", u"a/B", u"\u00fc\u4e2d", u"(C)V", "Java_a_B__000fc_04e2d", "Java_a_B__000fc_04e2d__C"},
};

class NameTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(NameTest, MatchesTheVmsMangling) {
  const TNameCase& c = GetParam();
  EXPECT_EQ(TarnShortName(c.cls, c.method), c.shortName);
  EXPECT_EQ(TarnLongName(c.cls, c.method, c.descriptor), c.longName);
}

// Each case is named by its name field, e.g. Names/NameTest.MatchesTheVmsMangling/Dollar.
INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(KNameCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

class TarnTest : public vmtest::VmTest {};

// Both headers list every native, and the two bound ones are erased; each erase must remove
// exactly one, so the header must list it.
TEST_F(TarnTest, ReportsExactlyTheNativesWithoutARowByTheirHeaderNames) {
  std::set<std::string> expected = HeaderNames("tarntest_Natives.h");
  const std::set<std::string> inner = HeaderNames("tarntest_Natives_Inner.h");
  expected.insert(inner.begin(), inner.end());
  ASSERT_EQ(expected.erase("Java_tarntest_Natives_initialised"), 1u);
  ASSERT_EQ(expected.erase("Java_tarntest_Natives_add"), 1u);
  const std::set<std::string> missing(Record().iMissing.begin(), Record().iMissing.end());
  EXPECT_EQ(missing, expected);
  // The set comparison alone would hide a name reported twice; the size check catches it.
  EXPECT_EQ(Record().iMissing.size(), expected.size());
}

// Of the three rows, add and initialised match a native; only gone stays unmatched.
TEST_F(TarnTest, ReportsTheRowsNoNativeMatched) {
  EXPECT_EQ(Record().iUnmatchedRows, std::vector<std::string>({"Java_tarntest_Natives_gone"}));
}

// 0 means that when add was first looked up, Initialised had never been called.
TEST_F(TarnTest, LoadsNativeClassesWithoutInitialisingThem) {
  EXPECT_EQ(Record().iInitialisedAtStart, 0);
  JNIEnv* env = vmtest::Env();
  jclass natives = env->FindClass("tarntest/Natives");
  ASSERT_NE(natives, nullptr);
  EXPECT_EQ(Record().iInitialisedCalls, 1);
  jmethodID call = env->GetStaticMethodID(natives, "call", "(II)I");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(env->CallStaticIntMethod(natives, call, 2, 40), 42);
}

TEST_F(TarnTest, AnUnboundNativeThrowsWhenCalled) {
  JNIEnv* env = vmtest::Env();
  jclass natives = env->FindClass("tarntest/Natives");
  ASSERT_NE(natives, nullptr);
  jmethodID unbound = env->GetStaticMethodID(natives, "unbound", "(Ljava/lang/Object;)J");
  ASSERT_NE(unbound, nullptr);
  env->CallStaticLongMethod(natives, unbound, nullptr);
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before the assertion, so an early return leaves no exception pending for TearDown and
  // the next JNI calls run clean.
  env->ExceptionClear();
  ASSERT_NE(thrown, nullptr);
  EXPECT_TRUE(env->IsInstanceOf(thrown, env->FindClass("java/lang/UnsatisfiedLinkError")));
}

// Plain comes from the TARNTEST_CLASSES folder, the second class path entry.
TEST_F(TarnTest, RunsClassesFromAFolderBesideTheJar) {
  JNIEnv* env = vmtest::Env();
  jclass plain = env->FindClass("tarntest/Plain");
  ASSERT_NE(plain, nullptr);
  jmethodID twice = env->GetStaticMethodID(plain, "twice", "(I)I");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(env->CallStaticIntMethod(plain, twice, 21), 42);
}

}  // namespace

int main(int aArgc, char** aArgv) {
  TTarnConfig config;
  config.iClassPath = {TARN_VMTEST_JAR, TARNTEST_CLASSES};
  // Names are given in both the slash form and the dotted form with "$"; the Inner natives come
  // from tarntest_Natives_Inner.h.
  config.iNativeClasses = {"tarntest/Natives", "tarntest.Natives$Inner", "tarntest/Plain"};
  config.iLookup = &Lookup;
  config.iMissing = [](const std::string& aName) { Record().iMissing.push_back(aName); };
  // Two rows the lookup answers for and one no native of the classes has.
  config.iRows = {"Java_tarntest_Natives_add", "Java_tarntest_Natives_gone", "Java_tarntest_Natives_initialised"};
  config.iUnmatchedRow = [](const std::string& aName) { Record().iUnmatchedRows.push_back(aName); };
  return vmtest::Main(aArgc, aArgv, config);
}
