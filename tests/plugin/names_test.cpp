// The words that the dialog lists and the host is shown, and the binning factors a camera offers.
#include "plugin/camera_params.h"
#include "plugin/texts.h"

#include <sivo/errors.h>

#include <gmock/gmock.h>

namespace imbsivo {
namespace {

using testing::ElementsAre;

TEST(PluginNames, EveryValueHasAWordAndEveryWordAValue) {
    const std::pair<std::int32_t, const char*> Modes[] = {
        {1, "Internal"},  {2, "Edge"},         {4, "Level"},      {8, "Multishot"}, {16, "Cycle Delay"},
        {32, "Software"}, {64, "Fast Repeat"}, {128, "Internal"}, {0, "Internal"},
    };
    for (const auto& [Mode, Name] : Modes)
        EXPECT_EQ(TriggerModeName(Mode), Name) << Mode;
    const std::pair<std::int32_t, const char*> Polarities[] = {
        {0, "Negative"}, {1, "Positive"}, {7, "Positive"}};
    for (const auto& [Polarity, Name] : Polarities)
        EXPECT_EQ(PolarityName(Polarity), Name) << Polarity;
    // Both orders of colour go by the RGB name, and a type without a word of its own by the 16-bit one.
    const std::pair<std::int32_t, const char*> Types[] = {
        {0x1, "Unsigned 8-bit"}, {0x2, "Unsigned 16-bit"}, {0x20, "Unsigned 16-bit"}, {0x400, "RGB 24-bit"},
        {0x40000, "RGB 24-bit"}, {0x1000, "RGB 48-bit"},   {0x100000, "RGB 48-bit"},
    };
    for (const auto& [Type, Name] : Types)
        EXPECT_EQ(DataTypeName(Type), Name) << Type;

    // A word is recognised in any letter case; any other gives the internal trigger, positive and no type.
    const std::tuple<const char*, std::int32_t, std::int32_t, std::int32_t> Words[] = {
        {"level", 4, 1, 0},
        {"CYCLE DELAY", 16, 1, 0},
        {"fast repeat", 64, 1, 0},
        {"Internal", 1, 1, 0},
        {"Lavel", 1, 1, 0},
        {"", 1, 1, 0},
        {"negative", 1, 0, 0},
        {"Positive", 1, 1, 0},
        {"unsigned 8-BIT", 1, 1, 1},
        {"Unsigned 16-bit", 1, 1, 2},
        {"RGB 24-bit", 1, 1, 0x40000},
        {"rgb 48-bit", 1, 1, 0x100000},
    };
    for (const auto& [Word, Mode, Polarity, Type] : Words) {
        EXPECT_EQ(TriggerModeFromName(Word), Mode) << Word;
        EXPECT_EQ(PolarityFromName(Word), Polarity) << Word;
        EXPECT_EQ(DataTypeFromName(Word), Type) << Word;
    }
}

TEST(PluginNames, ErrorCodesAreWordedForTheHost) {
    const std::pair<std::uint32_t, const char*> Codes[] = {
        {0x80000101, "Camera is busy"},
        {0x80000102, "Aborted process"},
        {0x80000103, "Camera is not ready"},
        {0x80000104, "Camera state is not STABLE"},
        {0x80000105, "Camera state is UNSTABLE"},
        {0x80000106, "Timeout error"},
        {0x80000201, "Not enough resources to complete operation"},
        {0x80000202, "The disk is full"},
        {0x80000203, "Not enough memory to complete operation"},
        {0x80000204, "Required sub-module is not present"},
        {0x80000205, "Driver is not installed"},
        {0x80000206, "Camera not found"},
        {0x80000801, "Unknown message ID"},
        {0x80000802, "Unknown string ID"},
        {0x80000803, "Unknown parameter ID"},
        {0x80000804, "Unknown bitmap transfer type"},
        {0x80000805, "Unknown data transfer type"},
        {0x80000806, "Unknown camera"},
        {0x80000807, "Invalid camera handle"},
        {0x80000808, "Invalid parameter"},
        {0x80000F01, "\"Unreach\" error"},
        {0x80000F02, "Feature not implemented"},
        {0x80000F03, "Feature not supported"},
        {0x80001001, "Open operation failed"},
        {0x81001001, "Open bus operation failed"},
        {0x82001001, "Open camera operation failed"},
        {0x83001002, "Read camera operation failed"},
        {0x83001003, "Write camera operation failed"},
        // The module's own codes that no text was ever written for.
        {0x80000FF1, "Unknown SIVO error"},
        {0xFFFFFFFE, "Unknown SIVO error"},
        {0, ""},
    };
    for (const auto& [Code, Text] : Codes)
        EXPECT_EQ(ErrorText(static_cast<std::int32_t>(Code)), Text) << std::hex << Code;
}

TEST(PluginNames, BinningOneIsAlwaysOnOffer) {
    EXPECT_THAT(BinningSetFromCaps(0x6), ElementsAre(1, 2, 4));
    EXPECT_THAT(BinningSetFromCaps(0x3E), ElementsAre(1, 2, 4, 8, 16, 32));
    EXPECT_THAT(BinningSetFromCaps(0x30101), ElementsAre(1)) << "trigger and polarity bits, and bit 0";
}

} // namespace
} // namespace imbsivo
