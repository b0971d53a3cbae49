// Loading shared objects by the names that they have on Windows, and finding our own.
#include "platform/library.h"

#include "platform/directory.h"

#include <cfenv>
#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace platform {
namespace {

void* open_library(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// A bare name is tried in three places in turn. With "sivoapi" the file becomes sivoapi.so, sought
// in the current directory, then in the folder of the own module, then wherever the loader itself
// looks.
void* search(std::filesystem::path file) {
    if (!file.has_extension())
        file += ".so";
    // A name with a directory part ends here, found or not. An absolute one is tried as it is,
    // since joining it to the current directory drops that directory.
    if (void* found = open_library(current_directory() / file); found || file.has_parent_path())
        return found;
    if (void* found = open_library(own_folder() / file))
        return found;
    return open_library(file);
}

} // namespace

bool library::load(const std::string& name) {
    unload();
    std::fenv_t floating_point;
    // The library's initialisers run inside dlopen and may change rounding or exception settings,
    // so these are saved before it and put back whether or not it succeeds.
    std::fegetenv(&floating_point);
    handle_ = search(name);
    std::fesetenv(&floating_point);
    return loaded();
}

void library::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

library::any_function library::entry_point(const char* name) const {
    return handle_ ? reinterpret_cast<any_function>(dlsym(handle_, name)) : nullptr;
}

void* own_module_handle() {
    static const char in_this_module = 0;
    Dl_info unused;
    void* map = nullptr;
    // The address of a static of this module makes the loader name the module itself, not the
    // host.
    dladdr1(&in_this_module, &unused, &map, RTLD_DL_LINKMAP);
    return map;
}

void keep_own_library_loaded() {
    // RTLD_NOLOAD finds the copy already in memory, and RTLD_NODELETE marks it as permanent; the
    // handle is not needed again.
    dlopen(static_cast<const link_map*>(own_module_handle())->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

std::string own_file_name() {
    const std::string_view name = static_cast<const link_map*>(own_module_handle())->l_name;
    std::error_code ignored;
    // The loader keeps no name for the program itself.
    return std::filesystem::canonical(name.empty() ? "/proc/self/exe" : name, ignored);
}

std::optional<std::string> own_file_version() {
    return std::nullopt;
}

std::optional<std::string> own_resource_string(unsigned) {
    return std::nullopt;
}

} // namespace platform
