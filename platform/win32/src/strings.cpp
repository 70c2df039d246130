#include <windows.h>

/* No module carries a string table here. */
int LoadString(HINSTANCE, UINT, LPTSTR pszBuffer, int nBufferMax)
{
    if (pszBuffer && nBufferMax > 0)
        pszBuffer[0] = '\0';
    return 0;
}
