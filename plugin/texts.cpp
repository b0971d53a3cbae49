/*
 * Supplies the wording the plug-in shows or stores and translates between the host's texts and the
 * camera's numbers. LoadText is the source for all texts but the error messages, and the tables
 * hold identifiers rather than strings, so names are looked up afresh at each call. NameOf and
 * ValueOf search the same tables in opposite directions, each with a fallback for what is not
 * listed.
 */
#include "plugin/texts.h"

#include "platform/library.h"

#include <sivo/constants.h>
#include <sivo/errors.h>

#include <algorithm>
#include <span>

namespace imbsivo {
namespace {

// The list is included here a second time, after the enumeration in the header, so each identifier
// gets its case from the same entry and the two cannot drift apart.
const char* CompiledText(TText Id) {
    switch (Id) {
#define IMBSIVO_TEXT(name, id, text)                                                                         \
    case TText::name: return text;
#include "plugin/texts.inc"
#undef IMBSIVO_TEXT
    }
    // Reached only by a number that was cast to TText without being one of its values.
    return "";
}

struct TNamedValue {
    std::int32_t Value;
    TText Name;
};

constexpr TNamedValue TriggerModes[] = {
    {SIVO_TRIGGER_EDGE, TText::TriggerEdge},           {SIVO_TRIGGER_LEVEL, TText::TriggerLevel},
    {SIVO_TRIGGER_MULTISHOT, TText::TriggerMultishot}, {SIVO_TRIGGER_CYCLE_DELAY, TText::TriggerCycleDelay},
    {SIVO_TRIGGER_SOFTWARE, TText::TriggerSoftware},   {SIVO_TRIGGER_FAST_REPEAT, TText::TriggerFastRepeat},
};

// The positive polarity needs no entry, because it is the fallback in both directions. The
// internal trigger is left out of its table for the same reason.
constexpr TNamedValue Polarities[] = {{SIVO_POLARITY_NEGATIVE, TText::PolarityNegative}};

// The host gets red first from either order of colours, so both go by one name, which stands for RGB.
constexpr TNamedValue DataTypes[] = {
    {SIVO_DATA_UINT8, TText::TypeUnsigned8}, {SIVO_DATA_UINT16, TText::TypeUnsigned16},
    {SIVO_DATA_RGB24, TText::TypeRGB24},     {SIVO_DATA_RGB48, TText::TypeRGB48},
    {SIVO_DATA_BGR24, TText::TypeRGB24},     {SIVO_DATA_BGR48, TText::TypeRGB48},
};

std::string NameOf(std::span<const TNamedValue> Table, std::int32_t Value, TText Otherwise) {
    const auto Found = std::ranges::find(Table, Value, &TNamedValue::Value);
    return LoadText(Found != Table.end() ? Found->Name : Otherwise);
}

// The first match wins, so the order of a table counts where two values share a name: the RGB
// types stand before the BGR types, and the name for 24-bit colour gives SIVO_DATA_RGB24.
std::int32_t ValueOf(std::span<const TNamedValue> Table, std::string_view Name, std::int32_t Otherwise) {
    for (const TNamedValue& Entry : Table)
        if (SameText(Name, LoadText(Entry.Name)))
            return Entry.Value;
    return Otherwise;
}

} // namespace

std::string LoadText(TText Id) {
    return platform::own_resource_string(static_cast<unsigned>(Id)).value_or(CompiledText(Id));
}

bool SameText(std::string_view A, std::string_view B) {
    // Only the letters A to Z are folded, independent of the locale; every other byte must match
    // exactly.
    const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C; };
    return std::ranges::equal(A, B, {}, Lower, Lower);
}

char* CopyText(char* Buffer, std::int32_t MaxLen, std::string_view Text) {
    // The buffer needs room for MaxLen + 1 characters. With MaxLen 3, "Internal" becomes "Int" and
    // the NUL goes to index 3. A negative length must be kept out, as the cast would make it
    // enormous.
    if (Buffer && MaxLen >= 0)
        Buffer[Text.copy(Buffer, static_cast<std::size_t>(MaxLen))] = '\0';
    return Buffer;
}

std::string TriggerModeName(std::int32_t Mode) {
    return NameOf(TriggerModes, Mode, TText::TriggerInternal);
}

std::string PolarityName(std::int32_t Polarity) {
    return NameOf(Polarities, Polarity, TText::PolarityPositive);
}

// Not always reversible: a type outside the table is named like SIVO_DATA_UINT16, and
// DataTypeFromName then gives that type.
std::string DataTypeName(std::int32_t DataType) {
    return NameOf(DataTypes, DataType, TText::TypeUnsigned16);
}

std::int32_t TriggerModeFromName(std::string_view Name) {
    return ValueOf(TriggerModes, Name, SIVO_TRIGGER_INTERNAL);
}

std::int32_t PolarityFromName(std::string_view Name) {
    return ValueOf(Polarities, Name, SIVO_POLARITY_POSITIVE);
}

// The 0 is no entry of the table, so a caller can tell an unknown name from a known type.
std::int32_t DataTypeFromName(std::string_view Name) {
    return ValueOf(DataTypes, Name, 0);
}

// Every answer is a string literal, so the view stays valid for good. These texts do not pass
// through LoadText and are the same in every string table.
std::string_view ErrorText(std::int32_t Code) {
    switch (Code) {
    case 0: return "";
    case SIVO_ERR_BUSY: return "Camera is busy";
    case SIVO_ERR_ABORTED: return "Aborted process";
    case SIVO_ERR_NOT_READY: return "Camera is not ready";
    case SIVO_ERR_NOT_STABLE: return "Camera state is not STABLE";
    case SIVO_ERR_UNSTABLE: return "Camera state is UNSTABLE";
    case SIVO_ERR_TIMEOUT: return "Timeout error";
    case SIVO_ERR_NO_RESOURCES: return "Not enough resources to complete operation";
    case SIVO_ERR_DISK_FULL: return "The disk is full";
    case SIVO_ERR_NO_MEMORY: return "Not enough memory to complete operation";
    case SIVO_ERR_SUBMODULE_MISSING: return "Required sub-module is not present";
    case SIVO_ERR_DRIVER_NOT_INSTALLED: return "Driver is not installed";
    case SIVO_ERR_CAMERA_NOT_FOUND: return "Camera not found";
    case SIVO_ERR_UNKNOWN_MESSAGE: return "Unknown message ID";
    case SIVO_ERR_UNKNOWN_STRING: return "Unknown string ID";
    case SIVO_ERR_UNKNOWN_PARAMETER: return "Unknown parameter ID";
    case SIVO_ERR_UNKNOWN_BITS_TRANSFER: return "Unknown bitmap transfer type";
    case SIVO_ERR_UNKNOWN_DATA_TRANSFER: return "Unknown data transfer type";
    case SIVO_ERR_UNKNOWN_CAMERA: return "Unknown camera";
    case SIVO_ERR_INVALID_HANDLE: return "Invalid camera handle";
    case SIVO_ERR_INVALID_PARAMETER: return "Invalid parameter";
    case SIVO_ERR_UNREACH: return "\"Unreach\" error";
    case SIVO_ERR_NOT_IMPLEMENTED: return "Feature not implemented";
    case SIVO_ERR_NOT_SUPPORTED: return "Feature not supported";
    case SIVO_ERR_OPEN_FAILED: return "Open operation failed";
    case SIVO_ERR_OPEN_BUS_FAILED: return "Open bus operation failed";
    case SIVO_ERR_OPEN_CAMERA_FAILED: return "Open camera operation failed";
    case SIVO_ERR_READ_CAMERA_FAILED: return "Read camera operation failed";
    case SIVO_ERR_WRITE_CAMERA_FAILED: return "Write camera operation failed";
    // Also catches codes that are not errors, so only a failed call's code, or 0, gives a fitting
    // text.
    default: return "Unknown SIVO error";
    }
}

} // namespace imbsivo
