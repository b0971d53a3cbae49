// Shared libraries: one loaded by name, and the one that holds this code.
#pragma once

#include <optional>
#include <string>

namespace platform {

class library {
public:
    library() = default;
    ~library() { unload(); }
    library(const library&) = delete;
    library& operator=(const library&) = delete;

    // Replaces what was loaded before. A bare name such as "sivoapi" gets the system's extension and is
    // searched for, in the current directory too. The system shows no error box, and the caller's
    // floating-point settings survive whatever the library does as it starts.
    bool load(const std::string& name);
    void unload();
    bool loaded() const { return handle_ != nullptr; }

    // Null when the library has no such entry point, or none is loaded.
    template <class FunctionPointer>
    FunctionPointer find(const char* name) const {
        return reinterpret_cast<FunctionPointer>(entry_point(name));
    }

private:
    using any_function = void (*)();
    any_function entry_point(const char* name) const;

    void* handle_ = nullptr;
};

// "Own" is the DLL or program into which the caller is linked, not the host that loaded it.

// On Windows the HINSTANCE that finds its resources.
void* own_module_handle();
// The full path.
std::string own_file_name();
// The path up to and including its last separator.
std::string own_folder();
// From now on until the process ends the library stays loaded, whatever its host frees.
void keep_own_library_loaded();
// The FileVersion text of the version record's first translation. Linux files have no such record.
std::optional<std::string> own_file_version();
// A text of the string table, which Linux files lack too.
std::optional<std::string> own_resource_string(unsigned id);

} // namespace platform
