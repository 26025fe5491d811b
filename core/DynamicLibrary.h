// A library loaded on first use. Each subclass names one library file; the
// destructor frees the module.
#pragma once

#include "core/Win32.h"

// Load flags.
constexpr unsigned LibraryFromSystemFolder = 0x1;  // load from the system folder
constexpr unsigned LibraryKeepLoaded = 0x2;        // an already loaded module stays
constexpr unsigned LibraryImageResource = 0x4;     // map as a resource image, run no code

// One entry of a Procs table; the table ends with an entry whose pointer is null.
struct LibraryProc {
    const char* name;
    void** pointer;
    bool optional;
};

class DynamicLibrary {
public:
    explicit DynamicLibrary(unsigned flags = 0) : flags_(flags) {}
    virtual ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The library's file name, as Load takes it.
    virtual const wchar_t* FileName() const = 0;

    bool Load(const wchar_t* name, unsigned flags);
    // False and a null pointer when the function is missing or nothing is loaded.
    bool Proc(const char* name, void** pointer);
    // True at once when *pointer is set; otherwise loads FileName() with the
    // stored flags when nothing is loaded yet, then Proc.
    bool LazyProc(const char* name, void** pointer);
    // Fills every pointer of the table (null when missing); false when a
    // function that is not optional is missing.
    bool Procs(const LibraryProc* table);
    // True when a module was loaded and is now freed.
    bool Free();

    bool IsLoaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }

    template <class Function>
    bool Proc(const char* name, Function*& pointer)
    {
        return Proc(name, reinterpret_cast<void**>(&pointer));
    }

    template <class Function>
    bool LazyProc(const char* name, Function*& pointer)
    {
        return LazyProc(name, reinterpret_cast<void**>(&pointer));
    }

private:
    HMODULE module_ = nullptr;
    unsigned flags_;
};
