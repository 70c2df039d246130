/*
 * Lower-cases CStr text in place, and splits a path into its folder, its file stem and its
 * extension.
 */
#include <max.h>

#include <algorithm>
#include <cctype>
#include <string>

CStr &CStr::toLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return *this;
}

void SplitFilename(const TSTR &name, TSTR *pPath, TSTR *pFile, TSTR *pExt)
{
    const std::string text = name.data();
    const size_t nSeparator = text.find_last_of("\\/");
    const size_t nFileStart = nSeparator == std::string::npos ? 0 : nSeparator + 1;
    // A dot before the last separator belongs to a folder, so there is no extension: in
    // /tmp/a.b/scene nDot is 6, below nFileStart 9, so it becomes the size, 14.
    size_t nDot = text.rfind('.');
    if (nDot == std::string::npos || nDot < nFileStart)
        nDot = text.size();
    if (pPath)
        *pPath = nSeparator == std::string::npos ? "" : text.substr(0, nSeparator).c_str();
    if (pFile)
        *pFile = text.substr(nFileStart, nDot - nFileStart).c_str();
    if (pExt)
        *pExt = text.substr(nDot).c_str();
}
