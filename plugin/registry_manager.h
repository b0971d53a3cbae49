// A key of the current user that reads with defaults and writes without complaint.
#pragma once

#include "platform/registry.h"
#include "plugin/texts.h"

namespace imbsivo {

// While no key is open, every read gives its default and nothing is written.
class TRegistryManager {
public:
    // A key that begins with a backslash is absolute; any other lies below the one opened before. A missing
    // key is created.
    bool OpenSubKey(const std::string& Key);

    // A value of another type or size gives the default, and so does an empty text.
    bool ReadBoolDef(TText Name, bool Default) const;
    double ReadFloatDef(TText Name, double Default) const;
    std::int32_t ReadIntegerDef(TText Name, std::int32_t Default) const;
    std::string ReadStringDef(TText Name, const std::string& Default) const;

    void WriteBoolSafe(TText Name, bool Value) const;
    void WriteFloatSafe(TText Name, double Value) const;
    void WriteIntegerSafe(TText Name, std::int32_t Value) const;
    void WriteStringSafe(TText Name, const std::string& Value) const;

private:
    std::string FPath;
    std::optional<platform::registry_key> FKey;
};

} // namespace imbsivo
