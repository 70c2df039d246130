/*
 * Picks, when the library loads, one row of a table of exporter builds by matching the installed
 * igame.dll file version, then answers the 3ds Max plug-in entry points through that row. DllMain
 * reads the version once, stores the matching row in g_pSelectedBuild and runs its initialiser.
 * LibClassDesc, LibVersion and ReportProgress all go through the selected row. When no row
 * matched, LibClassDesc shows the supported versions and returns null, and LibVersion returns 0.
 */
#include "plugin_frame.h"

#include <commctrl.h>

#include <vector>

#include "igame_exporter.h"
#include "plugin_settings.h"
#include "progress.h"

namespace {

// Set on every DllMain call, so GetModuleInstance and GetString can use it even after the one-time
// setup has been skipped.
HINSTANCE g_hInstance = nullptr;
// DllMain may be entered more than once; this flag keeps the version lookup and build
// initialisation to the first call.
bool g_bStarted = false;
// Stays 0 when the version cannot be read, so the unsupported-version message then shows 0.0.0.0.
DWORD g_dwFoundMS = 0, g_dwFoundLS = 0;
// Null when no table row has both version halves equal to the installed library's.
const IGameBuild *g_pSelectedBuild = nullptr;

// Each index N makes its own function with its own static descriptor, built from row N on first
// call; later calls return the same pointer.
template <int N> ClassDesc2 *BuildClassDesc()
{
    static IGameExporterClassDesc desc(g_asIGameBuilds[N]);
    return &desc;
}

void UpdateProgress(int nPercent, const TCHAR *pszTitle)
{
    GetCOREInterface()->ProgressUpdate(nPercent, FALSE, pszTitle);
}

void InitialiseBuild(HINSTANCE hInstance)
{
    InitCustomControls(hInstance);
}

/* The file version of the IGame library; false when it cannot be read. */
bool ReadIGameVersion(DWORD &dwMS, DWORD &dwLS)
{
    // A size of zero means the file or its version resource could not be found, so nothing further
    // is read.
    DWORD dwHandle = 0;
    const DWORD dwSize = GetFileVersionInfoSize("igame.dll", &dwHandle);
    if (dwSize == 0)
        return false;
    std::vector<unsigned char> block(dwSize);
    if (!GetFileVersionInfo("igame.dll", dwHandle, dwSize, block.data()))
        return false;
    LPVOID pValue = nullptr;
    UINT uLength = 0;
    // The root query "\\" yields the fixed version block; the length check makes sure the whole
    // VS_FIXEDFILEINFO fits before its fields are read.
    if (!VerQueryValue(block.data(), "\\", &pValue, &uLength) || uLength < sizeof(VS_FIXEDFILEINFO))
        return false;
    const auto *psInfo = static_cast<const VS_FIXEDFILEINFO *>(pValue);
    dwMS = psInfo->dwFileVersionMS;
    dwLS = psInfo->dwFileVersionLS;
    return true;
}

void ShowUnsupportedVersion()
{
    std::string text = "Your version of \"igame.dll\" is " + FormatFileVersion(g_dwFoundLS, g_dwFoundMS) +
                       ". This build of " kPluginName "\nsupports only these versions:\n\n";
    for (const IGameBuild &build : g_asIGameBuilds)
        text += FormatFileVersion(build.dwFileVersionLS, build.dwFileVersionMS) + "\n";
    text += "\nLook for an updated " kPluginName " at " kMakerWebAddress
            ", or install one of these versions of 3DXI (previously known as IGame) from " kIGameDownloadAddress
            " instead.";
    MessageBox(nullptr, text.c_str(), kPluginName ": disabled", MB_OK | MB_ICONINFORMATION);
}

} // namespace

// A row matches only when both dwFileVersionLS and dwFileVersionMS equal the installed values. The
// trailing comments give each row's dotted form.
const IGameBuild g_asIGameBuilds[kIGameBuildCount] = {
    { 0x00000038, 0x00060000, BuildClassDesc<0>, UpdateProgress, 0x17700d00, InitialiseBuild, false }, /* 6.0.0.56 */
    { 0x00000041, 0x00070000, BuildClassDesc<1>, UpdateProgress, 0x1b580d00, InitialiseBuild, true },  /* 7.0.0.65 */
    { 0x0001004E, 0x00070000, BuildClassDesc<2>, UpdateProgress, 0x1b580d00, InitialiseBuild, true },  /* 7.0.1.78 */
    { 0x00000028, 0x00080000, BuildClassDesc<3>, UpdateProgress, 0x1f401100, InitialiseBuild, true },  /* 8.0.0.40 */
    { 0x0001000B, 0x00080000, BuildClassDesc<4>, UpdateProgress, 0x1f401100, InitialiseBuild, true },  /* 8.0.1.11 */
};

HINSTANCE GetModuleInstance()
{
    return g_hInstance;
}

std::string FormatFileVersion(DWORD dwLS, DWORD dwMS)
{
    return std::to_string(dwMS >> 16) + "." + std::to_string(dwMS & 0xffff) + "." + std::to_string(dwLS >> 16) + "." +
           std::to_string(dwLS & 0xffff);
}

const TCHAR *GetString(int nId)
{
    // One buffer is shared by all calls, so each call overwrites the text returned by the one
    // before.
    static TCHAR buffer[256];
    if (!g_hInstance)
        return nullptr;
    return LoadString(g_hInstance, nId, buffer, sizeof buffer) ? buffer : nullptr;
}

void ReportProgress(int nPercent, const TCHAR *pszTitle)
{
    if (g_pSelectedBuild)
        g_pSelectedBuild->pfnProgress(nPercent, pszTitle);
}

extern "C" {

// The order matters: the handle is stored first, then the version is matched, then the chosen
// build is initialised. InitCommonControls registers the common control classes, such as the
// options dialog's list view, even when no build matched.
__declspec(dllexport) BOOL WINAPI DllMain(HINSTANCE hInstance, ULONG, LPVOID)
{
    g_hInstance = hInstance;
    if (g_bStarted)
        return TRUE;
    g_bStarted = true;
    if (ReadIGameVersion(g_dwFoundMS, g_dwFoundLS))
        for (const IGameBuild &build : g_asIGameBuilds)
            if (build.dwFileVersionLS == g_dwFoundLS && build.dwFileVersionMS == g_dwFoundMS) {
                g_pSelectedBuild = &build;
                break;
            }
    if (g_pSelectedBuild)
        g_pSelectedBuild->pfnInitialise(hInstance);
    InitCommonControls();
    return TRUE;
}

__declspec(dllexport) const TCHAR *LibDescription()
{
    return kPluginName ", " kMakerWebAddress ", Vexar exporter for 3D Studio MAX";
}

__declspec(dllexport) int LibNumberClasses()
{
    // Always one class. Its descriptor depends on the selected build.
    return 1;
}

__declspec(dllexport) ClassDesc *LibClassDesc(int i)
{
    // Only index 0 exists. Without a selected build, each request shows the message again and gets
    // null.
    if (i != 0)
        return nullptr;
    if (g_pSelectedBuild)
        return g_pSelectedBuild->pfnClassDesc();
    ShowUnsupportedVersion();
    return nullptr;
}

__declspec(dllexport) ULONG LibVersion()
{
    // Zero when no build matched; otherwise the selected row's library version.
    return g_pSelectedBuild ? g_pSelectedBuild->ulLibVersion : 0;
}

__declspec(dllexport) ULONG CanAutoDefer()
{
    // Returns zero, declining the host's deferred loading.
    return 0;
}
}
