// A stand-in for a product's program and for the program its documents
// open with: it notes how it was started in a file beside itself, then
// ends. Without arguments it writes "started.txt" with its current folder;
// with one it writes "opened <name>.txt" with the argument, where name is
// the argument's part after its last "\", "/" or ":". Texts are UTF-16LE.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\'));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring note;
    std::wstring text;
    if (argc < 2) {
        wchar_t current[MAX_PATH * 4] = {};
        GetCurrentDirectoryW(MAX_PATH * 4, current);
        note = L"started.txt";
        text = current;
    } else {
        const std::wstring argument = argv[1];
        note = L"opened " + argument.substr(argument.find_last_of(L"\\/:") + 1) + L".txt";
        text = argument;
    }
    // Written whole under another name first: a note is complete once it is there.
    const std::wstring path = OwnFolder() + L"\\" + note;
    std::ofstream(std::filesystem::path(path + L".part"), std::ios::binary)
        .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
    return MoveFileExW((path + L".part").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
