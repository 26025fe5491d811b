/*
 * Runs an outside signing command on a finished installer and checks what it wrote. The paths are
 * put into the arguments, the child process is run, and the output file is then read back through
 * the installer reader. The first step that fails puts its reason in error and returns false. The
 * command must hold at least its program name, since the messages quote its first element.
 */
#include "builder/SigningStep.h"
#include "builder/ChildProcess.h"

#include "format/InstallerReader.h"

#include <fstream>
#include <iterator>

namespace {

std::string replaced(std::string argument, const std::string& placeholder, const std::string& value)
{
    // The search goes on behind the inserted value, so a path that itself contains the placeholder
    // is not replaced again without end.
    for (size_t at = argument.find(placeholder); at != std::string::npos;
         at = argument.find(placeholder, at + value.size()))
        argument.replace(at, placeholder.size(), value);
    return argument;
}

}  // namespace

bool signInstaller(const std::vector<std::string>& command, const std::filesystem::path& input,
                   const std::filesystem::path& output, std::string& error)
{
    std::vector<std::string> arguments;
    for (const std::string& argument : command)
        arguments.push_back(
            replaced(replaced(argument, "{input}", input.string()), "{output}", output.string()));
    ChildResult run = runChild(arguments);
    if (!run.started) {
        error = "the signing command did not start: " + run.error;
        return false;
    }
    if (run.exitCode != 0) {
        error = "the signing command " + command.front() + " failed (exit code " +
                std::to_string(run.exitCode) + ")";
        return false;
    }
    // An exit code of 0 does not prove that a file was written, for instance when the command
    // lacks "{output}".
    std::ifstream in(output, std::ios::binary);
    if (!in) {
        error = "the signing command " + command.front() + " wrote no signed installer to {output}";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    format::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    format::InstallerContents contents;
    format::Code code = format::readInstaller(bytes, contents);
    if (code != format::Code::Ok) {
        error = "the signed installer no longer reads as an installer (error code " +
                std::to_string(format::number(code)) +
                "); with [install] check_stub = true a signature breaks the stub checksum";
        return false;
    }
    return true;
}
