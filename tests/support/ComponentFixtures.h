// The component fixtures of tests/fixtures/components as the tests find
// them in the build tree, and the checks that read back what a
// registration did.
#pragma once

#include "tests/support/ProgramRun.h"

#include <windows.h>

#include "format/Bytes.h"

#include <string>
#include <vector>

// PALISADE_COMPONENT_FIXTURES names the fixtures' build folder, and
// PALISADE_TEST_CLSID the class of the test COM servers (wide text).
inline std::wstring ComponentFixture(const wchar_t* name)
{
    return WindowsPath(PALISADE_COMPONENT_FIXTURES) + L"\\" + name;
}

// The family name of the test font and its type library's identifier.
inline constexpr wchar_t kTestFontFamily[] = L"PalTst Sans";
inline constexpr GUID kTestTypeLibrary = {
    0x6C1F3E5A, 0x2B7D, 0x4C90, {0x9A, 0x41, 0x3D, 0x5E, 0x7F, 0x8A, 0x9B, 0x10}};

// Whether the test COM server's class key exists.
bool TestClassRegistered();
// The path registered for the test type library, version 1.0; empty when
// none is.
std::wstring RegisteredTypeLibraryPath();
// Whether the process can use a font of that family (EnumFontFamiliesExW).
bool FontFamilyVisible(const wchar_t* family);

// An ICO file with one 32-bit image per size (16, 32 ...), each image's
// bytes distinct.
format::Bytes TestIconFile(const std::vector<int>& sizes);
// A resource of a program (language 1033); empty when it has none.
format::Bytes ProgramResource(const std::wstring& program, int type, int id);
// The images of icon group 1 (language 1033) of a program, in group order;
// empty when it has no such group.
std::vector<format::Bytes> ProgramIconImages(const std::wstring& program);
