/* File version information. */
#ifndef KIV_WINVER_H
#define KIV_WINVER_H

#include <windows.h>

#define VS_FFI_SIGNATURE 0xFEEF04BDu

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS; /* first number in the upper, second in the lower 16 bits */
    DWORD dwFileVersionLS; /* third and fourth */
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

/* Bytes of the version information of a file; 0 when it has none. */
DWORD GetFileVersionInfoSize(LPCTSTR pszFile, DWORD *pdwHandle);
BOOL GetFileVersionInfo(LPCTSTR pszFile, DWORD dwHandle, DWORD dwLen, LPVOID pData);
/* Finds a value in a version block; the root block "\\" is the fixed file
 * information. */
BOOL VerQueryValue(const void *pBlock, LPCTSTR pszSubBlock, LPVOID *ppBuffer, UINT *puLen);

#endif
