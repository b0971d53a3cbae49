// Choosing the board, taking it, and describing the frames to it.
#include "platform/registry.h"
#include "tests/grabber/grabber_fixture.h"
#include "tests/support/private_registry.h"

namespace svpcdig {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsSupersetOf;

// Members are constructed in order, so registry must stay declared before key: the key is then
// created after it and closed before it goes.
class BoardSetUp : public grabber_fixture {
protected:
    // The path lives only until this method returns, so the pointer in the options is good for the
    // call of init alone.
    void select_board() {
        const registry_path path{"Module"};
        grabber.init(0, {.registry = &path});
    }

    support::private_registry registry;
    platform::registry_key key =
        platform::registry_key::create(platform::registry_root::current_user, "Module\\01").value();
};

TEST_F(BoardSetUp, TheRegistryChoosesTheBoard) {
    // Reading the calls also empties their record, so at(0) is the creation of this round and not
    // of an earlier one. It throws if no board was created.
    const auto chosen = [&] {
        select_board();
        grabber.start();
        grabber.stop();
        return calls("IfxCreate").at(0);
    };
    EXPECT_EQ(chosen(), "IfxCreateCaptureModule(PCD, 0, IFC-KLD.txt)");
    key.write_dword("pcdig.slot", 3);
    // A slot text without a colon is passed over, and the number in pcdig.slot still counts.
    key.write_string("slot", "no colon");
    EXPECT_EQ(chosen(), "IfxCreateCaptureModule(PCD, 3, IFC-KLD.txt)");
    // The mere presence of pccamlink.slot, even with the value 0, wins over pcdig.slot, which
    // still holds 3.
    key.write_dword("pccamlink.slot", 0);
    EXPECT_EQ(chosen(), "IfxCreateCaptureModule(LNK, 0, IFC-KLD.txt)");
    // With a colon the text wins over both numbers. It is split there, and the part before it goes
    // to the board library as it stands.
    key.write_string("slot", "L:2");
    EXPECT_EQ(chosen(), "IfxCreateCaptureModule(L, 2, IFC-KLD.txt)");
}

TEST_F(BoardSetUp, ACamLinkBoardHasNoTriggerOrTimer) {
    EXPECT_EQ(grabber.get_string(SIVO_STRING_BUS), "CORECO PC-DIG");
    EXPECT_EQ(grabber.get_capability(), 0x1000u);

    key.write_string("slot", "LNK:1");
    select_board();
    ASSERT_TRUE(grabber.start());
    // The request is dropped without a write and without an error, unlike fire_trigger below,
    // which reports one.
    grabber.set_board_trigger(true);
    EXPECT_THAT(calls("Write"), ElementsAre());
    EXPECT_EQ(errors.get().code, 0);

    EXPECT_EQ(grabber.get_string(SIVO_STRING_BUS), "CORECO PC-CamLink");
    EXPECT_EQ(grabber.get_string(SIVO_STRING_CAMERA_ID), std::nullopt);
    EXPECT_EQ(grabber.get_capability(), 0u);
    EXPECT_EQ(error_of(grabber.fire_trigger()), SIVO_ERR_NOT_IMPLEMENTED);
    EXPECT_EQ(grabber.extended(SIVO_EXT_FIRE_TRIGGER, nullptr, 0), SIVO_ERR_UNKNOWN_MESSAGE);
    // A bare header with a valid size and id is enough here, as the block must be refused for the
    // kind of board.
    sivo_param_header block{sizeof block, SIVO_ID_BOARD_TIMING, 0, 0};
    EXPECT_FALSE(grabber.set_param_block({&block, sizeof block}));
    EXPECT_FALSE(grabber.get_param_block({&block, sizeof block}));

    configure(0x1020C, 16, 4);
    ASSERT_TRUE(grabber.alloc_frames(1));
    EXPECT_THAT(calls(), Contains("WriteParameter(36877, 8)"));
}

TEST_F(BoardSetUp, StartTakesTheBoardAndFiresItsTriggerOnce) {
    ASSERT_TRUE(grabber.start());
    // This takes everything recorded by the start, so the check after the second start sees only
    // what that one did.
    auto made = calls();
    EXPECT_THAT(std::vector(made.begin(), made.begin() + 5),
                ElementsAre("IfxSetConsoleHandler()", "IfxCreateCaptureModule(PCD, 0, IFC-KLD.txt)",
                            "EnableJitGrabMemLock()", "CameraPort(0)", "SetTimeLimit(15000)"));
    // Only the writes to registers 116 and 178 stay, in their order: 178 must be written between
    // the setting and the clearing of 116, and just once.
    std::erase_if(made, [](const std::string& call) {
        return !call.starts_with("WriteRegister(116") && !call.starts_with("WriteRegister(178");
    });
    EXPECT_THAT(made, ElementsAre("WriteRegister(116, 1)", "WriteRegister(178, 0)", "WriteRegister(116, 0)"));

    // The refusal must come before any call to the board, or a running board would be disturbed.
    EXPECT_EQ(error_of(grabber.start()), SIVO_ERR_BUSY);
    EXPECT_THAT(calls(), ElementsAre());
}

TEST_F(BoardSetUp, AFailedStartUndoesItself) {
    // The faults strike one after the other in the sequence that a start goes through, so each
    // round has one step more to undo.
    const std::pair<board::fault, std::int32_t> faults[] = {
        {board::fault::creation, SIVO_ERR_SUBMODULE_MISSING},
        {board::fault::memory_lock, SIVO_ERR_BUSY},
        {board::fault::camera_port, SIVO_ERR_SUBMODULE_MISSING}};
    for (const auto& [fault, code] : faults) {
        board::set_fault(fault);
        EXPECT_EQ(error_of(grabber.start()), code);
        EXPECT_EQ(board::current_status().open_boards, 0);
        // The fault is lifted before the next round, so that each failure has a single cause and
        // the last start can show that nothing was left behind.
        board::set_fault(fault, false);
    }
    EXPECT_TRUE(grabber.start());
}

TEST_F(BoardSetUp, FramesAreDescribedInOrder) {
    start(0x10002);
    grabber.set_subarray({SIVO_AREA_ALL, SIVO_READOUT_LINE, 24, 10, 20, 8, 2, 2},
                         {.hoffset = 8, .voffset = 4, .width = 100, .height = 100, .hskip = 3});
    ASSERT_TRUE(grabber.alloc_frames(1));
    // The whole list must match, order included. The buffer size agrees with parameters 23 and 25:
    // 16 times 12 samples of 2 bytes are 384 bytes. Likewise the 895 in register 128 is the 14320
    // of register 130 divided by 16.
    EXPECT_THAT(calls(),
                ElementsAreArray({
                    "RegisterBuffer(384)",      "RegisterBuffer(384)",    "RegisterBuffer(384)",
                    "WriteParameter(20498, 0)", "WriteParameter(1, 12)",  "WriteParameter(57, 0)",
                    "WriteParameter(22, 11)",   "WriteParameter(23, 16)", "WriteParameter(24, 9)",
                    "WriteParameter(25, 12)",   "DescribeAcquisition(1)", "SetUpInputTable(0, 12, 0)",
                    "FillInputTable(0)",        "WriteParameter(20, 0)",  "WriteRegister(117, 0)",
                    "WriteParameter(11, 1)",    "WriteRegister(118, 0)",  "WriteParameter(20507, 2)",
                    "ReadRegister(117)",        "WriteRegister(125, 0)",  "WriteRegister(130, 14320)",
                    "WriteRegister(128, 895)",  "WriteRegister(116, 0)",
                }));

    // Here only the listed calls must occur, in any order. The subarray set above stays in force
    // through all the rounds.
    const std::pair<int, std::vector<std::string>> others[] = {
        {8,
         {"WriteParameter(1, 8)", "SetUpInputTable(0, 8, 0)",
          "WriteParameter(20, 0)"}}, // still a line readout
        {14, {"WriteParameter(1, 16)", "SetUpInputTable(0, 16, 1)"}},
        {0x1020A, {"WriteParameter(20498, 8)", "SetUpInputTable(1, 12, 0)", "FillInputTable(1)"}},
        {264, {"WriteParameter(1, 24)", "WriteParameter(57, 5)", "SetUpInputTable(1, 16, 1)"}},
        {266, {"WriteParameter(1, 32)", "WriteParameter(57, 0)", "SetInputTableMode(1, 2)"}},
    };
    for (const auto& [depth_code, expected] : others) {
        grabber.set_pixel_format(depth_code, true);
        // A new pixel format is described to the board when frames are allocated, so each round
        // needs its own allocation before the calls are read.
        ASSERT_TRUE(grabber.alloc_frames(1));
        EXPECT_THAT(calls(), IsSupersetOf(expected));
    }
}

TEST_F(BoardSetUp, TheBoardIsStoppedBeforeItLosesItsBuffers) {
    start();
    ASSERT_TRUE(grabber.alloc_frames(7));
    // Drops the calls of the start and the allocation, so that the list below begins with the
    // grab.
    calls();
    ASSERT_TRUE(grabber.capture_sequence() && board::step(2));
    grabber.stop();
    // Seven frames run on three buffers, hence three UnregisterBuffer calls. GrabStop must precede
    // them, or the board could still write to memory it no longer holds. Each of the two steps
    // shows as one pair of lock and release.
    EXPECT_THAT(calls(), ElementsAre("Grab(3, -1)", "GrabLock(0)", "GrabRelease(0)", "GrabLock(1)",
                                     "GrabRelease(1)", "GrabStop()", "UnregisterBuffer()",
                                     "UnregisterBuffer()", "UnregisterBuffer()", "IfxDeleteCaptureModule()"));
}

} // namespace
} // namespace svpcdig
