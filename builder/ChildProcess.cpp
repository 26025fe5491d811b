/*
 * Starts a program without a shell, waits for it to end and reports its exit code, with one
 * version of runChild for Windows and one for POSIX. Windows takes a single command line, so the
 * arguments are quoted and joined there; POSIX passes them on as an array. If the start fails,
 * started stays false and error says why. The argument list must hold at least the program.
 */
#include "builder/ChildProcess.h"

#ifdef _WIN32
#include "builder/TextEncoding.h"

#include <windows.h>

namespace {

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring quotedArgument(const std::string& argument)
{
    std::u16string wide = toUtf16(argument);
    std::wstring text(wide.begin(), wide.end());
    // An empty argument must be quoted too, or it would vanish from the command line.
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos)
        return text;
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote, where they are doubled and one more escapes
        // the quote: \" becomes \\\". Before other characters they stay as they are.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& environment, bool quiet)
{
    ChildResult result;
    std::wstring commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? L"" : L" ") + quotedArgument(argument);
    for (const auto& [name, value] : environment) {
        std::u16string n = toUtf16(name), v = toUtf16(value);
        // The variables are set in this process and reach the child by inheritance, as
        // CreateProcessW below gets no environment of its own. A null value removes the variable.
        SetEnvironmentVariableW(reinterpret_cast<const wchar_t*>(n.c_str()),
                                value.empty() ? nullptr : reinterpret_cast<const wchar_t*>(v.c_str()));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it needs a modifiable buffer.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, quiet ? CREATE_NO_WINDOW : 0,
                        nullptr, nullptr, &startup, &process)) {
        result.error =
            "cannot start " + arguments.front() + " (Windows error " + std::to_string(GetLastError()) + ")";
        return result;
    }
    result.started = true;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

#else
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildResult runChild(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& environment, bool quiet)
{
    ChildResult result;
    std::vector<std::string> variables;
    // Copies the environment without any variable the caller names. The loop after it adds back
    // those with a value, so an empty value removes one and no name appears twice.
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : environment)
            replaced = replaced || key == name;
        if (!replaced)
            variables.emplace_back(text);
    }
    for (const auto& [key, value] : environment)
        if (!value.empty())
            variables.push_back(key + "=" + value);
    // These arrays point into the strings of arguments and variables, so variables must not change
    // from here until the child is started.
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    // Looks the program up in PATH, and returns the error number instead of setting errno.
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        result.error = "cannot start " + arguments.front() + ": " + std::strerror(failed);
        return result;
    }
    result.started = true;
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A child killed by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
#endif
