// The built plug-in as a host calls it.
#include "standins/board/pattern.h"
#include "tests/plugin/real_plugin.h"

namespace imbsivo {
namespace {

using standin::text_of;

class PluginExports : public TRealPluginFixture {
protected:
    PluginExports() : TRealPluginFixture("K2315-36WX") {}
};

TEST_F(PluginExports, AnswerBeforeTheDriverIsOpen) {
    EXPECT_EQ(text_of(Plugin.GetDriverName), "Keldara SIVO");
    EXPECT_EQ(text_of(Plugin.GetDriverProvider), "Corvane");
    EXPECT_EQ(text_of(Plugin.GetDeviceName), "");
    EXPECT_EQ(Plugin.GetMinTimeout(), 5000);
    EXPECT_EQ(Plugin.GetMaxFrameRate(), 30);
    EXPECT_EQ(Plugin.SelectDevice(5), 5);
    EXPECT_EQ(Plugin.SelectedDevice(), 0);
    EXPECT_EQ(FrameInfo(), std::tuple(0, 0, 16, 1));
    EXPECT_EQ(Plugin.Snapshot(), 0);

    EXPECT_EQ(text_of(Plugin.DeviceMessage, 0), "");
    EXPECT_EQ(text_of(Plugin.DeviceMessage, static_cast<std::int32_t>(0x80000F01)), "\"Unreach\" error");
    EXPECT_EQ(text_of(Plugin.DeviceMessage, -2), "Unknown SIVO error");
}

TEST_F(PluginExports, WriteOnlyWhereTheHostHasRoom) {
    Plugin.OpenDriver();
    std::string Buffer = "########";
    EXPECT_EQ(Plugin.GetDeviceName(Buffer.data(), -1), Buffer.data());
    EXPECT_EQ(Buffer, "########");
    Plugin.DeviceMessage(Buffer.data(), 6, static_cast<std::int32_t>(0x80000106));
    EXPECT_EQ(Buffer, std::string("Timeou\0#", 8));

    EXPECT_EQ(Plugin.GetDriverName(nullptr, 10), nullptr);
    EXPECT_EQ(Plugin.Execute(nullptr, 0), 0);
    std::int32_t Height = 0;
    Plugin.GetFrameInfo(nullptr, &Height, nullptr, nullptr);
    EXPECT_EQ(Height, 1024);
    ASSERT_TRUE(Plugin.Snapshot());
    Plugin.ReadFrame(nullptr);
}

TEST_F(PluginExports, DeliverARectangleOfASnapshot) {
    Plugin.OpenDriver();
    EXPECT_EQ(text_of(Plugin.GetDeviceName), "K2315-36WX");
    ASSERT_TRUE(Plugin.Snapshot());
    std::vector<std::uint16_t> Pixels(4);
    Plugin.ReadBuffer({10, 20, 12, 22}, Pixels.data());
    const auto At = [](int X, int Y) { return standin::board::mono_sample(X, Y, 0, 12); };
    EXPECT_THAT(Pixels, testing::ElementsAre(At(10, 20), At(11, 20), At(10, 21), At(11, 21)));
}

} // namespace
} // namespace imbsivo
