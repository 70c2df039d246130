/* maxhost: a command-line 3ds Max for exporter plug-ins. It opens a scene
 * file, loads the plug-in as 3ds Max does and exports the scene through it
 * to the target file; what 3ds Max would show (message boxes, dialogs, the
 * debug output, programs started) is printed to the console. */
#include <maxsim.h>
#include <win32sim.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "scene_import.h"

namespace {

const char kUsage[] =
    "usage: maxhost [options] <scene file> <target file>\n"
    "  --plugin <file>      the exporter plug-in library (default: $MAXHOST_PLUGIN)\n"
    "  --config <folder>    the plug-in configuration folder (default: the target's folder)\n"
    "  --config-name <name> the plug-in's configuration file in that folder (default: ZorMAXExport.cfg)\n"
    "  --options <file>     an options file, put in place of the configuration file first\n"
    "  --suppress-prompts   export without showing the plug-in's options dialog\n"
    "  --cancel             answer the options dialog with Cancel (default: OK)\n"
    "  --selected           export the selected nodes only (every node is selected)\n"
    "  --timeout <seconds>  end with an error when reading the scene, or exporting it, takes longer\n"
    "  --help               print this text\n"
    "Options embedded in an existing target file win over --options: the plug-in then\n"
    "takes only the post-export command from its configuration file.\n"
    "On a terminal, the export's progress is shown on standard error as it happens.\n";

// What Parse fills in. Exactly two files (scene, then target) and a plug-in are required. The
// config folder defaults to the target's folder.
struct SArguments {
    std::string plugin, config, options, scene, target;
    std::string configName = "ZorMAXExport.cfg";
    bool bSuppressPrompts = false;
    bool bCancel = false;
    bool bSelected = false;
    unsigned nTimeout = 0; /* seconds; 0: no limit */
};

// Returns false on any usage error, and main then prints the usage and returns 64. MAXHOST_PLUGIN
// is read first so that --plugin overrides it. Options that take a value store it through pValue,
// any other unknown "--" word is an error, and the remaining words are files.
bool Parse(int argc, char **argv, SArguments &args)
{
    if (const char *pszPlugin = std::getenv("MAXHOST_PLUGIN"))
        args.plugin = pszPlugin;
    std::vector<std::string> files;
    std::string timeout;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string *pValue = arg == "--plugin"        ? &args.plugin
                              : arg == "--config"      ? &args.config
                              : arg == "--config-name" ? &args.configName
                              : arg == "--options"     ? &args.options
                              : arg == "--timeout"     ? &timeout
                                                       : nullptr;
        if (pValue) {
            // A value-taking option given as the last argument has no value, which is a usage
            // error.
            if (++i >= argc)
                return false;
            *pValue = argv[i];
        } else if (arg == "--suppress-prompts")
            args.bSuppressPrompts = true;
        else if (arg == "--cancel")
            args.bCancel = true;
        else if (arg == "--selected")
            args.bSelected = true;
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            files.push_back(arg);
    }
    if (files.size() != 2 || args.plugin.empty() || args.configName.empty())
        return false;
    if (!timeout.empty()) {
        char *pEnd = nullptr;
        const unsigned long nSeconds = std::strtoul(timeout.c_str(), &pEnd, 10);
        // The text must be wholly digits. strtoul skips leading spaces and accepts a sign, so the
        // first character is checked, and *pEnd rejects trailing text. "30" gives 30, while "0",
        // "-5", "30s" and "90000" (over a day) are refused.
        if (*pEnd || timeout[0] < '0' || timeout[0] > '9' || nSeconds == 0 || nSeconds > 86400)
            return false;
        args.nTimeout = unsigned(nSeconds);
    }
    args.scene = files[0];
    args.target = files[1];
    if (args.config.empty()) {
        // A target of "out/scene.dat" gives the config folder "out", and a bare "scene.dat" gives
        // ".".
        const size_t nSlash = args.target.rfind('/');
        args.config = nSlash == std::string::npos ? "." : args.target.substr(0, nSlash);
    }
    return true;
}

bool CopyFile(const std::string &from, const std::string &to)
{
    std::error_code error;
    // True only when the copy was made. An existing destination is replaced, and failures come
    // back through the error code rather than as an exception.
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
}

/* The export's progress on a terminal: one line, rewritten at each step
 * and cleared at the end. */
void ShowProgress(const maxsim::ProgressEvent &event)
{
    constexpr int kTitleWidth = 60;
    // "\r\033[K" moves to the start of the line and erases it, so each step overwrites the last
    // and the end leaves the line empty. Titles are cut to 60 characters.
    if (event.eKind == maxsim::ProgressEvent::EEnd)
        std::fputs("\r\033[K", stderr);
    else
        std::fprintf(stderr, "\r\033[K%3d%% %.*s", event.nPercent, kTitleWidth, event.title.c_str());
    std::fflush(stderr);
}

/* The export's time-out (the scene's read has its own): an alarm whose
 * handler says so and ends the process, whatever the plug-in is doing. The
 * text is made beforehand: the handler only writes. */
char g_timeoutText[1024];

// Runs as the SIGALRM handler, so it uses only write and _exit rather than stdio or exit. The loop
// carries on after partial writes and gives up on an error.
void OnTimeout(int)
{
    const char *pszText = g_timeoutText;
    size_t nLeft = std::strlen(pszText);
    while (nLeft > 0) {
        const ssize_t nWritten = write(STDERR_FILENO, pszText, nLeft);
        if (nWritten <= 0)
            break;
        pszText += nWritten;
        nLeft -= size_t(nWritten);
    }
    _exit(1);
}

void StartTimeout(const SArguments &args)
{
    if (args.nTimeout == 0)
        return;
    // The message is formatted before the alarm is armed because the handler does no formatting.
    // snprintf cuts it to the buffer.
    std::snprintf(g_timeoutText, sizeof g_timeoutText, "maxhost: the export to %s did not end in %u s\n",
                  args.target.c_str(), args.nTimeout);
    struct sigaction action = {};
    action.sa_handler = &OnTimeout;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    // Armed only after the scene has been read, so the read is bounded by the limit given to
    // ImportScene. main cancels the alarm with alarm(0) once DoExport returns.
    alarm(args.nTimeout);
}

// Prints what the simulated environment recorded, in a fixed order: dialogs, message boxes, debug
// lines (printed without an added newline), then programs started after the export. A record with
// pid 0 did not start, and its problem is printed instead.
void Report()
{
    for (const win32sim::DialogRecord &dialog : win32sim::Dialogs())
        std::printf("[dialog %d] \"%s\" closed with %d\n", dialog.nTemplate, dialog.caption.c_str(),
                    int(dialog.nResult));
    for (const win32sim::MessageBoxRecord &box : win32sim::MessageBoxes())
        std::printf("[%s]\n%s\n", box.caption.c_str(), box.text.c_str());
    for (const std::string &line : maxsim::DebugOutput())
        std::printf("[debug] %s", line.c_str());
    for (const win32sim::ShellExecution &run : win32sim::ShellExecutions())
        if (run.pid != 0)
            std::printf("[post-export] started %s (process %d)\n", run.argv.front().c_str(), int(run.pid));
        else
            std::printf("[post-export] %s\n", run.problem.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // --help is looked for before parsing, so it wins even among arguments that would not parse.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    SArguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    maxsim::Reset();
    std::string error;
    if (!maxsim::ImportScene(args.scene, maxsim::TheScene(), error, args.nTimeout)) {
        std::fprintf(stderr, "maxhost: cannot read %s: %s\n", args.scene.c_str(), error.c_str());
        return 1;
    }
    StartTimeout(args);
    maxsim::SetPluginConfigFolder(args.config);
    if (isatty(STDERR_FILENO))
        maxsim::SetProgressListener(ShowProgress);
    // The options file replaces the plug-in's configuration file in the config folder before the
    // plug-in is loaded, so the plug-in reads it as its own.
    if (!args.options.empty() && !CopyFile(args.options, args.config + "/" + args.configName)) {
        std::fprintf(stderr, "maxhost: cannot use the options file %s\n", args.options.c_str());
        return 1;
    }

    maxsim::PluginHost host(args.plugin);
    if (!host.IsLoaded()) {
        std::fprintf(stderr, "maxhost: cannot load %s: %s\n", args.plugin.c_str(), host.Error().c_str());
        return 1;
    }
    // Only the library's first class description is tried. Unless it is a scene exporter,
    // pExporter stays null and the run reports what was recorded and ends with status 1.
    ClassDesc *pDesc = host.LibClassDesc(0);
    SceneExport *pExporter = pDesc && pDesc->SuperClassID() == SCENE_EXPORT_CLASS_ID
                                 ? static_cast<SceneExport *>(pDesc->Create(FALSE))
                                 : nullptr;
    if (!pExporter) {
        Report();
        std::fprintf(stderr, "maxhost: %s offers no scene exporter\n", args.plugin.c_str());
        return 1;
    }
    // Scripts the answer to the options dialog. With prompts suppressed, the plug-in is told not
    // to show it, so no answer is scripted.
    if (!args.bSuppressPrompts)
        win32sim::ScriptDialog({ win32sim::Click(args.bCancel ? IDCANCEL : IDOK) });

    ExpInterface exp;
    const int nResult = pExporter->DoExport(args.target.c_str(), &exp, GetCOREInterface(), args.bSuppressPrompts,
                                            args.bSelected ? SCENE_EXPORT_SELECTED : 0);
    // Cancels the export time-out before cleanup and the report, so these cannot be cut short by
    // it.
    alarm(0);
    delete pExporter;
    Report();
    // Exit status is 0 on success, 2 on cancel and 1 for any other result, with 64 kept for usage
    // errors.
    switch (nResult) {
    case IMPEXP_SUCCESS:
        return 0;
    case IMPEXP_CANCEL:
        std::fprintf(stderr, "maxhost: the export was cancelled\n");
        return 2;
    default:
        std::fprintf(stderr, "maxhost: the export failed\n");
        return 1;
    }
}
