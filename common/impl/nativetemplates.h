// The templates of the JNI natives. Every native converts its Java
// arguments, calls the C function of its own name with an error record,
// releases what it pinned, reports a toolkit error through
// KIV_ErrorHandler under the C function's name and converts the result.
//
// The arguments convert by their Java type, in parameter order: int as it
// is, boolean as 1 or 0, char as a 16-bit character, String as a view over
// its pinned characters (null as an empty view), int[] and byte[] as their
// pinned elements (null as null), released with mode 0 after the call. A
// pin that fails releases what was pinned before it and calls nothing.
// The templates name what the native does with the result:
//   Scalar         int, boolean (non-zero is true) or void
//   StringOut      a String from a native string with a free flag
//   StringListOut  a String[] from a native string list with a free flag
//   RecordOut<K>   an int[] from two or four int outputs (K: Rect, Point,
//                  Insets, PaletteMasks), the C function's first output
//                  element 0
//   IntListOut     an int[] from a native int array, its length and flag
//                  (null from a handle other than 0: out of memory)
//   StringOutOrNoMemory  StringOut of a C function that answers null only
//                  when memory ran out: OutOfMemoryError instead of null
//   PixelsOut<K>   an int[] or byte[] of an image's pixels (K: HighColor,
//                  LowColor), sized by a first C call
//   ShortestLength<I...>  Scalar with one more argument after the Java
//                  ones: the length of the shortest of the arrays I
// Checked<T, checks...> runs T once the element counts and regions of the
// checks (Elements, NotNull, ByteRows, PaletteEntries, IntPixels,
// RgbRegion) have been checked against the arrays in 64 bits; a failed
// check throws and calls nothing.
// After an error or a pending exception every native answers 0, false,
// null or nothing; a result the C function flagged for freeing is freed on
// every path.
#ifndef NATIVETEMPLATES_H
#define NATIVETEMPLATES_H

#include <jni.h>
#include <kivinterface.h>
#include <typeconverter.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "jnihelpers.h"

namespace kivnative {

// One Java argument in its C form: Pin converts it (false: a pending
// exception, nothing left pinned), Value is what the C function gets,
// Release undoes the pin.
template <typename J> class TJavaArg;

template <> class TJavaArg<jint> {
public:
  bool Pin(JNIEnv*, jint aValue) {
    iValue = aValue;
    return true;
  }
  int Value() const { return iValue; }
  void Release(JNIEnv*) {}

private:
  jint iValue = 0;
};

template <> class TJavaArg<jboolean> {
public:
  bool Pin(JNIEnv*, jboolean aValue) {
    iValue = aValue != 0 ? 1 : 0;
    return true;
  }
  int Value() const { return iValue; }
  void Release(JNIEnv*) {}

private:
  int iValue = 0;
};

template <> class TJavaArg<jchar> {
public:
  bool Pin(JNIEnv*, jchar aValue) {
    iValue = TText16(aValue);
    return true;
  }
  TText16 Value() const { return iValue; }
  void Release(JNIEnv*) {}

private:
  TText16 iValue = 0;
};

// The characters pass as UTF-16 code units as they stand, unpaired
// surrogates too.
template <> class TJavaArg<jstring> {
public:
  bool Pin(JNIEnv* aEnv, jstring aString) {
    const jchar* chars = aString ? aEnv->GetStringChars(aString, nullptr) : nullptr;
    if (aEnv->ExceptionCheck()) {
      return false;
    }
    const jsize length = aString ? aEnv->GetStringLength(aString) : 0;
    iView = convertToNativeString(reinterpret_cast<const TText16*>(chars), length, &iFree);
    iString = aString;
    iChars = chars;
    if (!iView) {
      Release(aEnv);
      throwOutOfMemoryError(aEnv, "Failed to allocate space for a string");
      return false;
    }
    return true;
  }
  TDesC16* Value() const { return iView; }
  void Release(JNIEnv* aEnv) {
    if (iView && iFree) {
      freeNativeString(iView);
    }
    if (iString) {
      aEnv->ReleaseStringChars(iString, iChars);
    }
  }

private:
  jstring iString = nullptr;
  const jchar* iChars = nullptr;
  TDesC16* iView = nullptr;
  int iFree = 0;
};

// Elements copied back and the pin freed on release, so that what the C
// function wrote reaches Java.
template <typename TArray, typename TElement, typename TCElement> class TArrayArg {
public:
  typedef TElement* (JNIEnv::*TGet)(TArray, jboolean*);
  typedef void (JNIEnv::*TRelease)(TArray, TElement*, jint);
  bool Pin(JNIEnv* aEnv, TArray aArray, TGet aGet) {
    iElements = aArray ? (aEnv->*aGet)(aArray, nullptr) : nullptr;
    if (aEnv->ExceptionCheck()) {
      return false;
    }
    iArray = aArray;
    return true;
  }
  TCElement* Value() const { return reinterpret_cast<TCElement*>(iElements); }
  void Release(JNIEnv* aEnv, TRelease aRelease) {
    if (iArray) {
      (aEnv->*aRelease)(iArray, iElements, 0);
    }
  }

private:
  TArray iArray = nullptr;
  TElement* iElements = nullptr;
};

template <> class TJavaArg<jintArray> : public TArrayArg<jintArray, jint, int> {
public:
  bool Pin(JNIEnv* aEnv, jintArray aArray) { return TArrayArg::Pin(aEnv, aArray, &JNIEnv::GetIntArrayElements); }
  void Release(JNIEnv* aEnv) { TArrayArg::Release(aEnv, &JNIEnv::ReleaseIntArrayElements); }
};

template <> class TJavaArg<jbyteArray> : public TArrayArg<jbyteArray, jbyte, TUint8> {
public:
  bool Pin(JNIEnv* aEnv, jbyteArray aArray) { return TArrayArg::Pin(aEnv, aArray, &JNIEnv::GetByteArrayElements); }
  void Release(JNIEnv* aEnv) { TArrayArg::Release(aEnv, &JNIEnv::ReleaseByteArrayElements); }
};

// The arguments of one call, pinned in parameter order and released in
// parameter order.
template <typename... J> class TPins {
public:
  bool Pin(JNIEnv* aEnv, J... aArgs) { return PinAll(aEnv, std::index_sequence_for<J...>(), aArgs...); }
  void Release(JNIEnv* aEnv) { ReleaseAll(aEnv, std::index_sequence_for<J...>()); }
  // The C function with the converted arguments, then aMore; a void
  // function answers 0.
  template <typename F, typename... TMore> auto Call(F* aFunction, TMore... aMore) {
    return CallWith(std::index_sequence_for<J...>(), aFunction, aMore...);
  }

private:
  template <std::size_t... I> bool PinAll([[maybe_unused]] JNIEnv* aEnv, std::index_sequence<I...>, J... aArgs) {
    const bool pinned = ((std::get<I>(iArgs).Pin(aEnv, aArgs) && ++iPinned) && ...);
    if (!pinned) {
      Release(aEnv);
    }
    return pinned;
  }
  template <std::size_t... I, typename F, typename... TMore>
  auto CallWith(std::index_sequence<I...>, F* aFunction, TMore... aMore) {
    if constexpr (std::is_void_v<std::invoke_result_t<F*, decltype(std::get<I>(iArgs).Value())..., TMore...>>) {
      aFunction(std::get<I>(iArgs).Value()..., aMore...);
      return 0;
    } else {
      return aFunction(std::get<I>(iArgs).Value()..., aMore...);
    }
  }
  template <std::size_t... I> void ReleaseAll([[maybe_unused]] JNIEnv* aEnv, std::index_sequence<I...>) {
    ((I < iPinned ? std::get<I>(iArgs).Release(aEnv) : void()), ...);
    iPinned = 0;
  }

  std::tuple<TJavaArg<J>...> iArgs;
  std::size_t iPinned = 0;
};

template <typename R> R Failure() {
  if constexpr (!std::is_void_v<R>) {
    return R();
  }
}

// Reports a set error code; true when there was one.
inline bool Reported(JNIEnv* aEnv, const char* aName, KIV_ErrorStruct& aError) {
  if (aError.error_code == 0) {
    return false;
  }
  KIV_ErrorHandler(aEnv, aName, &aError);
  return true;
}

// One call of the C function: pins, calls with aMore and the record,
// releases. aDone gets the C result and whether an error was reported,
// and answers the native's result.
template <typename R, typename F, typename... J, typename TDone, typename... TMore>
R Around(JNIEnv* aEnv, const char* aName, F* aFunction, std::tuple<J...> aArgs, TDone aDone, TMore... aMore) {
  TPins<J...> pins;
  if (!std::apply([&](J... aValues) { return pins.Pin(aEnv, aValues...); }, aArgs)) {
    return Failure<R>();
  }
  KIV_ErrorStruct error;
  error.error_code = 0;
  auto result = pins.Call(aFunction, aMore..., &error);
  pins.Release(aEnv);
  return aDone(result, Reported(aEnv, aName, error));
}

struct Scalar {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    return Around<R>(aEnv, aName, aFunction, std::tuple<J...>(aArgs...), [](auto aResult, bool aFailed) -> R {
      if constexpr (std::is_void_v<R>) {
        return;
      } else if constexpr (std::is_same_v<R, jboolean>) {
        return !aFailed && aResult != 0 ? JNI_TRUE : JNI_FALSE;
      } else {
        return aFailed ? R() : R(aResult);
      }
    });
  }
};

// Whether the call names an object: no handle parameter, or a first
// handle other than 0 (the C function refuses 0 with a null answer).
template <typename... J> bool HandleGiven(const std::tuple<J...>& aArgs) {
  if constexpr (sizeof...(J) == 0) {
    return true;
  } else if constexpr (std::is_same_v<std::tuple_element_t<0, std::tuple<J...>>, jint>) {
    return std::get<0>(aArgs) != 0;
  } else {
    return true;
  }
}

// A null result that only a lack of memory explains: OutOfMemoryError,
// so that Java never mistakes it for an answer.
inline void NoMemoryUnlessPending(JNIEnv* aEnv) {
  if (!aEnv->ExceptionCheck()) {
    throwOutOfMemoryError(aEnv, "Failed to allocate space for the result");
  }
}

// A native result of the C function with a free flag, converted by
// aConvert and freed by aFree when flagged, also after an error. With
// aNullIsNoMemory a null result of a call naming an object throws
// OutOfMemoryError.
template <typename R, typename F, typename... J, typename TConvert, typename TFree>
R FlaggedOut(JNIEnv* aEnv, const char* aName, F* aFunction, std::tuple<J...> aArgs, TConvert aConvert, TFree aFree,
             bool aNullIsNoMemory = false) {
  int shouldFree = 0;
  const bool given = HandleGiven(aArgs);
  return Around<R>(
      aEnv, aName, aFunction, aArgs,
      [&](auto aResult, bool aFailed) -> R {
        const R converted = aFailed ? R() : aConvert(aEnv, aResult);
        if (aResult && shouldFree) {
          aFree(aResult);
        }
        if (!aFailed && !aResult && aNullIsNoMemory && given) {
          NoMemoryUnlessPending(aEnv);
        }
        return converted;
      },
      &shouldFree);
}

template <bool aNullIsNoMemory> struct TStringOut {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    return FlaggedOut<R>(aEnv, aName, aFunction, std::tuple<J...>(aArgs...), &convertToJavaString, &freeNativeString,
                         aNullIsNoMemory);
  }
};
typedef TStringOut<false> StringOut;
typedef TStringOut<true> StringOutOrNoMemory;

struct StringListOut {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    return FlaggedOut<R>(aEnv, aName, aFunction, std::tuple<J...>(aArgs...), &convertToJavaStringArray,
                         &freeNativeStringArray);
  }
};

// The records of RecordOut.
struct Rect {
  static jintArray Make(JNIEnv* aEnv, const int* aOut) {
    return createJavaRect(aEnv, aOut[0], aOut[1], aOut[2], aOut[3]);
  }
  static const int KCount = 4;
};
struct Point {
  static jintArray Make(JNIEnv* aEnv, const int* aOut) { return createJavaPoint(aEnv, aOut[0], aOut[1]); }
  static const int KCount = 2;
};
struct Insets {
  static jintArray Make(JNIEnv* aEnv, const int* aOut) {
    return createJavaInsets(aEnv, aOut[0], aOut[1], aOut[2], aOut[3]);
  }
  static const int KCount = 4;
};
struct PaletteMasks {
  static jintArray Make(JNIEnv* aEnv, const int* aOut) {
    return createJavaPaletteMasks(aEnv, aOut[0], aOut[1], aOut[2], aOut[3]);
  }
  static const int KCount = 4;
};

template <typename K> struct RecordOut {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    int out[K::KCount] = {};
    const auto done = [&](auto, bool aFailed) -> R { return aFailed ? nullptr : K::Make(aEnv, out); };
    const std::tuple<J...> args(aArgs...);
    if constexpr (K::KCount == 2) {
      return Around<R>(aEnv, aName, aFunction, args, done, &out[0], &out[1]);
    } else {
      return Around<R>(aEnv, aName, aFunction, args, done, &out[0], &out[1], &out[2], &out[3]);
    }
  }
};

struct IntListOut {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    int length = 0;
    int shouldFree = 0;
    const std::tuple<J...> args(aArgs...);
    const bool given = HandleGiven(args);
    return Around<R>(
        aEnv, aName, aFunction, args,
        [&](int* aIndices, bool aFailed) -> R {
          // The C function answers an array, empty when nothing is
          // selected; null only for a handle of 0 or without memory.
          if (!aFailed && !aIndices) {
            if (given) {
              NoMemoryUnlessPending(aEnv);
            }
            return nullptr;
          }
          jintArray array = aFailed ? nullptr : aEnv->NewIntArray(length > 0 ? length : 0);
          if (array && length > 0) {
            aEnv->SetIntArrayRegion(array, 0, length, aIndices);
          }
          if (aIndices && shouldFree) {
            freeNativeIntArray(aIndices);
          }
          return array;
        },
        &length, &shouldFree);
  }
};

// Throws a new exception of the class with the message.
inline void Throw(JNIEnv* aEnv, const char* aClass, const char* aMessage) {
  if (jclass type = aEnv->FindClass(aClass)) {
    aEnv->ThrowNew(type, aMessage);
  }
}

// The pixel counts: width times height of the image's bounds (aBounds), in
// 64 bits; the size of its packed pixel data in bytes (aSize).
template <void (*aBounds)(int, int*, int*, int*, int*, KIV_ErrorStruct*)> struct HighColorBy {
  typedef jintArray TArray;
  static long long Count(int aImage, KIV_ErrorStruct* aError) {
    int x = 0, y = 0, width = 0, height = 0;
    aBounds(aImage, &x, &y, &width, &height, aError);
    return width < 0 || height < 0 ? -1 : (long long)width * height;
  }
  static jintArray New(JNIEnv* aEnv, jsize aCount) { return aEnv->NewIntArray(aCount); }
};
template <int (*aSize)(int, KIV_ErrorStruct*)> struct LowColorBy {
  typedef jbyteArray TArray;
  static long long Count(int aImage, KIV_ErrorStruct* aError) { return aSize(aImage, aError); }
  static jbyteArray New(JNIEnv* aEnv, jsize aCount) { return aEnv->NewByteArray(aCount); }
};
typedef HighColorBy<&Image_GetBounds> HighColor;
typedef LowColorBy<&Image_GetSize> LowColor;

template <typename K> struct PixelsOut {
  template <typename R, typename F> static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, jint aImage) {
    // A handle of 0 names no image: its C functions refuse it, and the
    // native answers its failure value rather than an empty array.
    if (aImage == 0) {
      return nullptr;
    }
    KIV_ErrorStruct error;
    error.error_code = 0;
    const long long count = K::Count(aImage, &error);
    if (Reported(aEnv, aName, error)) {
      return nullptr;
    }
    if (count < 0) {
      Throw(aEnv, "java/lang/IllegalArgumentException", "negative image size");
      return nullptr;
    }
    if (count > INT_MAX) {
      throwOutOfMemoryError(aEnv, "Failed to allocate space for the pixels");
      return nullptr;
    }
    typename K::TArray array = K::New(aEnv, jsize(count));
    if (aEnv->ExceptionCheck() || count == 0) {
      return aEnv->ExceptionCheck() ? nullptr : array;
    }
    TJavaArg<typename K::TArray> pixels;
    if (!pixels.Pin(aEnv, array)) {
      return array;
    }
    error.error_code = 0;
    aFunction(aImage, pixels.Value(), jsize(count), &error);
    pixels.Release(aEnv);
    return Reported(aEnv, aName, error) ? nullptr : array;
  }
};

// An element count checked against its array before anything is pinned:
// parameter aCount (counting from 0 after the class) gives how many units
// of aPerUnit elements of parameter aArray are used. A negative count
// throws IllegalArgumentException, a null array with a positive count
// NullPointerException, and more elements than the array has
// ArrayIndexOutOfBoundsException.
template <std::size_t aArray, std::size_t aCount, int aPerUnit = 1> struct Elements {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    const jint count = std::get<aCount>(args);
    const jarray array = std::get<aArray>(args);
    if (count < 0) {
      Throw(aEnv, "java/lang/IllegalArgumentException", "negative element count");
      return false;
    }
    if (count == 0) {
      return true;
    }
    if (!array) {
      Throw(aEnv, "java/lang/NullPointerException", "no array for the element count");
      return false;
    }
    if ((long long)count * aPerUnit > aEnv->GetArrayLength(array)) {
      Throw(aEnv, "java/lang/ArrayIndexOutOfBoundsException", "element count past the array's length");
      return false;
    }
    return true;
  }
};

// Parameter aArray, null or not, must hold the elements [aLow, aHigh) that
// the C function reads or writes (aLow < aHigh): a null array throws
// NullPointerException, a range outside it ArrayIndexOutOfBoundsException.
inline bool Holds(JNIEnv* aEnv, jarray aArray, long long aLow, long long aHigh) {
  if (!aArray) {
    Throw(aEnv, "java/lang/NullPointerException", "no array for the elements");
    return false;
  }
  if (aLow < 0 || aHigh > aEnv->GetArrayLength(aArray)) {
    Throw(aEnv, "java/lang/ArrayIndexOutOfBoundsException", "elements past the array's bounds");
    return false;
  }
  return true;
}

// Arrays the C function writes whatever the other arguments say.
template <std::size_t... aArrays> struct NotNull {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    if ((std::get<aArrays>(args) && ...)) {
      return true;
    }
    Throw(aEnv, "java/lang/NullPointerException", "no array to fill");
    return false;
  }
};

// Rows of packed pixels: height rows of bytesPerLine bytes, the last only
// as long as width pixels of depth bits. Shapes the image cannot have
// (negative or zero sizes, no depth) are left to the image, which refuses
// them.
template <std::size_t aWidth, std::size_t aHeight, std::size_t aData, std::size_t aBytesPerLine, std::size_t aDepth>
struct ByteRows {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    const long long width = std::get<aWidth>(args), height = std::get<aHeight>(args);
    const long long bytesPerLine = std::get<aBytesPerLine>(args), depth = std::get<aDepth>(args);
    if (width <= 0 || height <= 0 || bytesPerLine < 0 || depth <= 0) {
      return true;
    }
    return Holds(aEnv, std::get<aData>(args), 0, (height - 1) * bytesPerLine + (width * depth + 7) / 8);
  }
};

// A palette of paletteSize entries in each of its arrays; none at all for
// a size of 0 or less, when the arrays may be null.
template <std::size_t aSize, std::size_t... aArrays> struct PaletteEntries {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    const jint size = std::get<aSize>(args);
    return size <= 0 || (Holds(aEnv, std::get<aArrays>(args), 0, size) && ...);
  }
};

// width times height ints of pixels, and as many alpha bytes when the
// alpha array is given.
template <std::size_t aWidth, std::size_t aHeight, std::size_t aData, std::size_t aAlpha> struct IntPixels {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    const long long width = std::get<aWidth>(args), height = std::get<aHeight>(args);
    if (width <= 0 || height <= 0) {
      return true;
    }
    const jbyteArray alpha = std::get<aAlpha>(args);
    return Holds(aEnv, std::get<aData>(args), 0, width * height) && (!alpha || Holds(aEnv, alpha, 0, width * height));
  }
};

// A region of width by height pixels written at offset + row x scanSize +
// column; scanSize may be negative (rows upwards). A negative width or
// height throws IllegalArgumentException.
template <std::size_t aWidth, std::size_t aHeight, std::size_t aOffset, std::size_t aScanSize, std::size_t aArray>
struct RgbRegion {
  template <typename... J> static bool Ok(JNIEnv* aEnv, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    const long long width = std::get<aWidth>(args), height = std::get<aHeight>(args);
    if (width < 0 || height < 0) {
      Throw(aEnv, "java/lang/IllegalArgumentException", "negative region size");
      return false;
    }
    if (width == 0 || height == 0) {
      return true;
    }
    const long long offset = std::get<aOffset>(args), lastRow = (height - 1) * (long long)std::get<aScanSize>(args);
    return Holds(aEnv, std::get<aArray>(args), offset + (lastRow < 0 ? lastRow : 0),
                 offset + (lastRow > 0 ? lastRow : 0) + width);
  }
};

// Scalar, the C function getting the length of the shortest of the arrays
// aArrays after the Java arguments: it writes no more entries than that.
template <std::size_t... aArrays> struct ShortestLength {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    const std::tuple<J...> args(aArgs...);
    jsize shortest = INT_MAX;
    ((shortest = std::min(shortest, aEnv->GetArrayLength(std::get<aArrays>(args)))), ...);
    return Around<R>(
        aEnv, aName, aFunction, args, [](auto, bool) {}, shortest);
  }
};

template <typename T, typename... TChecks> struct Checked {
  template <typename R, typename F, typename... J>
  static R Run(JNIEnv* aEnv, const char* aName, F* aFunction, J... aArgs) {
    if (!(TChecks::Ok(aEnv, aArgs...) && ...)) {
      return Failure<R>();
    }
    return T::template Run<R>(aEnv, aName, aFunction, aArgs...);
  }
};

}  // namespace kivnative

// The parameters and arguments of a native from its Java parameter types.
#define KIV_CAT_(a, b) a##b
#define KIV_CAT(a, b) KIV_CAT_(a, b)
#define KIV_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, n, ...) n
#define KIV_COUNT(...) KIV_COUNT_(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define KIV_NATIVE_PARAMS(...) __VA_OPT__(KIV_CAT(KIV_P_, KIV_COUNT(__VA_ARGS__))(__VA_ARGS__))
#define KIV_NATIVE_ARGS(...) __VA_OPT__(KIV_CAT(KIV_A_, KIV_COUNT(__VA_ARGS__))(__VA_ARGS__))
#define KIV_P_1(t0) , t0 p0
#define KIV_P_2(t0, t1) KIV_P_1(t0), t1 p1
#define KIV_P_3(t0, t1, t2) KIV_P_2(t0, t1), t2 p2
#define KIV_P_4(t0, t1, t2, t3) KIV_P_3(t0, t1, t2), t3 p3
#define KIV_P_5(t0, t1, t2, t3, t4) KIV_P_4(t0, t1, t2, t3), t4 p4
#define KIV_P_6(t0, t1, t2, t3, t4, t5) KIV_P_5(t0, t1, t2, t3, t4), t5 p5
#define KIV_P_7(t0, t1, t2, t3, t4, t5, t6) KIV_P_6(t0, t1, t2, t3, t4, t5), t6 p6
#define KIV_P_8(t0, t1, t2, t3, t4, t5, t6, t7) KIV_P_7(t0, t1, t2, t3, t4, t5, t6), t7 p7
#define KIV_P_9(t0, t1, t2, t3, t4, t5, t6, t7, t8) KIV_P_8(t0, t1, t2, t3, t4, t5, t6, t7), t8 p8
#define KIV_P_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9) KIV_P_9(t0, t1, t2, t3, t4, t5, t6, t7, t8), t9 p9
#define KIV_P_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10) KIV_P_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9), t10 p10
#define KIV_P_12(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11) \
  KIV_P_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10), t11 p11
#define KIV_A_1(t0) , p0
#define KIV_A_2(t0, t1) KIV_A_1(t0), p1
#define KIV_A_3(t0, t1, t2) KIV_A_2(t0, t1), p2
#define KIV_A_4(t0, t1, t2, t3) KIV_A_3(t0, t1, t2), p3
#define KIV_A_5(t0, t1, t2, t3, t4) KIV_A_4(t0, t1, t2, t3), p4
#define KIV_A_6(t0, t1, t2, t3, t4, t5) KIV_A_5(t0, t1, t2, t3, t4), p5
#define KIV_A_7(t0, t1, t2, t3, t4, t5, t6) KIV_A_6(t0, t1, t2, t3, t4, t5), p6
#define KIV_A_8(t0, t1, t2, t3, t4, t5, t6, t7) KIV_A_7(t0, t1, t2, t3, t4, t5, t6), p7
#define KIV_A_9(t0, t1, t2, t3, t4, t5, t6, t7, t8) KIV_A_8(t0, t1, t2, t3, t4, t5, t6, t7), p8
#define KIV_A_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9) KIV_A_9(t0, t1, t2, t3, t4, t5, t6, t7, t8), p9
#define KIV_A_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10) KIV_A_10(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9), p10
#define KIV_A_12(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11) \
  KIV_A_11(t0, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10), p11

// The JNI name of a native of the table.
#define KIV_NATIVE_NAME(aClass, aFamily, aOperation) Java_com_vyx_kiv_##aClass##_OS_##aFamily##_1##aOperation

// Defines one row of the native table: the native of its JNI name, the
// template run around the C function family_operation.
#define KIV_DEFINE_NATIVE(aClass, aFamily, aOperation, aResult, aParams, ...)                   \
  extern "C" JNIEXPORT aResult JNICALL KIV_NATIVE_NAME(aClass, aFamily, aOperation)(            \
      JNIEnv * aEnv, jclass KIV_NATIVE_PARAMS aParams) {                                        \
    using namespace kivnative;                                                                  \
    return __VA_ARGS__::template Run<aResult>(aEnv, #aFamily "_" #aOperation,                   \
                                              &aFamily##_##aOperation KIV_NATIVE_ARGS aParams); \
  }

#endif
