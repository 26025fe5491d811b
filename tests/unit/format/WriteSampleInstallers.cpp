// Writes one installer per archive layout into the given folder, so that a
// test can check that Windows still loads and runs the stub with the added
// section.

#include "TestSupport.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    using namespace format;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (bool compressed : {false, true}) {
        for (bool enciphered : {false, true}) {
            for (bool dataInFile : {false, true}) {
                const WriteResult written = writeInstaller(
                    test::stubExecutable(), test::sampleContents({compressed, enciphered, dataInFile}));
                if (!written.ok) {
                    std::fprintf(stderr, "%s\n", written.error.c_str());
                    return 1;
                }
                const std::string name = std::string(argv[1]) + "/sample-" + (compressed ? "z" : "s") +
                                         (enciphered ? "c" : "p") + (dataInFile ? "f" : "i") + ".exe";
                std::ofstream out(name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(written.bytes.data()),
                          static_cast<std::streamsize>(written.bytes.size()));
                if (!out)
                    return 1;
            }
        }
    }
    return 0;
}
