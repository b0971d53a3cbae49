// The camera API, bound by name at run time so that the user can choose the library.
#pragma once

#include <sivo/sivo.h>

#include <string>

namespace imbsivo {

inline constexpr char DefaultLibrary[] = "sivoapi";

// A shared library, as far as the binding needs one.
class TSharedLibrary {
public:
    using TEntryPoint = void (*)();

    virtual ~TSharedLibrary() = default;
    virtual bool Load(const std::string& Name) = 0;
    virtual void Unload() = 0;
    // Null when there is no such entry point.
    virtual TEntryPoint Find(const char* Name) const = 0;
};

struct TSivoFunctions {
#define IMBSIVO_FUNCTION(name, need) decltype(&::name) name = nullptr;
#include "plugin/api_functions.inc"
#undef IMBSIVO_FUNCTION
};

class TSivoApi : public TSivoFunctions {
public:
    explicit TSivoApi(TSharedLibrary& Library) : FLibrary(Library) {}
    ~TSivoApi() { UnloadSivoLibrary(); }
    TSivoApi(const TSivoApi&) = delete;
    TSivoApi& operator=(const TSivoApi&) = delete;

    // True when a library with sivo_init is loaded, also if it is another one that was loaded before.
    bool LoadSivoLibrary(const std::string& Path);
    void UnloadSivoLibrary();
    bool SivoLibraryLoaded() const { return FLoaded; }
    // Whether the library has every required entry point.
    bool SivoFunctionsPresent() const;

    // A SIVO_STRING_* of a camera that need not be open; empty when it cannot be read.
    std::string GetModelString(std::int32_t Index, std::int32_t StringId) const;

private:
    TSharedLibrary& FLibrary;
    bool FLoaded = false;
};

} // namespace imbsivo
