// Basic types and language macros of the emulator platform.
#ifndef E32DEF_H
#define E32DEF_H

#include <stddef.h>
#include <stdint.h>

typedef void TAny;
typedef signed char TInt8;
typedef unsigned char TUint8;
typedef short int TInt16;
typedef unsigned short int TUint16;
typedef int TInt32;
typedef unsigned int TUint32;
typedef int TInt;
typedef unsigned int TUint;
typedef long long TInt64;
typedef unsigned long long TUint64;
typedef float TReal32;
typedef double TReal64;
typedef double TReal;
typedef unsigned char TText8;
#ifdef __cplusplus
typedef char16_t TText16;
#else
typedef uint16_t TText16;
#endif
typedef TText16 TText;
typedef int TBool;

enum TTrue { EFalse = 0, ETrue = 1 };

// Exports of the system's libraries are reached through their ordinal
// tables, so the declarations carry no visibility of their own.
#define IMPORT_C
#define EXPORT_C

#define NONSHARABLE_CLASS(x) class x
#define NONSHARABLE_STRUCT(x) struct x

// The offset of member f in class c, also in classes with virtual
// functions (where offsetof is not defined): read from the pointer to the
// member, which the C++ ABI of this platform's compilers represents as the
// member's offset in the class.
#ifdef __cplusplus
template <typename TClass, typename TOwner, typename TMember> inline TInt MemberOffset(TMember TOwner::*aMember) {
  TMember TClass::*member = aMember;
  static_assert(sizeof member == sizeof(ptrdiff_t));
  return TInt(__builtin_bit_cast(ptrdiff_t, member));
}
#define _FOFF(c, f) (MemberOffset<c>(&c::f))
#endif

#define KMaxTInt 0x7fffffff
#define KMinTInt (-KMaxTInt - 1)
#define KMaxTUint 0xffffffffu

#endif
