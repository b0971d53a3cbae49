// The simulated camera is the judge of the model tests, so its own strictness and faults are tested here.
#include "standins/camera/camera.h"

#include "platform/serial_device.h"
#include "tests/support/camera_on_com1.h"

#include <gmock/gmock.h>

#include <array>
#include <set>

namespace {

using namespace std::chrono_literals;
using standin::fault_kind;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// Joins the chunks of a reply and ignores their pauses; the carriage return that ends the reply is
// kept.
std::string ask(standin::camera& camera, const std::string& line) {
    std::string reply;
    for (const auto& chunk : camera.receive(line + '\r'))
        reply += chunk.bytes;
    return reply;
}

TEST(SimulatedCamera, AnswersWhatItsModelKnowsAndRefusesTheRest) {
    struct exchange {
        std::string line, reply;
    };
    // The lines of a dialogue go to one camera in this order, and earlier ones decide later
    // answers: "SHO 8" is refused until "SHW 1272" has been accepted, and "SHW 1280" is refused
    // once that offset is set. An accepted setting is echoed as it was written, but a query gives
    // the camera's own form, so "AET 50US" reads back as "AET 0:0.000050".
    const std::pair<const char*, std::vector<exchange>> dialogues[] = {
        {"K2315-31-12QT",
         {{"?CAI T", "CAI T K2315-31-12QT"},
          {"SHT 10", "SHT 10"},
          {"?SHT", "SHT 10"},
          {"SHT -1", "E3"},
          {"SHT 1x", "E3"},
          {"SHT", "E3"},
          {"AMD X", "E3"},
          {"SHO 8", "E3"},
          {"?TDI", "E3"},
          {"", "E3"}}},
        {"K2315-31", {{"?SPX", "E3"}, {"SPX 2", "SPX 2"}, {"SPX 4", "E3"}, {"CAI I", "E3"}}},
        {"K2315-36-12",
         {{"SHO 8", "E3"},
          {"SHW 12", "E3"},
          {"SHW 1272", "SHW 1272"},
          {"SHO 8", "SHO 8"},
          {"SHW 1280", "E3"},
          {"SHA HC", "SHA HC"},
          {"?SHO", "SHO 320"},
          {"AET 1.500", "E3"},
          {"AET 1:1.050", "AET 1:1.050"},
          {"?AET", "AET 1:1.050000"}}},
        {"K3460-10",
         {{"AET 50US", "AET 50US"},
          {"?AET", "AET 0:0.000050"},
          {"AET 2M", "AET 2M"},
          {"?AET", "AET 2:0.000000"},
          {"CAN", "CAN"},
          {"CAN 1", "E3"}}},
        {"K5561-20",
         {{"AET 0:2.000/A", "AET 0:2.000/A"},
          {"?AET/B", "AET/B 0:2.000000"},
          {"YGN 1/A", "E3"},
          {"%SHT", "SHT 1,9999"},
          {"MCG 1,2,3", "E3"}}},
        {"K5561-05", {{"%SHT", "E3"}, {"?MCG", "E3"}}},
    };
    for (const auto& [model, dialogue] : dialogues) {
        standin::camera camera(model);
        // Collects the lines that are answered with E3, the empty one included. For K2315-31 these
        // are "?SPX", "SPX 4" and "CAI I".
        std::vector<std::string> refused;
        for (const auto& [line, reply] : dialogue) {
            EXPECT_EQ(ask(camera, line), reply + '\r') << model << ": " << line;
            if (reply == "E3")
                refused.push_back(line);
        }
        // The camera's own list must match in content and order, so a refusal that it fails to
        // record is noticed as well as one recorded too often.
        EXPECT_EQ(camera.take_rejected(), refused);
    }
}

TEST(SimulatedCamera, CatalogueHasEachClassOnce) {
    std::set<std::string_view> classes;
    // The second member of insert's result is false for a name that is already in the set.
    for (const auto& model : standin::camera_classes())
        EXPECT_TRUE(classes.insert(model.class_name).second) << model.text;
    for (const auto& model : standin::camera_models())
        EXPECT_TRUE(classes.contains(model.class_name)) << model.text;
    EXPECT_THROW(standin::camera("K1"), std::invalid_argument);
    // Overrides are checked against the model too: a setting that it does not take stops the
    // construction just as an unknown model does.
    EXPECT_THROW(standin::camera("K2315-31", "", {{"SHO", "8"}}), std::invalid_argument);
}

TEST(SimulatedCamera, FaultStrikesTheChosenLinesOnly) {
    standin::camera camera("K2315-31");
    // Only SHT lines count, so "FBL 2" uses up nothing. The first SHT passes because of after, the
    // second is refused, and times then ends the fault before "SHT 4".
    camera.inject({.kind = fault_kind::refuse, .command = "SHT", .after = 1, .times = 1});
    EXPECT_EQ(ask(camera, "FBL 2"), "FBL 2\r");
    EXPECT_EQ(ask(camera, "SHT 2"), "SHT 2\r");
    EXPECT_EQ(ask(camera, "SHT 3"), "E3\r");
    // A refused command leaves the old value in place.
    EXPECT_EQ(camera.value("SHT"), "2");
    EXPECT_EQ(ask(camera, "SHT 4"), "SHT 4\r");

    // Without a command or a number of times the fault strikes both of the next lines and lasts
    // until heal.
    camera.inject({.kind = fault_kind::drop});
    EXPECT_EQ(ask(camera, "SHT 5\r?FBL"), "");
    camera.heal();
    // The dropped "SHT 5" was never carried out, so the value is still 4.
    EXPECT_EQ(ask(camera, "?SHT"), "SHT 4\r");
    // Traffic holds what arrived, whether it was answered, refused or dropped.
    EXPECT_THAT(camera.take_traffic(),
                ElementsAre("FBL 2", "SHT 2", "SHT 3", "SHT 4", "SHT 5", "?FBL", "?SHT"));
    // Refusals that a test asked for do not count as rejected, which keeps this list for lines
    // that the camera itself objects to.
    EXPECT_THAT(camera.take_rejected(), IsEmpty());
}

TEST(SimulatedCamera, GarblesDelaysAndSplitsReplies) {
    standin::camera camera("K2315-31");
    // The three faults wait in this order and are used up one per line: the first reply is
    // garbled, the second delayed and the third split.
    for (const auto kind : {fault_kind::garble, fault_kind::delay, fault_kind::split})
        camera.inject({.kind = kind, .times = 1, .pause = 7ms});
    // Nothing is answered before the carriage return; the start of the line is kept for the next
    // call.
    EXPECT_THAT(camera.receive("SHT "), IsEmpty());
    // A garbled reply hides a command that was carried out, as the two queries after it show by
    // giving 5. The pause belongs to the chunk that it holds back, so the first part of the split
    // reply comes at once and the rest after 7 ms.
    EXPECT_THAT(camera.receive("5\r?SHT\r?SHT\r"),
                ElementsAre(FieldsAre(0ms, "#~\r"), FieldsAre(7ms, "SHT 5\r"), FieldsAre(0ms, "SHT"),
                            FieldsAre(7ms, " 5\r")));
}

TEST(CameraOnCom1, IsHandledWhileADriverHoldsThePort) {
    support::camera_on_com1 camera("K7083-41", "2.5", {{"CEO", "9"}});
    platform::serial_device port;
    ASSERT_TRUE(port.open("COM1", {}));
    // Reads on until the carriage return, since a split reply can take more than one read.
    const auto ask_port = [&](const std::string& line) {
        port.write(line + '\r', 30'000);
        std::string reply;
        for (std::array<char, 64> bytes{}; !reply.ends_with('\r');)
            reply.append(bytes.data(), port.read(bytes).value());
        return reply;
    };

    // The version and the value of CEO below come from the constructor's arguments.
    EXPECT_EQ(ask_port("?VER"), "VER 2.5\r");
    camera.inject({.kind = fault_kind::split, .command = "?CEO"});
    EXPECT_EQ(ask_port("?CEO"), "CEO 9\r");
    camera.inject({.kind = fault_kind::refuse, .command = "SAG"});
    EXPECT_EQ(ask_port("SAG H"), "E3\r");
    camera.heal();
    EXPECT_EQ(ask_port("SAG H"), "SAG H\r");
    EXPECT_EQ(camera.value("SAG"), "H");
    EXPECT_THAT(camera.take_traffic(), ElementsAre("?VER", "?CEO", "SAG H", "SAG H"));

    // The model changes while the port stays open, and the next query already reaches the new one.
    camera.replace("Universal");
    EXPECT_EQ(ask_port("?CAI T"), "CAI T Universal\r");
    // A failure behind the remote control arrives as a runtime_error, where a camera made directly
    // throws invalid_argument.
    EXPECT_THROW(camera.replace("K1"), std::runtime_error);
}

} // namespace
