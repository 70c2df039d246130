/*
 * Carries out ShellExecute on a POSIX system. Only the open verb, or no verb, is accepted, and the
 * file is resolved against the working folder and then the search path. Programs start directly
 * through posix_spawn, and other files are handed to xdg-open. Every call, failed or not, is
 * appended to a list with its arguments, process id, result and a failure message. Results follow
 * ShellExecute: above 32 on success, an SE_ERR code otherwise, returned in the place of the
 * instance handle.
 */
#include <shellapi.h>
#include <win32sim.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources_internal.h"

// Passed to posix_spawn so that the child gets this process's environment.
extern char **environ;

namespace {

/* What ShellExecute answers for success: any value above 32. */
constexpr INT_PTR kStarted = 33;

std::vector<win32sim::ShellExecution> g_executions;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsProgram(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string Absolute(const std::string &path)
{
    char resolved[PATH_MAX];
    // Falls back to the path as given when realpath fails.
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

/* A program on the search path, or empty. */
std::string FindProgram(const std::string &name)
{
    const char *pszPath = std::getenv("PATH");
    // Without PATH, the search covers /usr/bin and then /bin.
    std::string path = pszPath ? pszPath : "/usr/bin:/bin";
    size_t nStart = 0;
    // The <= lets a trailing colon give one last empty entry, and empty entries mean the current
    // folder; for example, "a::b" searches a, then ., then b.
    while (nStart <= path.size()) {
        const size_t nEnd = std::min(path.find(':', nStart), path.size());
        const std::string folder = nEnd > nStart ? path.substr(nStart, nEnd - nStart) : ".";
        if (IsProgram(folder + "/" + name))
            return Absolute(folder + "/" + name);
        nStart = nEnd + 1;
    }
    return {};
}

/* The file as the shell finds it: a path is taken against the working
 * folder; a bare name is looked for there, then on the search path. */
std::string Resolve(const std::string &file, const std::string &directory)
{
    const std::string base = directory.empty() ? std::string(".") : directory;
    // file must not be empty here because front() is read; ShellExecute checks this before
    // calling.
    const std::string candidate = file.front() == '/' ? file : base + "/" + file;
    if (Exists(candidate))
        return Absolute(candidate);
    // Only a bare name falls back to the search path; a relative path with a slash that does not
    // exist fails.
    if (file.find('/') == std::string::npos)
        return FindProgram(file);
    return {};
}

/* Starts the program with the arguments in the folder, without a shell. */
bool Spawn(win32sim::ShellExecution &execution)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!execution.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, execution.directory.c_str());
    std::vector<char *> argv;
    // argv points into the strings of execution.argv, which must outlive the posix_spawn call.
    for (std::string &arg : execution.argv)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        execution.problem = "cannot start " + execution.argv[0] + ": " + std::strerror(nError);
        // EACCES maps to SE_ERR_ACCESSDENIED; any other error maps to SE_ERR_FNF.
        execution.nResult = nError == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
        return false;
    }
    execution.pid = pid;
    execution.nResult = kStarted;
    return true;
}

} // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR pszVerb, LPCTSTR pszFile, LPCTSTR pszParameters, LPCTSTR pszDirectory,
                       INT nShowCmd)
{
    win32sim::ShellExecution execution{ pszVerb ? pszVerb : "",
                                        pszFile ? pszFile : "",
                                        pszParameters ? pszParameters : "",
                                        pszDirectory ? pszDirectory : "",
                                        nShowCmd,
                                        {},
                                        0,
                                        0,
                                        {} };
    // fail only fills in the record; every branch still reaches the recording and return at the
    // end.
    auto fail = [&](INT_PTR nResult, const std::string &problem) {
        execution.nResult = nResult;
        execution.problem = problem;
    };
    if (!execution.verb.empty() && execution.verb != "open")
        fail(SE_ERR_NOASSOC, "no program offers \"" + execution.verb + "\" for " + execution.file);
    else if (execution.file.empty())
        fail(SE_ERR_FNF, "no file to open");
    else if (!execution.directory.empty() && !IsDirectory(execution.directory))
        fail(SE_ERR_PNF, "no folder " + execution.directory);
    else if (const std::string path = Resolve(execution.file, execution.directory); path.empty())
        fail(SE_ERR_FNF, "no file " + execution.file);
    else if (IsProgram(path)) {
        // An executable file runs itself, with the parameters split as a command line.
        execution.argv.push_back(path);
        for (const std::string &arg : win32sim::SplitArguments(execution.parameters))
            execution.argv.push_back(arg);
        Spawn(execution);
    } else if (const std::string opener = FindProgram("xdg-open"); opener.empty())
        fail(SE_ERR_NOASSOC, "no program opens " + path + ": xdg-open was not found");
    else {
        // Any other existing file, a folder included, is passed to xdg-open as its only argument,
        // and the parameters are not used.
        execution.argv = { opener, path };
        Spawn(execution);
    }
    g_executions.push_back(execution);
    // The result code is returned as the handle's value.
    return reinterpret_cast<HINSTANCE>(execution.nResult);
}

// Blanks separate arguments outside quotes, and a quote toggles quoting. 2n backslashes before a
// quote give n backslashes and the quote still toggles; 2n+1 give n backslashes and a literal
// quote. Backslashes anywhere else stay as they are, and inside quotes a doubled quote gives one
// quote. For example, a\"b "c d" gives a"b and c d.
std::vector<std::string> win32sim::SplitArguments(const std::string &text)
{
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsBlank(text[i]))
            ++i;
        // Trailing blanks end the loop, so empty or blank text gives no arguments, while "" gives
        // one empty argument.
        if (i >= n)
            return args;
        std::string arg;
        bool bQuoted = false;
        while (i < n && (bQuoted || !IsBlank(text[i]))) {
            if (text[i] == '\\') {
                size_t nSlashes = 0;
                for (; i < n && text[i] == '\\'; ++i)
                    ++nSlashes;
                const bool bBeforeQuote = i < n && text[i] == '"';
                arg.append(bBeforeQuote ? nSlashes / 2 : nSlashes, '\\');
                if (bBeforeQuote && nSlashes % 2 == 1) {
                    arg += '"';
                    ++i;
                }
            } else if (text[i] == '"') {
                if (bQuoted && i + 1 < n && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    bQuoted = !bQuoted;
                    ++i;
                }
            } else {
                arg += text[i++];
            }
        }
        args.push_back(arg);
    }
}

const std::vector<win32sim::ShellExecution> &win32sim::ShellExecutions()
{
    return g_executions;
}

void win32sim::ResetShell()
{
    g_executions.clear();
}
