// A stand-in for a product's program and for the program its documents
// open with: it notes how it was started in a file beside itself, then
// ends. Without arguments it writes "started.txt" with its current folder;
// with one it writes "opened <name>.txt" with the argument, where name is
// the argument's part after its last "\", "/" or ":". Texts are UTF-8.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string out(text.size() * 4 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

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
    std::string text;
    if (argc < 2) {
        wchar_t current[MAX_PATH * 4] = {};
        GetCurrentDirectoryW(MAX_PATH * 4, current);
        note = L"started.txt";
        text = Utf8(current);
    } else {
        const std::wstring argument = argv[1];
        note = L"opened " + argument.substr(argument.find_last_of(L"\\/:") + 1) + L".txt";
        text = Utf8(argument);
    }
    std::ofstream(std::filesystem::path(OwnFolder() + L"\\" + note), std::ios::binary) << text;
    return 0;
}
