/*
 * Records what a plug-in asks of the core interface, so a test can read it back afterwards.
 * Progress calls become ProgressEvent entries, DebugPrint output is formatted into strings, and
 * InitCustomControls is counted along with the last module passed to it. The plug-in configuration
 * folder and the ambient colour are set through the maxsim setters and answered by GetDir and
 * GetAmbient. All of this state lives at file level, and ResetCore returns each piece to its
 * default and drops the progress listener.
 */
#include <maxsim.h>

#include <cstdarg>
#include <cstdio>

#include "sim_internal.h"

namespace {

std::vector<maxsim::ProgressEvent> g_progress;
void (*g_pfnProgressListener)(const maxsim::ProgressEvent &) = nullptr;
std::vector<std::string> g_debugOutput;
// GetDir reports this folder until SetPluginConfigFolder replaces it, and ResetCore restores it.
const std::string kDefaultConfigFolder = ".";
std::string g_configFolder = kDefaultConfigFolder;
Point3 g_ambient;
int g_nCustomControls = 0;
HINSTANCE g_hCustomControlsModule = nullptr;
Interface g_core;
constexpr int kFrameRate = 30;
/* Stands for the main window: the handle is only ever compared and
 * recorded. */
HWND const g_hMainWindow = reinterpret_cast<HWND>(&g_core);

void RecordProgress(maxsim::ProgressEvent::EKind eKind, int nPercent, const TCHAR *pszTitle)
{
    // A null title is stored as an empty string, so ProgressEnd's events always have title "". The
    // listener gets the element already appended, so it sees exactly what Progress() will hold.
    g_progress.push_back({ eKind, nPercent, pszTitle ? pszTitle : "" });
    if (g_pfnProgressListener)
        g_pfnProgressListener(g_progress.back());
}

} // namespace

BOOL Interface::ProgressStart(const TCHAR *pszTitle, BOOL, LPFNPROGRESS, LPVOID)
{
    RecordProgress(maxsim::ProgressEvent::EStart, 0, pszTitle);
    return TRUE;
}

void Interface::ProgressUpdate(int nPercent, BOOL, const TCHAR *pszTitle)
{
    RecordProgress(maxsim::ProgressEvent::EUpdate, nPercent, pszTitle);
}

void Interface::ProgressEnd()
{
    RecordProgress(maxsim::ProgressEvent::EEnd, 0, nullptr);
}

const TCHAR *Interface::GetDir(int nWhich)
{
    // Only APP_PLUGCFG_DIR names a folder; every other id gets an empty string. The pointer refers
    // to g_configFolder's buffer, so it is valid only until the folder is next set.
    return nWhich == APP_PLUGCFG_DIR ? g_configFolder.c_str() : "";
}

Point3 Interface::GetAmbient(TimeValue, Interval &valid)
{
    // The ambient colour does not vary with time, so the validity interval is widened to FOREVER.
    valid = FOREVER;
    return g_ambient;
}

HWND Interface::GetMAXHWnd()
{
    return g_hMainWindow;
}

int GetFrameRate()
{
    return kFrameRate;
}

Interface *GetCOREInterface()
{
    return &g_core;
}

void InitCustomControls(HINSTANCE hInstance)
{
    ++g_nCustomControls;
    g_hCustomControlsModule = hInstance;
}

void DebugPrint(const TCHAR *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    // Measures the text with a copy of the list, because a vsnprintf call uses up the va_list it
    // is given. The second call writes length + 1 bytes, the last being the terminator in
    // std::string's extra slot. For example, "%d items" with 12 gives length 8. A negative length
    // from a bad format still records an entry, an empty string.
    const int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string text(nLength > 0 ? size_t(nLength) : 0, '\0');
    if (nLength > 0)
        std::vsnprintf(text.data(), text.size() + 1, pszFormat, args);
    va_end(args);
    g_debugOutput.push_back(text);
}

const std::vector<maxsim::ProgressEvent> &maxsim::Progress()
{
    return g_progress;
}

const std::vector<std::string> &maxsim::DebugOutput()
{
    return g_debugOutput;
}

void maxsim::SetProgressListener(void (*pfnListener)(const ProgressEvent &event))
{
    g_pfnProgressListener = pfnListener;
}

void maxsim::SetPluginConfigFolder(const std::string &folder)
{
    g_configFolder = folder;
}

void maxsim::SetAmbient(const Point3 &colour)
{
    g_ambient = colour;
}

int maxsim::CustomControlsInitialisations()
{
    return g_nCustomControls;
}

HINSTANCE maxsim::CustomControlsModule()
{
    return g_hCustomControlsModule;
}

void maxsim::ResetCore()
{
    g_progress.clear();
    // The listener is dropped as well, so events recorded after a reset are not forwarded to an
    // old host.
    g_pfnProgressListener = nullptr;
    g_debugOutput.clear();
    g_configFolder = kDefaultConfigFolder;
    g_ambient = Point3();
    g_nCustomControls = 0;
    g_hCustomControlsModule = nullptr;
}
