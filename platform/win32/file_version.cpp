// The version record of our own file. It stands apart so that only its users import version.dll.
#include "platform/library.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <windows.h>

namespace platform {

std::optional<std::string> own_file_version() {
    const std::string file = own_file_name();
    DWORD unused = 0;
    std::vector<char> record(GetFileVersionInfoSizeA(file.c_str(), &unused));
    if (record.empty() || !GetFileVersionInfoA(file.c_str(), 0, record.size(), record.data()))
        return std::nullopt;

    struct {
        WORD language, code_page;
    } translation{};
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", &found, &length) ||
        length < sizeof translation)
        return std::nullopt;
    std::memcpy(&translation, found, sizeof translation);

    char entry[64];
    std::snprintf(entry, sizeof entry, "\\StringFileInfo\\%04X%04X\\FileVersion", translation.language,
                  translation.code_page);
    if (!VerQueryValueA(record.data(), entry, &found, &length))
        return std::nullopt;
    const auto* text = static_cast<const char*>(found);
    return std::string{text, strnlen(text, length)};
}

} // namespace platform
