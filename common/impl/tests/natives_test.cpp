// The natives' templates over a recording JNI environment that can fail
// any of its functions, around a scripted C layer of the test's own rows:
// the conversions of the arguments, pins released in order and on every
// early exit, element counts checked before anything is pinned, toolkit
// errors reported under the C function's name with the failure value, and
// results flagged for freeing freed on every path.
#include <e32base.h>
#include <e32std.h>
#include <kivaddress.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <com_vyx_kiv_eswt_OS.h>
#include <com_vyx_kiv_r7kt_OS.h>

#include "fakejni.h"
#include "nativetable.h"
#include "nativetemplates.h"

namespace {

// The scripted C layer: what each call got, and what it answers.
struct TCLayer {
  std::vector<std::string> iCalls;
  int iResult = 0;
  int iErrorCode = 0;
  // Outputs the functions write.
  int iOut[4] = {};
  int iLength = 0;
  int iFlag = 1;
  void* iPointer = nullptr;
  int iWidth = 3;
  int iHeight = 2;
  int iSize = 5;
};
TCLayer gC;

void Record(const std::string& aCall, KIV_ErrorStruct* aError) {
  gC.iCalls.push_back(aCall);
  if (gC.iErrorCode) {
    KIV_SetError(aError, gC.iErrorCode);
  }
}

std::string Text(const TDesC16* aText) {
  std::string text = "'";
  for (TInt i = 0; i < aText->Length(); ++i) {
    const TText16 unit = (*aText)[i];
    text += unit < 0x80 ? std::string(1, char(unit)) : "\\u" + std::to_string(unit);
  }
  return text + "'";
}

}  // namespace

extern "C" {

int Test_Scalar(int aInt, int aBoolean, TText16 aChar, KIV_ErrorStruct* aError) {
  Record("Scalar " + std::to_string(aInt) + " " + std::to_string(aBoolean) + " " + std::to_string(aChar), aError);
  return gC.iResult;
}

void Test_Strings(int aHandle, TDesC16* aFirst, TDesC16* aSecond, KIV_ErrorStruct* aError) {
  Record("Strings " + std::to_string(aHandle) + " " + Text(aFirst) + " " + Text(aSecond), aError);
}

void Test_Points(int aHandle, int* aPoints, int aLength, KIV_ErrorStruct* aError) {
  std::string call = "Points " + std::to_string(aHandle) + (aPoints ? "" : " null");
  for (int i = 0; aPoints && i < 2 * aLength; ++i) {
    call += " " + std::to_string(aPoints[i]);
    aPoints[i] = -aPoints[i];
  }
  Record(call + " #" + std::to_string(aLength), aError);
}

void Test_Bytes(TUint8* aData, int aLength, KIV_ErrorStruct* aError) {
  Record("Bytes " + std::to_string(aLength) + " " + std::to_string(aData ? aData[0] : -1), aError);
}

// Writes aSize entries into each array, as the server does for a palette.
void Test_Palette(int aHandle, TUint8* aRed, TUint8* aGreen, TUint8* aBlue, int aSize, KIV_ErrorStruct* aError) {
  Record("Palette " + std::to_string(aHandle) + " #" + std::to_string(aSize), aError);
  for (int i = 0; i < aSize; ++i) {
    aRed[i] = aGreen[i] = aBlue[i] = TUint8(i + 1);
  }
}

TDesC16* Test_StringOut(int aHandle, int* aShouldFree, KIV_ErrorStruct* aError) {
  Record("StringOut " + std::to_string(aHandle), aError);
  *aShouldFree = gC.iFlag;
  return static_cast<TDesC16*>(gC.iPointer);
}

TDesC16* Test_StringOrNoMemory(int aHandle, int* aShouldFree, KIV_ErrorStruct* aError) {
  return Test_StringOut(aHandle, aShouldFree, aError);
}

void Test_RecordOut(int aHandle, int* a0, int* a1, int* a2, int* a3, KIV_ErrorStruct* aError) {
  Record("RecordOut " + std::to_string(aHandle) + " " + std::to_string(*a0 | *a1 | *a2 | *a3), aError);
  *a0 = gC.iOut[0];
  *a1 = gC.iOut[1];
  *a2 = gC.iOut[2];
  *a3 = gC.iOut[3];
}

int* Test_IntListOut(int aHandle, int* aLength, int* aShouldFree, KIV_ErrorStruct* aError) {
  Record("IntListOut " + std::to_string(aHandle), aError);
  *aLength = gC.iLength;
  *aShouldFree = gC.iFlag;
  return static_cast<int*>(gC.iPointer);
}

void Test_GetBounds(int aImage, int* aX, int* aY, int* aWidth, int* aHeight, KIV_ErrorStruct* aError) {
  Record("Bounds " + std::to_string(aImage), aError);
  *aX = 1;
  *aY = 1;
  *aWidth = gC.iWidth;
  *aHeight = gC.iHeight;
}

int Test_GetSize(int aImage, KIV_ErrorStruct* aError) {
  Record("Size " + std::to_string(aImage), aError);
  return gC.iSize;
}

void Test_GetPixelsHighColor(int aImage, int* aPixels, int aLength, KIV_ErrorStruct* aError) {
  Record("High " + std::to_string(aImage) + " #" + std::to_string(aLength), aError);
  for (int i = 0; i < aLength; ++i) {
    aPixels[i] = i;
  }
}

void Test_GetPixelsLowColor(int aImage, TUint8* aPixels, int aLength, KIV_ErrorStruct* aError) {
  Record("Low " + std::to_string(aImage) + " #" + std::to_string(aLength), aError);
  for (int i = 0; i < aLength; ++i) {
    aPixels[i] = TUint8(i);
  }
}
}

// The test's rows, through the macro that defines the library's.
#define KIV_TEST_NATIVES(X)                                                                     \
  X(test, Test, Scalar, jint, (jint, jboolean, jchar), Scalar)                                  \
  X(test, Test, Strings, void, (jint, jstring, jstring), Scalar)                                \
  X(test, Test, Points, void, (jint, jintArray, jint), Checked<Scalar, Elements<1, 2, 2>>)      \
  X(test, Test, Bytes, void, (jbyteArray, jint), Checked<Scalar, Elements<0, 1>>)               \
  X(test, Test, StringOut, jstring, (jint), StringOut)                                          \
  X(test, Test, Palette, void, (jint, jbyteArray, jbyteArray, jbyteArray),                      \
    Checked<ShortestLength<1, 2, 3>, NotNull<1, 2, 3>>)                                         \
  X(test, Test, StringOrNoMemory, jstring, (jint), StringOutOrNoMemory)                         \
  X(test, Test, RecordOut, jintArray, (jint), RecordOut<Rect>)                                  \
  X(test, Test, IntListOut, jintArray, (jint), IntListOut)                                      \
  X(test, Test, GetPixelsHighColor, jintArray, (jint), PixelsOut<HighColorBy<&Test_GetBounds>>) \
  X(test, Test, GetPixelsLowColor, jbyteArray, (jint), PixelsOut<LowColorBy<&Test_GetSize>>)

// The boolean form of the scalar row, to see its result conversion.
extern "C" int Test_Boolean(int aValue, KIV_ErrorStruct* aError) {
  Record("Boolean", aError);
  return aValue;
}
#define KIV_TEST_BOOLEAN(X) X(test, Test, Boolean, jboolean, (jint), Scalar)

KIV_TEST_NATIVES(KIV_DEFINE_NATIVE)
KIV_TEST_BOOLEAN(KIV_DEFINE_NATIVE)

namespace {

// A Java string for the fake: its characters stand at its address.
jstring JavaString(const char16_t* aText) { return reinterpret_cast<jstring>(const_cast<char16_t*>(aText)); }

std::string Joined(const std::vector<std::string>& aItems) {
  std::string joined;
  for (const std::string& item : aItems) {
    joined += (joined.empty() ? "" : "|") + item;
  }
  return joined;
}

class NativeTest : public ::testing::Test {
protected:
  void SetUp() override {
    iCleanup = CTrapCleanup::New();
    gC = {};
    gWatched = nullptr;
    gWatchedFrees = 0;
  }
  void TearDown() override {
    EXPECT_EQ(iJni.iCallsWhilePending, 0) << iJni.Calls();
    delete iCleanup;
  }
  std::string CCalls() const { return Joined(gC.iCalls); }
  std::string Strings() const { return Joined(iJni.iStrings); }
  // The error handler got the name and code.
  bool Reported(const char* aName, int aCode) const {
    return iJni.Called("CallVoidMethodA") && !iJni.iStrings.empty() && iJni.iStrings[0] == aName &&
           iJni.iArgs.size() == 3 && iJni.iArgs[1].i == aCode;
  }
  JNIEnv* Env() { return iJni.Env(); }

  CTrapCleanup* iCleanup = nullptr;
  TFakeJni iJni;
};

TEST_F(NativeTest, ScalarConvertsBooleansAndCharsAndPassesTheResult) {
  gC.iResult = -42;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1Scalar(Env(), nullptr, 7, jboolean(2), jchar(0xE9)), -42);
  EXPECT_EQ(CCalls(), "Scalar 7 1 233");
  EXPECT_EQ(iJni.Calls(), "");
}

TEST_F(NativeTest, BooleanResultsAreNonZero) {
  // 256 truncated to a byte would be false.
  for (const int value : {1, 2, 256, -1}) {
    EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1Boolean(Env(), nullptr, value), JNI_TRUE) << value;
  }
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1Boolean(Env(), nullptr, 0), JNI_FALSE);
}

TEST_F(NativeTest, AToolkitErrorReachesTheHandlerUnderTheFunctionsNameWithTheFailureValue) {
  gC.iErrorCode = -8;
  gC.iResult = 5;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1Scalar(Env(), nullptr, 1, 0, 0), 0);
  EXPECT_TRUE(Reported("Test_Scalar", -8)) << iJni.Calls() << " " << Strings();
  iJni.Reset();
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1Boolean(Env(), nullptr, 1), JNI_FALSE);
  EXPECT_TRUE(Reported("Test_Boolean", -8));
}

TEST_F(NativeTest, StringsPassAsViewsAndANullStringAsAnEmptyOne) {
  const char16_t unpaired[] = u"a\xD800z";
  Java_com_vyx_kiv_test_OS_Test_1Strings(Env(), nullptr, 3, JavaString(unpaired), nullptr);
  // Unpaired surrogates pass unchanged as UTF-16.
  EXPECT_EQ(CCalls(), "Strings 3 'a\\u55296z' ''");
  EXPECT_EQ(iJni.Calls(), "GetStringChars ExceptionCheck GetStringLength ExceptionCheck ReleaseStringChars");
}

TEST_F(NativeTest, AStringThatCannotBePinnedReleasesTheEarlierOnesAndCallsNothing) {
  iJni.iFailNth["GetStringChars"] = 2;
  Java_com_vyx_kiv_test_OS_Test_1Strings(Env(), nullptr, 3, JavaString(u"one"), JavaString(u"two"));
  EXPECT_EQ(CCalls(), "");
  EXPECT_EQ(iJni.Calls(),
            "GetStringChars ExceptionCheck GetStringLength GetStringChars ExceptionCheck ReleaseStringChars");
}

TEST_F(NativeTest, AViewThatCannotBeAllocatedThrowsOutOfMemoryAndCallsNothing) {
  __UHEAP_FAILNEXT(2);
  Java_com_vyx_kiv_test_OS_Test_1Strings(Env(), nullptr, 3, JavaString(u"one"), JavaString(u"two"));
  __UHEAP_RESET;
  EXPECT_EQ(CCalls(), "");
  EXPECT_TRUE(iJni.Called("ThrowNew"));
  EXPECT_EQ(Strings(), "Failed to allocate space for a string");
  // Both strings' characters were given back.
  int releases = 0;
  for (const std::string& call : iJni.iCalls) {
    releases += call == "ReleaseStringChars";
  }
  EXPECT_EQ(releases, 2);
}

// Element counts against array lengths: points count two ints each.
struct TCountCase {
  const char* name;
  int arrayLength;  // -1: no array
  int count;
  const char* thrown;  // null: the C function runs
  const char* cCall;
};

const TCountCase KCountCases[] = {
    {"Fits", 4, 2, nullptr, "Points 9 1 2 3 4 #2"},
    {"FewerThanTheArray", 6, 1, nullptr, "Points 9 1 2 #1"},
    {"PastTheLength", 3, 2, "java/lang/ArrayIndexOutOfBoundsException", ""},
    {"HugeCountOverflowsNoInt", 4, 0x40000001, "java/lang/ArrayIndexOutOfBoundsException", ""},
    {"Negative", 4, -1, "java/lang/IllegalArgumentException", ""},
    {"NullArray", -1, 1, "java/lang/NullPointerException", ""},
    {"NullArrayNoElements", -1, 0, nullptr, "Points 9 null #0"},
};

class CountTest : public NativeTest, public ::testing::WithParamInterface<TCountCase> {};

TEST_P(CountTest, IsCheckedBeforeAnythingIsPinned) {
  const TCountCase& c = GetParam();
  jint elements[6] = {1, 2, 3, 4, 5, 6};
  jintArray array = c.arrayLength < 0 ? nullptr : iJni.Array<jintArray>(elements, c.arrayLength);
  Java_com_vyx_kiv_test_OS_Test_1Points(Env(), nullptr, 9, array, c.count);
  EXPECT_EQ(CCalls(), c.cCall);
  EXPECT_EQ(iJni.Called("ThrowNew"), c.thrown != nullptr);
  if (c.thrown) {
    EXPECT_FALSE(iJni.Called("GetIntArrayElements"));
  } else if (array) {
    // Released with mode 0: what the C function wrote reaches Java.
    EXPECT_EQ(elements[0], -1);
    EXPECT_EQ(Strings(), "mode 0");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, CountTest, ::testing::ValuesIn(KCountCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(NativeTest, APaletteIsReadIntoNoMoreEntriesThanTheShortestArrayHas) {
  jbyte red[2] = {}, green[5] = {}, blue[3] = {};
  Java_com_vyx_kiv_test_OS_Test_1Palette(Env(), nullptr, 9, iJni.Array<jbyteArray>(red, 2),
                                         iJni.Array<jbyteArray>(green, 5), iJni.Array<jbyteArray>(blue, 3));
  EXPECT_EQ(CCalls(), "Palette 9 #2");
  EXPECT_EQ(green[1], 2);
  EXPECT_EQ(green[2], 0);
  EXPECT_EQ(blue[2], 0);
}

TEST_F(NativeTest, AnArrayThatCannotBePinnedCallsNothing) {
  jbyte data[2] = {7, 8};
  iJni.iFail = {"GetByteArrayElements"};
  Java_com_vyx_kiv_test_OS_Test_1Bytes(Env(), nullptr, iJni.Array<jbyteArray>(data, 2), 2);
  EXPECT_EQ(CCalls(), "");
  EXPECT_FALSE(iJni.Called("ReleaseByteArrayElements"));
  iJni.Reset();
  Java_com_vyx_kiv_test_OS_Test_1Bytes(Env(), nullptr, iJni.Array<jbyteArray>(data, 2), 2);
  EXPECT_EQ(CCalls(), "Bytes 2 7");
}

struct TFlaggedCase {
  const char* name;
  int flag;
  int error;
  bool converted;
  int frees;
};

const TFlaggedCase KFlaggedCases[] = {
    {"FlaggedIsFreed", 1, 0, true, 1},
    {"UnflaggedIsKept", 0, 0, true, 0},
    {"FlaggedIsFreedAfterAnError", 1, -8, false, 1},
    {"UnflaggedIsKeptAfterAnError", 0, -8, false, 0},
};

class FlaggedTest : public NativeTest, public ::testing::WithParamInterface<TFlaggedCase> {
protected:
  // Runs aNative over aResult, the C function's result with the case's
  // flag and error: converted (aConverter called) or not, freed as the
  // flag says; aRelease frees what the native kept.
  void Check(void* aResult, const char* aConverter, const std::function<bool()>& aNative, void (*aRelease)(void*)) {
    const TFlaggedCase& c = GetParam();
    gC.iPointer = aResult;
    gC.iFlag = c.flag;
    gC.iErrorCode = c.error;
    gWatched = aResult;
    EXPECT_EQ(aNative(), c.converted);
    EXPECT_EQ(iJni.Called(aConverter), c.converted);
    if (KIV_FREES_COUNTED) {
      EXPECT_EQ(gWatchedFrees, c.frees);
    }
    gWatched = nullptr;
    if (KIV_FREES_COUNTED || c.frees == 0) aRelease(aResult);
  }
};

TEST_P(FlaggedTest, StringResult) {
  int flag = 0;
  Check(
      convertToNativeString(u"out", 3, &flag), "NewString",
      [&] { return Java_com_vyx_kiv_test_OS_Test_1StringOut(Env(), nullptr, 4) != nullptr; },
      [](void* aString) { freeNativeString(static_cast<TDesC16*>(aString)); });
}

TEST_P(FlaggedTest, IntListResult) {
  int* indices = static_cast<int*>(User::Alloc(3 * sizeof(int)));
  indices[0] = 4;
  indices[1] = 5;
  indices[2] = 6;
  gC.iLength = 3;
  Check(
      indices, "SetIntArrayRegion",
      [&] { return Java_com_vyx_kiv_test_OS_Test_1IntListOut(Env(), nullptr, 4) != nullptr; }, &User::Free);
}

INSTANTIATE_TEST_SUITE_P(Flags, FlaggedTest, ::testing::ValuesIn(KFlaggedCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(NativeTest, AnEmptyIntListSetsNoElements) {
  int none[1] = {};
  gC.iPointer = none;
  gC.iFlag = 0;
  gC.iLength = 0;
  EXPECT_NE(Java_com_vyx_kiv_test_OS_Test_1IntListOut(Env(), nullptr, 4), nullptr);
  EXPECT_FALSE(iJni.Called("SetIntArrayRegion"));
}

// A read whose C function answers null only when memory ran out: the
// native throws OutOfMemoryError instead of answering null, except for a
// handle of 0, which the C function refuses with null.
struct TNoMemoryCase {
  const char* name;
  int handle;
  bool thrown;
};

const TNoMemoryCase KNoMemoryCases[] = {
    {"NullIsOutOfMemory", 4, true},
    {"HandleOf0IsTheFailureValue", 0, false},
};

class NoMemoryTest : public NativeTest, public ::testing::WithParamInterface<TNoMemoryCase> {};

TEST_P(NoMemoryTest, IntList) {
  gC.iPointer = nullptr;
  gC.iFlag = 0;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1IntListOut(Env(), nullptr, GetParam().handle), nullptr);
  EXPECT_EQ(iJni.Called("ThrowNew"), GetParam().thrown) << iJni.Calls();
  EXPECT_FALSE(iJni.Called("NewIntArray"));
}

TEST_P(NoMemoryTest, String) {
  gC.iPointer = nullptr;
  gC.iFlag = 0;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1StringOrNoMemory(Env(), nullptr, GetParam().handle), nullptr);
  EXPECT_EQ(iJni.Called("ThrowNew"), GetParam().thrown) << iJni.Calls();
  if (GetParam().thrown) {
    EXPECT_EQ(Strings(), "Failed to allocate space for the result");
  }
  // A plain string read answers null as it is.
  iJni.Reset();
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1StringOut(Env(), nullptr, GetParam().handle), nullptr);
  EXPECT_FALSE(iJni.Called("ThrowNew"));
}

INSTANTIATE_TEST_SUITE_P(Reads, NoMemoryTest, ::testing::ValuesIn(KNoMemoryCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(NativeTest, RecordOutputsStartAt0AndBecomeTheElementsInOrder) {
  gC.iOut[0] = 10;
  gC.iOut[1] = 20;
  gC.iOut[2] = 30;
  gC.iOut[3] = 40;
  EXPECT_NE(Java_com_vyx_kiv_test_OS_Test_1RecordOut(Env(), nullptr, 4), nullptr);
  EXPECT_EQ(CCalls(), "RecordOut 4 0");
  EXPECT_EQ(Strings(), "0=10|1=20|2=30|3=40");
  iJni.Reset();
  gC.iErrorCode = -4;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1RecordOut(Env(), nullptr, 4), nullptr);
  EXPECT_FALSE(iJni.Called("NewIntArray"));
}

struct TPixelsCase {
  const char* name;
  int width;
  int height;
  int boundsError;
  const char* cCalls;
  bool array;
  const char* thrown;
};

const TPixelsCase KPixelsCases[] = {
    {"ThreeByTwo", 3, 2, 0, "Bounds 9|High 9 #6", true, nullptr},
    {"ZeroWidthIsEmpty", 0, 2, 0, "Bounds 9", true, nullptr},
    // Width times height in 32 bits would wrap to a small count.
    {"PastAnIntInSixtyFourBits", 65536, 65537, 0, "Bounds 9", false, "java/lang/OutOfMemoryError"},
    {"NegativeSize", -3, 2, 0, "Bounds 9", false, "java/lang/IllegalArgumentException"},
    {"BoundsFail", 3, 2, -8, "Bounds 9", false, nullptr},
};

class PixelsTest : public NativeTest, public ::testing::WithParamInterface<TPixelsCase> {};

TEST_P(PixelsTest, HighColorIsWidthTimesHeight) {
  const TPixelsCase& c = GetParam();
  gC.iWidth = c.width;
  gC.iHeight = c.height;
  gC.iErrorCode = c.boundsError;
  jintArray array = Java_com_vyx_kiv_test_OS_Test_1GetPixelsHighColor(Env(), nullptr, 9);
  EXPECT_EQ(CCalls(), c.cCalls);
  EXPECT_EQ(array != nullptr, c.array);
  EXPECT_EQ(iJni.Called("ThrowNew"), c.thrown != nullptr);
  if (c.boundsError) {
    EXPECT_TRUE(Reported("Test_GetPixelsHighColor", c.boundsError));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixelsTest, ::testing::ValuesIn(KPixelsCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(NativeTest, LowColorIsTheDataSizeInBytes) {
  gC.iSize = 0;
  EXPECT_NE(Java_com_vyx_kiv_test_OS_Test_1GetPixelsLowColor(Env(), nullptr, 9), nullptr);
  EXPECT_EQ(CCalls(), "Size 9");
  EXPECT_TRUE(iJni.Called("NewByteArray"));
  iJni.Reset();
  gC = {};
  gC.iErrorCode = -5;
  EXPECT_EQ(Java_com_vyx_kiv_test_OS_Test_1GetPixelsLowColor(Env(), nullptr, 9), nullptr);
  EXPECT_TRUE(Reported("Test_GetPixelsLowColor", -5));
}

}  // namespace

// Every native of the table, with handles of 0, null strings and arrays and
// zeros, without a toolkit server: nothing is called through a handle of
// 0, nothing crashes, no session is kept, and each int, boolean and string
// native answers its failure value (the platform's name excepted, a
// constant).
namespace {

template <typename J> J Zero() { return J(); }

// Whether the native answered its failure value: 0, false or a null
// string. The records of the record-out natives are their outputs, left 0.
template <typename R, typename... J> bool CallWithZeros(JNIEnv* aEnv, R (*aNative)(JNIEnv*, jclass, J...)) {
  if constexpr (std::is_void_v<R>) {
    aNative(aEnv, nullptr, Zero<J>()...);
    return true;
  } else if constexpr (std::is_arithmetic_v<R> || std::is_same_v<R, jstring>) {
    return aNative(aEnv, nullptr, Zero<J>()...) == R();
  } else {
    aNative(aEnv, nullptr, Zero<J>()...);
    return true;
  }
}

struct TSweepRow {
  const char* name;
  bool (*call)(JNIEnv* aEnv);
};

#define KIV_SWEEP_ROW(aClass, aFamily, aOperation, ...) \
  {#aFamily "_" #aOperation,                            \
   [](JNIEnv* aEnv) { return CallWithZeros(aEnv, &KIV_NATIVE_NAME(aClass, aFamily, aOperation)); }},

const TSweepRow KSweepRows[] = {KIV_TEMPLATE_NATIVES(KIV_SWEEP_ROW)};

class SweepTest : public NativeTest, public ::testing::WithParamInterface<TSweepRow> {};

// The natives that answer without a handle (constants of the C interface)
// and the one whose null arrays are refused.
const char* const KConstantAnswers[] = {"Platform_GetName", "AbstractTextComponent_GetDefaultTextLimit",
                                        "AbstractTextComponent_GetDelimiter"};
const char* const KNullArraysThrow[] = {"Image_GetIndexedPalette"};

template <std::size_t N> bool Among(const std::string& aName, const char* const (&aNames)[N]) {
  return std::find(std::begin(aNames), std::end(aNames), aName) != std::end(aNames);
}

TEST_P(SweepTest, HandlesOf0AndNullArgumentsAnswerTheFailureValue) {
  const std::string name = GetParam().name;
  const bool failed = GetParam().call(Env());
  EXPECT_EQ(failed, !Among(name, KConstantAnswers));
  EXPECT_EQ(iJni.Called("ThrowNew"), Among(name, KNullArraysThrow));
  EXPECT_EQ(Dll::Tls(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Natives, SweepTest, ::testing::ValuesIn(KSweepRows),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace

// The input rules of the natives that take arrays, counts and sizes, over
// the library's own rows: a row that breaks its rule throws the named
// exception before anything is pinned (the C function is not called); one
// that keeps it pins its arrays and calls. The handle is not 0, so nothing
// is refused for it; there is no server to answer.
namespace {

struct TInputCase {
  const char* name;
  std::function<void(JNIEnv*, TFakeJni&)> call;
  const char* thrown;  // null: the C function is called
};

const char* const KIae = "java/lang/IllegalArgumentException";
const char* const KAioobe = "java/lang/ArrayIndexOutOfBoundsException";
const char* const KNpe = "java/lang/NullPointerException";

jint gInts[16];
jbyte gBytes[4][16];
// Arrays of the fake over the buffers above, aLength elements; -1: null.
jintArray Ints(TFakeJni& aJni, int aLength) { return aLength < 0 ? nullptr : aJni.Array<jintArray>(gInts, aLength); }
jbyteArray Bytes(TFakeJni& aJni, int aLength, int aWhich = 0) {
  return aLength < 0 ? nullptr : aJni.Array<jbyteArray>(gBytes[aWhich], aLength);
}

// Image_NewFromByteData of 3 by 2 pixels of 8 bits, 4 bytes a row: 7 bytes
// read; the palette arrays and size as given.
auto ByteImage(int aWidth, int aHeight, int aData, int aBytesPerLine, int aRed, int aGreen, int aBlue,
               int aPaletteSize) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_r7kt_OS_Image_1NewFromByteData(aEnv, nullptr, 1, aWidth, aHeight, Bytes(aJni, aData),
                                                    aBytesPerLine, 8, Bytes(aJni, aRed, 1), Bytes(aJni, aGreen, 2),
                                                    Bytes(aJni, aBlue, 3), aPaletteSize, -1);
  };
}
auto IntImage(int aWidth, int aHeight, int aData, int aAlpha) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_r7kt_OS_Image_1NewFromIntData(aEnv, nullptr, 1, aWidth, aHeight, Ints(aJni, aData), 24, 0, 255,
                                                   Bytes(aJni, aAlpha));
  };
}
// Image_GetRGB of a region into an array of aLength ints.
auto Rgb(int aWidth, int aHeight, int aOffset, int aScanSize, int aLength) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_r7kt_OS_Image_1GetRGB(aEnv, nullptr, 7, 0, 0, aWidth, aHeight, aOffset, aScanSize,
                                           Ints(aJni, aLength));
  };
}
// A native of an array and its count, (handle, array, count[, more]).
template <typename TArray> auto Counted(void (*aNative)(JNIEnv*, jclass, jint, TArray, jint), int aArray, int aCount) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    if constexpr (std::is_same_v<TArray, jintArray>) {
      aNative(aEnv, nullptr, 7, Ints(aJni, aArray), aCount);
    } else {
      aNative(aEnv, nullptr, 7, Bytes(aJni, aArray), aCount);
    }
  };
}
auto Sound(int aArray, int aCount) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_eswt_OS_Sound_1Play(aEnv, nullptr, 7, Bytes(aJni, aArray), aCount, 1);
  };
}
auto FileData(int aArray, int aCount) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_r7kt_OS_Image_1NewFromFileData(aEnv, nullptr, 1, Bytes(aJni, aArray), aCount);
  };
}
auto Palette(int aRed, int aGreen, int aBlue) {
  return [=](JNIEnv* aEnv, TFakeJni& aJni) {
    Java_com_vyx_kiv_eswt_OS_Image_1GetIndexedPalette(aEnv, nullptr, 7, Bytes(aJni, aRed, 1), Bytes(aJni, aGreen, 2),
                                                      Bytes(aJni, aBlue, 3));
  };
}

const TInputCase KInputCases[] = {
    {"DrawPolygonFits", Counted(&Java_com_vyx_kiv_r7kt_OS_Graphics_1DrawPolygon, 4, 4), nullptr},
    {"DrawPolygonPastTheEnd", Counted(&Java_com_vyx_kiv_r7kt_OS_Graphics_1DrawPolygon, 4, 5), KAioobe},
    {"DrawPolylineNegative", Counted(&Java_com_vyx_kiv_r7kt_OS_Graphics_1DrawPolyline, 4, -2), KIae},
    {"FillPolygonNull", Counted(&Java_com_vyx_kiv_r7kt_OS_Graphics_1FillPolygon, -1, 2), KNpe},
    {"FillPolygonNullOfNone", Counted(&Java_com_vyx_kiv_r7kt_OS_Graphics_1FillPolygon, -1, 0), nullptr},
    {"SelectIndicesPastTheEnd", Counted(&Java_com_vyx_kiv_eswt_OS_List_1SelectIndices, 2, 3), KAioobe},
    {"SelectIndicesNegative", Counted(&Java_com_vyx_kiv_eswt_OS_List_1SelectIndices, 2, -1), KIae},
    {"SoundFits", Sound(3, 3), nullptr},
    {"SoundPastTheEnd", Sound(3, 4), KAioobe},
    {"SoundNegative", Sound(3, -1), KIae},
    {"FileDataNull", FileData(-1, 3), KNpe},
    {"FileDataPastTheEnd", FileData(2, 3), KAioobe},
    {"FileDataNegative", FileData(2, -3), KIae},
    // Rows of bytes: (height - 1) x bytesPerLine + one row of width pixels.
    {"ByteDataFits", ByteImage(3, 2, 7, 4, -1, -1, -1, 0), nullptr},
    {"ByteDataOneShort", ByteImage(3, 2, 6, 4, -1, -1, -1, 0), KAioobe},
    {"ByteDataNull", ByteImage(3, 2, -1, 4, -1, -1, -1, 0), KNpe},
    {"ByteDataRowsPastAnInt", ByteImage(1, 0x7FFFFFFF, 16, 0x7FFFFFFF, -1, -1, -1, 0), KAioobe},
    // A shape the image refuses is the image's to answer.
    {"ByteDataNegativeWidthGoesToTheImage", ByteImage(-3, 2, -1, 4, -1, -1, -1, 0), nullptr},
    {"PaletteFits", ByteImage(3, 2, 7, 4, 4, 4, 4, 4), nullptr},
    {"PaletteGreenShort", ByteImage(3, 2, 7, 4, 4, 3, 4, 4), KAioobe},
    {"PaletteBlueNull", ByteImage(3, 2, 7, 4, 4, 4, -1, 4), KNpe},
    {"PaletteOfNoneMayBeNull", ByteImage(3, 2, 7, 4, -1, -1, -1, 0), nullptr},
    {"IntDataFits", IntImage(3, 2, 6, 6), nullptr},
    {"IntDataWithoutAlpha", IntImage(3, 2, 6, -1), nullptr},
    {"IntDataShort", IntImage(3, 2, 5, -1), KAioobe},
    {"IntDataAlphaShort", IntImage(3, 2, 6, 5), KAioobe},
    {"IntDataNull", IntImage(3, 2, -1, -1), KNpe},
    {"IntDataPastAnInt", IntImage(65536, 65537, 16, -1), KAioobe},
    {"IntDataNegativeGoesToTheImage", IntImage(-3, 2, -1, -1), nullptr},
    // offset + row x scanSize + column inside the array, rows either way.
    {"RgbFits", Rgb(3, 2, 0, 3, 6), nullptr},
    {"RgbOneShort", Rgb(3, 2, 0, 3, 5), KAioobe},
    {"RgbNegativeScanFits", Rgb(3, 2, 3, -3, 6), nullptr},
    {"RgbNegativeScanBeforeTheStart", Rgb(3, 2, 2, -3, 6), KAioobe},
    {"RgbNegativeOffset", Rgb(3, 2, -1, 3, 6), KAioobe},
    {"RgbPastAnInt", Rgb(2, 0x40000000, 0, 4, 16), KAioobe},
    {"RgbNegativeWidth", Rgb(-1, 2, 0, 3, 6), KIae},
    {"RgbNull", Rgb(3, 2, 0, 3, -1), KNpe},
    {"RgbEmptyRegionReadsNothing", Rgb(0, 2, 0, 3, -1), nullptr},
    {"PaletteArraysOfAnyLength", Palette(2, 0, 5), nullptr},
    {"PaletteArrayNull", Palette(2, -1, 5), KNpe},
};

class InputTest : public NativeTest, public ::testing::WithParamInterface<TInputCase> {};

TEST_P(InputTest, IsCheckedBeforeAnythingIsPinned) {
  const TInputCase& c = GetParam();
  c.call(Env(), iJni);
  const bool pinned = iJni.Called("GetIntArrayElements") || iJni.Called("GetByteArrayElements");
  if (c.thrown) {
    EXPECT_TRUE(iJni.Called("ThrowNew"));
    EXPECT_EQ(Joined(iJni.iClasses), c.thrown);
    EXPECT_FALSE(pinned) << iJni.Calls();
  } else {
    EXPECT_FALSE(iJni.Called("ThrowNew")) << Strings();
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, InputTest, ::testing::ValuesIn(KInputCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace
