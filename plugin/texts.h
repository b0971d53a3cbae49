// The plug-in's texts: the string table, the names of settings' values, and the wording of error codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace imbsivo {

enum class TText : unsigned {
#define IMBSIVO_TEXT(name, id, text) name = id,
#include "plugin/texts.inc"
#undef IMBSIVO_TEXT
};

// From the string table of the plug-in's file; where the system has no such thing, the text as compiled.
std::string LoadText(TText Id);

// Whether the two are equal without regard to case.
bool SameText(std::string_view A, std::string_view B);

// Copies at most MaxLen characters and a NUL, and answers Buffer.
char* CopyText(char* Buffer, std::int32_t MaxLen, std::string_view Text);

// A value without a name of its own is called "Internal", "Positive" and "Unsigned 16-bit".
std::string TriggerModeName(std::int32_t Mode);
std::string PolarityName(std::int32_t Polarity);
std::string DataTypeName(std::int32_t DataType);
// A foreign text gives the internal trigger, the positive polarity and the data type 0.
std::int32_t TriggerModeFromName(std::string_view Name);
std::int32_t PolarityFromName(std::string_view Name);
std::int32_t DataTypeFromName(std::string_view Name);

// Empty for the code 0.
std::string_view ErrorText(std::int32_t Code);

} // namespace imbsivo
