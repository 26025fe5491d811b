/*
 * Converts an internationalised host name to its ASCII form with a system library loaded on first
 * need. A name that is already ASCII, or that cannot be converted, comes back unchanged, so
 * callers get no error.
 */
#include "net/HostToAscii.h"

#include "core/CriticalSection.h"
#include "core/DynamicLibrary.h"

namespace {

constexpr int kLongestAsciiName = 4094;

using IdnToAsciiFunction = int(WINAPI*)(DWORD flags, const wchar_t* unicode, int unicodeLength,
                                        wchar_t* ascii, int asciiLength);

class NormalizationLibrary final : public DynamicLibrary {
public:
    NormalizationLibrary() : DynamicLibrary(LibraryFromSystemFolder) {}
    const wchar_t* FileName() const override { return L"normaliz.dll"; }

    // Loaded once; null when the function is missing.
    IdnToAsciiFunction IdnToAscii()
    {
        // The lock covers the flag and the pointer, so a second thread waits for the lookup to
        // finish instead of seeing a null pointer.
        CriticalSectionLock lock(section_);
        if (!tried_) {
            // Set before the lookup, so a failed attempt is not repeated.
            tried_ = true;
            LazyProc("IdnToAscii", idnToAscii_);
        }
        return idnToAscii_;
    }

private:
    CriticalSection section_;
    bool tried_ = false;
    IdnToAsciiFunction idnToAscii_ = nullptr;
};

NormalizationLibrary& Normalization()
{
    static NormalizationLibrary library;
    return library;
}

bool IsAsciiText(const String& text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII.
    for (int i = 0; i < text.Length(); ++i)
        if (static_cast<unsigned char>(text.At(i)) >= 0x80)
            return false;
    return true;
}

}  // namespace

String HostToAscii(const String& name)
{
    if (IsAsciiText(name))
        return name;
    const IdnToAsciiFunction idnToAscii = Normalization().IdnToAscii();
    String wide;
    if (!idnToAscii || !String::MultiToWide(name.Data(), name.Length(), wide, CP_UTF8))
        return name;
    wchar_t ascii[kLongestAsciiName + 1];
    // For example, "bücher.example" becomes "xn--bcher-kva.example". The input length is explicit,
    // so the result has no terminator and the returned length must be used.
    const int length = idnToAscii(0, wide.DataW(), wide.LengthW(), ascii, kLongestAsciiName);
    if (length <= 0)
        return name;
    String converted;
    String::WideToMulti(ascii, length, converted, CP_ACP);
    return converted;
}
