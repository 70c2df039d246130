/*
 * Answers version queries from a table that SetFileVersion fills, keyed by file name folded to
 * lower case. A file's version block is just a copy of its VS_FIXEDFILEINFO. Callers size a buffer
 * with GetFileVersionInfoSize, fill it with GetFileVersionInfo, and read it back with
 * VerQueryValue on the root block, a single backslash.
 */
#include <win32sim.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "sim_internal.h"

namespace {

std::map<std::string, VS_FIXEDFILEINFO> g_versions;

/* File names compare without regard to case, as on Windows. */
std::string Key(const std::string &file)
{
    std::string key = file;
    // The cast to unsigned char keeps bytes above 127 in range for tolower.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

const VS_FIXEDFILEINFO *Find(LPCTSTR pszFile)
{
    if (!pszFile)
        return nullptr;
    auto it = g_versions.find(Key(pszFile));
    return it == g_versions.end() ? nullptr : &it->second;
}

} // namespace

/* A file's version block is its fixed file information alone. */
DWORD GetFileVersionInfoSize(LPCTSTR pszFile, DWORD *pdwHandle)
{
    // The handle is always 0, and GetFileVersionInfo ignores it.
    if (pdwHandle)
        *pdwHandle = 0;
    return Find(pszFile) ? sizeof(VS_FIXEDFILEINFO) : 0;
}

BOOL GetFileVersionInfo(LPCTSTR pszFile, DWORD, DWORD dwLen, LPVOID pData)
{
    const VS_FIXEDFILEINFO *psInfo = Find(pszFile);
    // Fails when the buffer is smaller than the fixed info; the size from GetFileVersionInfoSize
    // is enough.
    if (!psInfo || !pData || dwLen < sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    std::memcpy(pData, psInfo, sizeof(VS_FIXEDFILEINFO));
    return TRUE;
}

BOOL VerQueryValue(const void *pBlock, LPCTSTR pszSubBlock, LPVOID *ppBuffer, UINT *puLen)
{
    if (!pBlock || !pszSubBlock || std::strcmp(pszSubBlock, "\\") != 0 || !ppBuffer || !puLen)
        return FALSE;
    const auto *psInfo = static_cast<const VS_FIXEDFILEINFO *>(pBlock);
    // Rejects any block whose first field lacks the signature, such as a zeroed buffer.
    if (psInfo->dwSignature != VS_FFI_SIGNATURE)
        return FALSE;
    *ppBuffer = const_cast<VS_FIXEDFILEINFO *>(psInfo);
    *puLen = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}

void win32sim::SetFileVersion(const std::string &file, DWORD dwMS, DWORD dwLS)
{
    VS_FIXEDFILEINFO sInfo{};
    sInfo.dwSignature = VS_FFI_SIGNATURE;
    sInfo.dwStrucVersion = 0x10000;
    sInfo.dwFileVersionMS = sInfo.dwProductVersionMS = dwMS;
    sInfo.dwFileVersionLS = sInfo.dwProductVersionLS = dwLS;
    g_versions[Key(file)] = sInfo;
}

void win32sim::ForgetFileVersion(const std::string &file)
{
    g_versions.erase(Key(file));
}

void win32sim::ResetFileVersions()
{
    g_versions.clear();
}
