#include "plugin/api.h"

#include "platform/directory.h"
#include "platform/library.h"

#include <algorithm>
#include <array>

namespace imbsivo {

bool TSivoApi::LoadSivoLibrary(const std::string& Path) {
    if (FLoaded)
        return true;

    // The library, its camera modules and their files are looked for beside the plug-in, now and later.
    // Should the change fail, the rest of the system's search may still find them.
    platform::set_current_directory(platform::own_folder());
    FLoaded = FLibrary.Load(Path.empty() ? DefaultLibrary : Path);
    if (!FLoaded)
        return false;

#define IMBSIVO_FUNCTION(name, need) name = reinterpret_cast<decltype(name)>(FLibrary.Find(#name));
#include "plugin/api_functions.inc"
#undef IMBSIVO_FUNCTION

    if (!sivo_init)
        UnloadSivoLibrary();
    return FLoaded;
}

void TSivoApi::UnloadSivoLibrary() {
    if (FLoaded)
        FLibrary.Unload();
    FLoaded = false;
    static_cast<TSivoFunctions&>(*this) = {};
}

bool TSivoApi::SivoFunctionsPresent() const {
    enum TNeed { Required, Optional };
    const bool Satisfied[] = {
#define IMBSIVO_FUNCTION(name, need) (need) == Optional || (name) != nullptr,
#include "plugin/api_functions.inc"
#undef IMBSIVO_FUNCTION
    };
    return std::ranges::find(Satisfied, false) == std::end(Satisfied);
}

std::string TSivoApi::GetModelString(std::int32_t Index, std::int32_t StringId) const {
    constexpr std::int32_t Length = 128;
    std::array<char, Length> Text{};
    if (!sivo_getmodelinfo(Index, StringId, Text.data(), Length))
        return {};
    return {Text.begin(), std::ranges::find(Text, '\0')};
}

} // namespace imbsivo
