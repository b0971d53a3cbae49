// The large-format K2315-31, which takes its exposure as a time.
#include "tests/support/rig/checks.h"

#include <cmath>

namespace support {
namespace {

constexpr auto yz = "K2315-31-12YZ";
constexpr std::uint32_t yz_block = 0xC00181E9;

TEST(K2315_31Yz, OnlyBinnedReadoutsTakeATrigger) {
    rig rig{yz, {.registry = {{"trigger.source.software", "B"}}}};
    EXPECT_EQ(rig.capability(), 0x31306U);
    EXPECT_EQ(rig.set_trigger(1), done());
    // Trigger 2 is turned down before anything is sent, because the readout is still unbinned.
    // Once the binning is 4, the same call sends AMD E.
    EXPECT_EQ(rig.set_trigger(2), failed(unsupported));
    EXPECT_EQ(rig.set_binning(8), failed(invalid));
    EXPECT_EQ(rig.set_binning(2), done("SMD S", 0xA1));
    // SMD already stands at S after the binning of 2, so going on to 4 takes only the SPX command.
    EXPECT_EQ(rig.set_binning(4), done("SPX 4", 0x81));
    EXPECT_EQ(rig.set_trigger(2), done("AMD E", 0x22));

    // Times are rounded up to whole lines: 0.01 s is 45.2 lines of 221.4 us, so it reads back as
    // 46 lines, 0.0101844 s. 30 s is sent as asked but reads as the 20 s limit rounded up to 90335
    // lines. EMD T goes out once, ahead of the first time.
    expect_exposure_range(rig, 221.4e-6, 20, 221.4e-6, 0.1579648);
    // 1.5498 ms is seven lines of 221.4 us.
    expect_exposures(rig, {{0.01, "EMD T; AET 0.010000", 0.0101844},
                           {1.5498e-3, "AET 0.001550", 1.5498e-3},
                           {30, "AET 30.000000", 20.000169}});
    EXPECT_EQ(rig.trigger(), 2);
    EXPECT_EQ(rig.snap({1000, 656}), done());

    rig.refuse("AMD");
    EXPECT_EQ(rig.set_binning(1), failed(refused, "AMD N (3x)"));
    rig.heal();
    EXPECT_EQ(rig.set_binning(1), done("AMD N; SMD I", 0xA1));
    EXPECT_EQ(rig.trigger(), 1);
}

TEST(K2315_31Yz, UnbinnedExposureAvoidsTheBandItCannotRealise) {
    rig rig{yz, {.version = "1.00", .values = {{"NMD", "N"}}}};
    // Below the band an exposure is 110 us plus whole lines: 0 gives one line, 331.4 us, and 0.01
    // s gives 45 lines, 0.010073 s. Above the band only lines count, 4517 of them for 1 s. 0.4 s
    // lies inside it, between 0.2939078 s and 0.58826 s, and is moved to the upper end before it
    // is sent.
    expect_exposure_range(rig, 331.4e-6, 10, 221.4e-6, 0.5880384);
    rig.refuse("NMD");
    EXPECT_EQ(rig.set_exposure(0.01), failed(refused, "NMD T (3x)"));
    rig.heal();
    expect_exposures(rig, {{0.01, "NMD T; AET 0.010000", 0.010073},
                           {0, "AET 0.000000", 331.4e-6},
                           {0.4, "AET 0.588260", 0.58826},
                           {1, "AET 1.000000", 1.0000638}});
    EXPECT_EQ(rig.set_exposure(0.2939078), done("AET 0.293908"));
    // Either end of the band a rounding error into it is that end: 1327 lines of 221.4 us after 110 us
    // reach the time exactly, so it reads back as the whole frame of 1328 lines.
    expect_exposures(rig, {{std::nextafter(0.2939078, 1.0), "AET 0.293908", 0.5880384},
                           {std::nextafter(0.58826, 1.0), "AET 0.588260", 0.58826}});
    rig.refuse("AET");
    // The refused time is tried once and not stored: the exposure stays at the 0.58826 s set
    // before it.
    EXPECT_EQ(rig.set_exposure(2), failed(refused, "AET 2.000000"));
    EXPECT_LT(rig.exposure(), 1);
}

TEST(K2315_31Yz, ExposureFollowsTheLinesOfTheReadout) {
    // The window is given in unbinned rows, so 1024 rows read out as 512 at a binning of 2 and 256
    // at 4.
    const auto windowed = [](const char* binning) {
        return standin::camera_values{{"SMD", "A"}, {"SPX", binning}, {"SVO", "512"}, {"SVW", "1024"}};
    };
    // Each time is sent as asked, and the reading is the next one up that the readout can make. At
    // SMD S and SPX 4, 1 s becomes one frame of 157.9648 ms plus 3804 lines of 221.4 us, 1.0001704
    // s.
    const std::pair<standin::camera_values, std::vector<exposure_case>> readouts[] = {
        {{{"SMD", "O"}},
         {{0.0003, "AET 0.000300", 359.4e-6},
          {0.05, "AET 0.050000", 0.050009},
          {0.2, "AET 0.200000", 0.2002072}}},
        {{{"SMD", "S"}}, {{0.1, "AET 0.100000", 0.1001828}, {1, "AET 1.000000", 1.0000638}}},
        {{{"SMD", "S"}, {"SPX", "4"}}, {{0.1, "AET 0.100000", 0.100057}, {1, "AET 1.000000", 1.0001704}}},
        {windowed("2"),
         {{0.005, "AET 0.005000", 0.0050074},
          {0.1, "AET 0.100000", 0.1001338},
          {0.125, "AET 0.125000", 0.12500492},
          {1, "AET 1.000000", 1.00005652}}},
        {windowed("4"),
         {{0.05, "AET 0.050000", 0.050168},
          {0.072, "AET 0.072000", 0.07200852},
          {1, "AET 1.000000", 1.00009812}}},
    };
    for (const auto& [values, cases] : readouts) {
        SCOPED_TRACE(values.at("SMD"));
        // A new camera for each readout wakes up in it, so the expected commands hold nothing but
        // the exposures.
        rig rig{yz, {.values = values}};
        expect_exposures(rig, cases);
    }
}

TEST(K2315_31Yz, ExposureThatTheCameraWokeUpWith) {
    const auto exposure = [](const standin::camera_values& values) {
        return rig(yz, {.values = values}).exposure();
    };
    // A time inside the band that the camera already holds is read as one of the band's ends: 0.5
    // s as the lower, 0.5881 s as the upper.
    EXPECT_NEAR(exposure({{"AET", "0:0.5"}}), 0.2939078, 1e-9);
    EXPECT_NEAR(exposure({{"AET", "0:0.5881"}}), 0.58826, 1e-9);
    // Three frames count as one of 157.9648 ms plus the other two rounded up to 1427 whole lines.
    EXPECT_NEAR(exposure({{"NMD", "F"}, {"FBL", "3"}, {"SMD", "S"}, {"SPX", "4"}}), 0.4739026, 1e-9);
    // With AMD at E the time comes from EST instead: 10 lines of 221.4 us.
    EXPECT_NEAR(exposure({{"AMD", "E"}, {"EST", "10"}}), 0.002214, 1e-9);
    // 1328 x 103.7 us + 21.33032 ms, and then 45 frames make exactly 32326 lines of 221.4 us.
    EXPECT_NEAR(exposure({{"NMD", "F"}, {"SMD", "A"}, {"SPX", "2"}, {"SVW", "1328"}, {"FBL", "46"}}),
                7.31602032, 1e-9);

    // Counts beyond the readout's limits are lowered, and reach the camera with the next capture.
    EXPECT_EQ(rig(yz, {.values = {{"SMD", "O"}, {"NMD", "S"}, {"SHT", "2000"}}}).snap({664, 442}),
              done("SHT 452"));
    EXPECT_EQ(rig(yz, {.values = {{"SMD", "O"}, {"NMD", "F"}, {"FBL", "2000"}}}).snap({664, 442}),
              done("FBL 179"));
}

TEST(K2315_31Yz, CameraReadsAWindowOnlyWhenBinned) {
    rig rig{yz};
    // Unbinned, the window is accepted without a command, and the capture is expected with the
    // window's offsets beside its size.
    EXPECT_EQ(rig.set_subarray(64, 256, 512, 128), done("", 0x93));
    EXPECT_THAT(rig.snap({512, 128, 64, 256}), succeeds());
    rig.set_binning(2);
    // Positions and sizes are in binned pixels and double on their way to the camera: 256 wide
    // goes out as SHW 512.
    EXPECT_EQ(rig.set_subarray(32, 256, 256, 512), done("SHW 512; SHO 64; SVW 1024; SVO 512; SMD A", 0x92));
    EXPECT_THAT(rig.snap({256, 512}), succeeds());
}

TEST(K2315_31Yz, Block) {
    rig rig{yz, {.values = {{"SMD", "A"}}}};
    expect_fields(rig, yz_block, 40,
                  {{16, 0x1, 0.4, "AET 0.400000", 0, unchanged::sent_again},
                   {28, 0x20, 512, "SHW 512", 0x92, unchanged::sent_again},
                   {24, 0x10, 64, "SHO 64", 0x92, unchanged::sent_again},
                   {36, 0x80, 256, "SVW 256", 0x92},
                   {32, 0x40, 128, "SVO 128", 0x92}});
    // The block's fields are in unbinned pixels, so its 512 by 256 window arrives as 256 by 128.
    EXPECT_THAT(rig.snap({256, 128}), succeeds());

    const auto corner =
        raw_block(yz_block, 40).put(24, 0x10, 3968).put(28, 0x20, 32).put(32, 0x40, 2560).put(36, 0x80, 64);
    rig.refuse("SVO");
    // Each size is cut to 8 before its offset moves, so that the old size cannot reach past the
    // sensor from the new position. With SVO refused, SVW 64 is not sent and the 8 rows remain,
    // which are 4 when binned by 2.
    EXPECT_EQ(rig.set_block(corner), reported(0x30, "SHW 8; SHO 3968; SHW 32; SVW 8; SVO 2560 (3x)", 0x92));
    EXPECT_THAT(rig.snap({16, 4}), succeeds());
    rig.heal();
    EXPECT_EQ(rig.set_block(corner),
              reported(0xF0, "SHW 8; SHO 3968; SHW 32; SVW 8; SVO 2560; SVW 64", 0x92));
    EXPECT_THAT(rig.snap({16, 32}), succeeds());

    // Without room for the new rows the camera is not asked to move them.
    rig.refuse("SVW");
    EXPECT_EQ(rig.set_block(raw_block(yz_block, 40).put(32, 0x40, 0).put(36, 0x80, 2624)),
              reported(0, "SVW 8 (3x)"));
    EXPECT_THAT(rig.snap({16, 32}), succeeds());
    rig.heal();

    raw_block asked(yz_block, 40, ~0U);
    // With every mask bit set, only the five fields this block has are reported, and only the
    // horizontal pair is asked of the camera.
    EXPECT_EQ(rig.get_block(asked), reported(0xF1, "?SHW; ?SHO"));
}

} // namespace
} // namespace support
