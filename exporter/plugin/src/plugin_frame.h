/* The plug-in frame: the builds of the exporter, one per supported IGame
 * version, the choice among them by the installed IGame library, and the
 * services every build shares. */
#ifndef ZORMAXEXPORT_PLUGIN_FRAME_H
#define ZORMAXEXPORT_PLUGIN_FRAME_H

#include <iparamb2.h>
#include <max.h>

#include <string>

/* One build of the exporter, for one version of "igame.dll". */
struct IGameBuild {
    DWORD dwFileVersionLS; /* third and fourth number */
    DWORD dwFileVersionMS; /* first and second number */
    ClassDesc2 *(*pfnClassDesc)();
    void (*pfnProgress)(int nPercent, const TCHAR *pszTitle);
    ULONG ulLibVersion;
    void (*pfnInitialise)(HINSTANCE hInstance);
    /* IGame 7 and later want one preparation call on each mesh before its
     * data is initialised. */
    bool bPrepareMeshes;
};

constexpr int kIGameBuildCount = 5;
extern const IGameBuild g_asIGameBuilds[kIGameBuildCount];

/* The module handle of the plug-in library. */
HINSTANCE GetModuleInstance();

/* "%d.%d.%d.%d" of a file version. */
std::string FormatFileVersion(DWORD dwLS, DWORD dwMS);

/* A string resource of the plug-in, in a static buffer; null when there is
 * none. */
const TCHAR *GetString(int nId);

#endif
