/*
 * Wraps one registry key, addressed by text identifiers that LoadText turns into value names.
 * OpenSubKey has to come first, and the other methods then work on the key it left in FKey.
 */
#include "plugin/registry_manager.h"

namespace imbsivo {

bool TRegistryManager::OpenSubKey(const std::string& Key) {
    // The path is kept even when the key cannot be created, and a later relative key builds on it:
    // "\A" followed by "B" opens "A\B".
    FPath = Key.starts_with('\\') ? Key.substr(1) : FPath + '\\' + Key;
    FKey = platform::registry_key::create(platform::registry_root::current_user, FPath);
    return FKey.has_value();
}

bool TRegistryManager::ReadBoolDef(TText Name, bool Default) const {
    // Booleans are stored as integers, and any number but 0 reads as true.
    return ReadIntegerDef(Name, Default) != 0;
}

double TRegistryManager::ReadFloatDef(TText Name, double Default) const {
    return FKey ? FKey->read_double(LoadText(Name)).value_or(Default) : Default;
}

std::int32_t TRegistryManager::ReadIntegerDef(TText Name, std::int32_t Default) const {
    return FKey ? FKey->read_dword(LoadText(Name)).value_or(Default) : Default;
}

std::string TRegistryManager::ReadStringDef(TText Name, const std::string& Default) const {
    // A missing value and a stored empty text become the same here, so neither replaces the
    // default.
    const std::string Text = FKey ? FKey->read_string(LoadText(Name)).value_or("") : "";
    return Text.empty() ? Default : Text;
}

void TRegistryManager::WriteBoolSafe(TText Name, bool Value) const {
    WriteIntegerSafe(Name, Value ? 1 : 0);
}

void TRegistryManager::WriteFloatSafe(TText Name, double Value) const {
    if (FKey)
        FKey->write_double(LoadText(Name), Value);
}

void TRegistryManager::WriteIntegerSafe(TText Name, std::int32_t Value) const {
    if (FKey)
        FKey->write_dword(LoadText(Name), Value);
}

void TRegistryManager::WriteStringSafe(TText Name, const std::string& Value) const {
    if (FKey)
        FKey->write_string(LoadText(Name), Value);
}

} // namespace imbsivo
