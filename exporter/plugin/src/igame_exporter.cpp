/*
 * Implements the 3ds Max scene exporter for .hul and .h targets. DoExport first runs
 * RunOptionsPhase, which loads the options, shows the dialog unless prompts are suppressed and
 * saves them to the configuration file. ExportScenePass then reads the scene through IGame into an
 * ExportScene, ModelGenerator builds and saves the model, and a report box follows. m_sOptions and
 * m_consoleLog carry the choices and the warnings through these steps, and the post-export command
 * runs only after a successful save.
 */
#include "igame_exporter.h"

#include <IGame/IConversionManager.h>
#include <IGame/IGameError.h>
#include <shellapi.h>

#include <cstdio>

#include "model_generator.h"
#include "options_dialog.h"
#include "plugin_settings.h"
#include "scene_reader.h"
#include "scope_exit.h"

namespace {

/* IGame failures during an export go to the debug output. */
class ExportErrorCallBack : public IGameErrorCallBack {
public:
    void ErrorProc(IGameError error) override
    {
        DebugPrint("ErrorCode = %d ErrorText = %s\n", static_cast<int>(error), GetLastIGameErrorText());
    }
};

// One callback object, registered through SetErrorCallBack at the start of every export.
ExportErrorCallBack g_errorCallBack;

// Passed to ProgressStart as its function; it does no work and returns 0.
DWORD WINAPI NeverCancel(LPVOID)
{
    return 0;
}

// Keeps the report boxes above other windows and brings them to the front.
constexpr UINT kReportStyle = MB_TOPMOST | MB_SETFOREGROUND;

std::string WithConsoleLog(std::string text, const std::string &consoleLog)
{
    // The log section is added only when the log has text.
    if (!consoleLog.empty())
        text += "\n\nConsole log:\n" + consoleLog;
    return text;
}

} // namespace

IGameExporter::IGameExporter(const IGameBuild &build) : m_build(build) {}

IGameExporter::~IGameExporter() = default;

int IGameExporter::ExtCount()
{
    // Matches the non-empty results of Ext, which are indices 0 and 1.
    return 2;
}

const TCHAR *IGameExporter::Ext(int n)
{
    switch (n) {
    case 0:
        return "hul";
    case 1:
        return "h";
    default:
        return "";
    }
}

const TCHAR *IGameExporter::LongDesc()
{
    return "Vexar .HUL and .H exporter";
}

const TCHAR *IGameExporter::ShortDesc()
{
    return "Vexar Exporter";
}

const TCHAR *IGameExporter::AuthorName()
{
    return kAuthorContact;
}

const TCHAR *IGameExporter::CopyrightMessage()
{
    return "";
}

const TCHAR *IGameExporter::OtherMessage1()
{
    return "";
}

const TCHAR *IGameExporter::OtherMessage2()
{
    return "";
}

unsigned int IGameExporter::Version()
{
    return 104;
}

void IGameExporter::ShowAbout(HWND) {}

/* Reads the scene, builds the model and writes it; the progress display
 * ends on every way out. A model that cannot be built, or a file that the
 * user gives up writing, fails the export: nothing is reported as complete
 * and no command runs. */
int IGameExporter::DoExport(const TCHAR *pszName, ExpInterface *, Interface *pMax, BOOL bSuppressPrompts,
                            DWORD dwOptions)
{
    SetErrorCallBack(&g_errorCallBack);
    m_sOptions.sTargetName = pszName ? pszName : "";
    if (!RunOptionsPhase(pMax, bSuppressPrompts, dwOptions))
        return IMPEXP_CANCEL;
    // Timing starts after the options phase, so time spent in the dialog is not counted.
    const DWORD dwStart = GetTickCount();

    ScopeExit endProgress([] { GetCOREInterface()->ProgressEnd(); });
    bool bSaved = false;
    bool bGenerated = false;
    {
        ModelGenerator generator;
        {
            // The scene lives only inside this block and is destroyed once the model is generated,
            // before the save.
            ExportScene scene;
            try {
                ExportScenePass(pMax, scene);
            } catch (...) {
                MessageBox(nullptr,
                           "Crashed while interacting with 3ds max.\nThis is probably due to either a) this build of "
                           "the exporter is incompatible with this build of 3ds max; or b) a bug.",
                           kPluginName, MB_OK);
                // The exception is rethrown after the message, so DoExport leaves without a report
                // or a return code.
                throw;
            }
            bGenerated = generator.Generate(scene, m_sOptions, m_consoleLog) != 0;
        }
        // bSaved is assigned inside the condition: a failed save asks the user, and any answer but
        // Retry ends the loop with bSaved false. When Generate fails, the loop is not entered at
        // all.
        while (bGenerated && !(bSaved = generator.Save(m_sOptions.sTargetName, m_sOptions)))
            if (MessageBox(nullptr, "File-write failed.", kPluginName ": error",
                           MB_RETRYCANCEL | MB_ICONWARNING | kReportStyle) != IDRETRY)
                break;
    }
    // The progress display ends here, before any report box appears.
    endProgress.Run();

    // GetTickCount counts milliseconds in a DWORD; 2500 ms gives 2.5, which prints as "Time:
    // 2.500000s".
    const double fSeconds = (GetTickCount() - dwStart) * 0.001;
    if (!bSaved) {
        MessageBox(
            nullptr,
            WithConsoleLog("The export was not written to " + m_sOptions.sTargetName + ".", m_consoleLog).c_str(),
            kPluginName ": export failed", MB_OK | MB_ICONERROR | kReportStyle);
        return IMPEXP_FAIL;
    }
    char time[64];
    std::snprintf(time, sizeof time, "Time: %fs", fSeconds);
    MessageBox(nullptr, WithConsoleLog(time, m_consoleLog).c_str(), kPluginName ": export complete",
               MB_OK | MB_ICONINFORMATION | kReportStyle);
    // Runs only after a successful save; the result of ShellExecute is not checked.
    if (!m_sOptions.sClPostTarget.empty())
        ShellExecute(nullptr, nullptr, m_sOptions.sClPostTarget.c_str(), m_sOptions.sClPostArgs.c_str(),
                     m_sOptions.sClPostCWD.c_str(), SW_SHOWNORMAL);
    return IMPEXP_SUCCESS;
}

bool IGameExporter::RunOptionsPhase(Interface *pMax, BOOL bSuppressPrompts, DWORD dwOptions)
{
    m_pMax = pMax;
    // Options are loaded before the extension is checked, so a target of another kind still has
    // its options loaded before this returns false.
    LoadExportOptions(m_sOptions, m_sOptions.sTargetName);
    m_sOptions.bExportSelected = (dwOptions & SCENE_EXPORT_SELECTED) != 0;
    TSTR extension;
    SplitFilename(m_sOptions.sTargetName.c_str(), nullptr, nullptr, &extension);
    // The extension from SplitFilename includes the dot, hence the comparisons with ".hul" and
    // ".h".
    const std::string ext = extension.toLower().data();
    if (ext == ".hul")
        m_sOptions.nOutputFormat = EOutputBinary;
    else if (ext == ".h")
        m_sOptions.nOutputFormat = EOutputHeader;
    else
        return false;
    if (!bSuppressPrompts &&
        !ShowOptionsDialog(m_sOptions, GetCOREInterface()->GetMAXHWnd(), GetModuleInstance(), kPluginName, "1.04"))
        return false;
    // The configuration file is rewritten on every accepted export, even when no dialog was shown;
    // a failed write is ignored.
    SaveOptions(m_sOptions, GetConfigFilePath());
    return true;
}

int IGameExporter::ExportScenePass(Interface *pMax, ExportScene &scene)
{
    m_pMax = pMax;
    GetCOREInterface()->ProgressStart("Exporting...", TRUE, NeverCancel, nullptr);
    m_pIGame = GetIGameInterface();
    // IGame is released when this pass leaves, including when the reader throws.
    ScopeExit release([this] { m_pIGame->ReleaseIGame(); });
    // cS, which the options text limits to 0 to 2, is cast directly to the IGame coordinate system
    // and set before InitialiseIGame.
    GetConversionManager()->SetCoordSystem(static_cast<IGameConversionManager::CoordSystem>(m_sOptions.cS));
    m_pIGame->InitialiseIGame(m_sOptions.bExportSelected);
    m_pIGame->SetStaticFrame(m_sOptions.staticFrame);

    SceneReader reader(m_pIGame, m_pMax, m_sOptions, m_build.bPrepareMeshes, scene, m_consoleLog);
    // Scene info first, then materials when asked for, then the node tree; the reader fills scene
    // and appends warnings to m_consoleLog.
    reader.ReadSceneInfo();
    if (m_sOptions.exportMaterials)
        reader.ReadMaterials();
    reader.ReadTopLevelNodes();
    return 1;
}

BOOL IGameExporter::SupportsOptions(int, DWORD)
{
    return TRUE;
}

HINSTANCE IGameExporterClassDesc::HInstance()
{
    return GetModuleInstance();
}
