// One command and its reply: attempts, the echo, the values in replies, and what is never sent.
#include "module/camera/command_table.h"
#include "tests/module/calls.h"

#include <sivo/models/k2315_36.h>

#include <cmath>
#include <deque>
#include <thread>

namespace support {
namespace {

using namespace svpcdig;
using lines = std::vector<std::string>;

const std::string silence;

class scripted_port final : public commport {
public:
    void configure(int, const registry_path*) override {}
    bool open() override { return true; }
    void close() override {}
    std::string get_port_name() const override { return {}; }

    bool write(std::string_view bytes) override {
        written.emplace_back(bytes);
        return failing_writes-- <= 0;
    }
    // The last reply is repeated.
    std::string read_line(std::size_t length) override {
        const std::string reply = replies.front();
        if (replies.size() > 1)
            replies.pop_front();
        return reply.substr(0, length);
    }

    std::deque<std::string> replies;
    int failing_writes = 0;
    lines written;
};

struct Transport : testing::Test {
    Transport() {
        link.connect(port);
        link.report_errors_to(&errors);
    }

    command_link& answering(std::deque<std::string> replies) {
        port.replies = std::move(replies);
        port.written.clear();
        errors.set(0);
        return link;
    }

    scripted_port port;
    thread_error_table errors;
    command_link link;
    command_table commands{link};
};

TEST_F(Transport, ThreeAttemptsOfWhichTheLastGivesTheCode) {
    struct row {
        int failing_writes;
        std::deque<std::string> replies;
        std::size_t attempts;
        std::int32_t error;
    };
    const row cases[] = {
        {0, {"CEG 12"}, 1, 0},
        {0, {"CEG"}, 1, 0},
        {0, {silence, "E3", "CEGX"}, 3, 0},
        {2, {"CEG 12"}, 3, 0},
        {0, {"CE", "ceg 12", " CEG 12", "CEG 12"}, 3, refused},
        {0, {silence, silence, "E3"}, 3, refused},
        {0, {"E3", "E3", silence}, 3, unanswered},
        {3, {"CEG 12"}, 3, unanswered},
    };
    for (const auto& [failing_writes, replies, attempts, error] : cases) {
        SCOPED_TRACE(testing::PrintToString(replies));
        port.failing_writes = failing_writes;
        EXPECT_EQ(answering(replies).send_command_int("CEG", -12), error == 0);
        EXPECT_EQ(port.written, lines(attempts, "CEG -12\r"));
        EXPECT_EQ(errors.get().code, error);
    }
}

TEST_F(Transport, ATimeIsSentOnceWithSixDecimals) {
    answering({"E3", "AET"});
    EXPECT_FALSE(commands.set(cmd::AET, 12.5));
    EXPECT_EQ(errors.get().code, refused);
    EXPECT_TRUE(commands.set(cmd::AET, 0.0000126));
    EXPECT_TRUE(commands.set(cmd::AET, -0.0));
    EXPECT_EQ(port.written, (lines{"AET 12.500000\r", "AET 0.000013\r", "AET 0.000000\r"}));
}

TEST_F(Transport, EachKindOfQueryReadsItsValueOrAsksAgain) {
    EXPECT_EQ(answering({"AMD", "AMD ", "AMD=NX"}).query_char("AMD"), 'N');
    EXPECT_EQ(port.written, lines(3, "?AMD\r"));
    EXPECT_EQ(answering({"AMD "}).query_char("AMD"), std::nullopt);
    EXPECT_EQ(errors.get().code, refused);

    EXPECT_EQ(answering({"CAI S 14", "CAI I   -12x3"}).query_int("CAI I"), -12);
    EXPECT_EQ(answering({"SHT +7"}).query_int("SHT"), 7);
    EXPECT_EQ(answering({"SHT x"}).query_int("SHT"), 0);
    EXPECT_EQ(answering({"SHT 99999999999"}).query_int("SHT"), 2147483647);

    EXPECT_EQ(answering({"TMP=1", "TMP   ", "TMP  -2.5e1C"}).query_real("TMP"), -25.0);
    EXPECT_EQ(answering({"TMP nan"}).query_real("TMP"), 0.0);

    EXPECT_EQ(answering({"SHA=F", "SHA HC"}).query_text("SHA", 3), "HC");
    EXPECT_EQ(answering({"SHA HC"}).query_text("SHA", 1), "H");
    EXPECT_EQ(answering({"SHA "}).query_text("SHA", 3), "");

    EXPECT_EQ(answering({"AET " + std::string(60, '1')}).query_range("AET"), std::string(45, '1'));
    EXPECT_EQ(port.written, lines{"%AET\r"});
}

TEST_F(Transport, TimeTextsAreMinutesSecondsAndAFraction) {
    const std::pair<std::string, double> cases[] = {
        {"0.0100", 0.01}, {"1:02.5", 62.5}, {"12.000", 12},     {"12", 12},           {"1:30", 90},
        {".5", 0.5},      {"2.25;9", 2.25}, {"3;4:5.6", 3},     {"1.5ms", 1.5},       {"1.5:2", 1.5},
        {"-3.0", 0},      {"none", 0},      {"660:0.0", 39600}, {"40000.5", 40000.5},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_DOUBLE_EQ(answering({"AET " + text}).query_time("AET").value_or(-1), seconds) << text;
}

TEST_F(Transport, OnlyWhatTheCameraAcceptedIsRemembered) {
    answering({"SHO", "E3"});
    EXPECT_TRUE(commands.set_if_changed(cmd::SHO, 8));
    EXPECT_TRUE(commands.set_if_changed(cmd::SHO, 8));
    EXPECT_FALSE(commands.set_if_changed(cmd::SHO, 16));
    EXPECT_EQ(port.written, (lines{"SHO 8\r", "SHO 16\r", "SHO 16\r", "SHO 16\r"}));
    EXPECT_FALSE(commands.query(cmd::SHO));
    EXPECT_EQ(commands[cmd::SHO], 8);
}

TEST_F(Transport, ACommandThatWouldNotArriveWholeIsNotSent) {
    const std::pair<command, command_value> cases[] = {
        {cmd::AMD, '\r'},        {cmd::AMD, '\n'},         {cmd::AMD, 0},           {cmd::AMD, 0x7F},
        {cmd::AMD, 0x100 + 'N'}, {cmd::AMD, -243},         {cmd::SHA_NAME, "F\rX"}, {cmd::AET, 1e300},
        {cmd::AET, -1.0},        {cmd::AET, std::nan("")},
    };
    for (const auto& [setting, value] : cases) {
        answering({std::string{setting.name}});
        EXPECT_FALSE(commands.set(setting, value));
        EXPECT_EQ(port.written, lines{});
        EXPECT_EQ(errors.get().code, invalid);
    }
}

TEST(TransportThroughTheApi, ABlockCannotSlipInACommand) {
    rig rig{"K2315-36-12"};
    constexpr std::uint32_t id = SIVO_ID_K2315_36;
    using layout = k2315_36_param_block;
    const auto block = raw_block(id, sizeof(layout))
                           .put(offsetof(layout, amd), SIVO_K2315_36_AMD, '\r')
                           .put(offsetof(layout, sha), SIVO_K2315_36_SHA, "K\rX")
                           .put(offsetof(layout, ceg), SIVO_K2315_36_CEG, 5);
    EXPECT_EQ(rig.set_block(block), reported(SIVO_K2315_36_CEG, "CEG 5"));
}

TEST(TransportThroughTheApi, CallersOnTwoThreadsGetTheirOwnReplies) {
    rig rig{window_camera};
    rig.sent();
    const auto count_up = [&](int feature) {
        for (int value = 0; value < 200; ++value) {
            feature_value_block block{{28, 0xC00001E1, 0, 0}, feature, 0, static_cast<float>(value)};
            ASSERT_EQ(sivo_extended(rig.handle(), 0x203, &block, 28), 1);
            ASSERT_EQ(block.value, static_cast<float>(value));
        }
    };
    std::thread other{count_up, SIVO_FEATURE_GAIN};
    count_up(SIVO_FEATURE_OFFSET);
    other.join();
    EXPECT_EQ(rig.camera().take_traffic().size(), 400U) << "none had to be repeated";
}

} // namespace
} // namespace support
