#include <maxsim.h>

#include <cstdarg>
#include <cstdio>

#include "sim_internal.h"

namespace {

std::vector<maxsim::ProgressEvent> g_progress;
std::vector<std::string> g_debugOutput;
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

}

BOOL Interface::ProgressStart(const TCHAR *pszTitle, BOOL, LPFNPROGRESS, LPVOID)
{
    g_progress.push_back({ maxsim::ProgressEvent::EStart, 0, pszTitle ? pszTitle : "" });
    return TRUE;
}

void Interface::ProgressUpdate(int nPercent, BOOL, const TCHAR *pszTitle)
{
    g_progress.push_back({ maxsim::ProgressEvent::EUpdate, nPercent, pszTitle ? pszTitle : "" });
}

void Interface::ProgressEnd()
{
    g_progress.push_back({ maxsim::ProgressEvent::EEnd, 0, "" });
}

const TCHAR *Interface::GetDir(int nWhich)
{
    return nWhich == APP_PLUGCFG_DIR ? g_configFolder.c_str() : "";
}

Point3 Interface::GetAmbient(TimeValue, Interval &valid)
{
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
    g_debugOutput.clear();
    g_configFolder = kDefaultConfigFolder;
    g_ambient = Point3();
    g_nCustomControls = 0;
    g_hCustomControlsModule = nullptr;
}
