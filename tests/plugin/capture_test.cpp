// The capture modes, and frames on their way into the host's buffer.
#include "tests/plugin/driver_fixture.h"

#include <numeric>

namespace imbsivo {
namespace {

using TBytes = std::vector<std::uint8_t>;

// Takes the driver through snapshots and streams and compares its calls to the fake camera API
// with the exact expected sequence. TakeCalls hands over the calls logged so far and starts
// afresh, so each expectation covers the steps since the previous one. Api.Failing names the calls
// that are to fail, which shows the state the driver keeps after a half-finished switch. The later
// tests put a frame of known bytes into the camera and check what ReadBuffer copies into the
// host's buffer.
class PluginCapture : public TDriverFixture {
protected:
    static constexpr std::uint8_t Untouched = 0xEE;

    // Opens a camera that has captured a frame whose bytes count up from 0.
    void OpenWithFrame(std::int32_t DataType, sivo_size Size, std::int32_t Pitch) {
        // One test calls this several times, so a driver still open from the last frame is closed
        // before its camera is replaced.
        Driver.CloseDriver();
        Camera() = {.DataType = DataType, .Size = Size, .Pitch = Pitch, .Newest = 2, .Captured = 3};
        // The pitch may exceed the bytes in a row. As each byte equals its offset, expected values
        // can be read as positions in the frame.
        Camera().Pixels = TBytes(static_cast<std::size_t>(Size.height * Pitch));
        std::iota(Camera().Pixels.begin(), Camera().Pixels.end(), std::uint8_t{0});
        DriverKey().write_dword("RestoreCameras", 0);
        Open();
    }

    TBytes Read(THostRect Rect, std::size_t Length) {
        // The frames here hold no byte above 23, so 0xEE shows where nothing was written.
        TBytes Buffer(Length, Untouched);
        Driver.ReadBuffer(Rect, Buffer.data());
        return Buffer;
    }
};

TEST_F(PluginCapture, ASnapshotCapturesAndWaitsButAStreamIsOnlyAwaited) {
    DriverKey().write_dword("AllocCount", 3);
    Open();
    EXPECT_TRUE(Driver.Snapshot());
    // Aborting stops a snapshot with "idle"; further down, the same call leaves a stream running
    // and reaches the camera not at all.
    Driver.ASyncAbort();
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("capture", "wait 2 5000", "idle"));

    Driver.SetContinuous(true);
    // The second request finds the stream running and adds no calls to the five below.
    Driver.SetContinuous(true);
    // Frames belong to one capture mode, so a switch stops the camera, frees them, chooses the
    // mode and allocates anew.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("idle", "freeframe", "precapture 1", "allocframe 3", "capture"));
    EXPECT_TRUE(Driver.GetContinuous());
    EXPECT_TRUE(Driver.Snapshot());
    EXPECT_TRUE(Driver.ASyncCapture());
    Driver.ASyncAbort();
    // The stream is already delivering frames: Snapshot only waits for one, and neither the start
    // nor the abort calls the camera.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("wait 2 5000"));

    Driver.SetContinuous(false);
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("idle", "freeframe", "precapture 0", "allocframe 3"));
    EXPECT_FALSE(Driver.GetContinuous());
}

// The switch is refused without an error, and the camera keeps its snapshot setup.
TEST_F(PluginCapture, NoStreamWhileStreamingIsSwitchedOff) {
    DriverKey().write_dword("Streaming", 0);
    Open();
    Driver.SetContinuous(true);
    EXPECT_FALSE(Driver.GetContinuous());
    EXPECT_THAT(Api.TakeCalls(), IsEmpty());
}

TEST_F(PluginCapture, ASnapshotFailsWhenItDoesNotStartOrNoFrameComes) {
    Open();
    Api.Failing = {"capture"};
    EXPECT_FALSE(Driver.Snapshot());
    // Without a started capture there is nothing to wait for.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("capture"));
    Api.Failing = {"wait"};
    EXPECT_FALSE(Driver.Snapshot());
}

TEST_F(PluginCapture, AFailedSwitchLeavesAnIdleCameraThatCanBePreparedAgain) {
    Open();
    // These are the three steps after the old frames are freed. Whichever fails, the camera must
    // end with no frames and no stream.
    for (const char* Step : {"precapture", "allocframe", "capture"}) {
        SCOPED_TRACE(Step);
        Api.Failing = {Step};
        Driver.SetContinuous(true);
        EXPECT_FALSE(Driver.GetContinuous());
        EXPECT_EQ(Camera().Frames, 0);
        EXPECT_EQ(Driver.DeviceError(), Api.LastError);

        Api.Failing = {};
        Api.TakeCalls();
        EXPECT_TRUE(Driver.Snapshot());
        // The snapshot finds nothing prepared and repeats the whole setup itself. This also gives
        // the next round of the loop a prepared camera.
        EXPECT_THAT(Api.TakeCalls(), ElementsAre("precapture 0", "allocframe 1", "capture", "wait 2 5000"));
    }
}

TEST_F(PluginCapture, AStoppedStreamThatKeptItsFramesIsStartedAgain) {
    Open();
    Driver.SetContinuous(true);
    // The camera cannot be stopped, so the stream goes on and is still reported as such.
    Api.Failing = {"idle"};
    Driver.SetContinuous(false);
    EXPECT_TRUE(Driver.GetContinuous());

    // Now the camera stops but its frames cannot be freed, and the failing capture keeps the
    // following snapshot from restarting the stream.
    Api.Failing = {"freeframe", "capture"};
    Driver.SetContinuous(false);
    EXPECT_FALSE(Driver.Snapshot());
    EXPECT_FALSE(Driver.GetContinuous());

    Api.Failing = {};
    Api.TakeCalls();
    // The frames kept from the stream are still allocated, so one capture call brings it back,
    // with neither precapture nor allocframe.
    EXPECT_TRUE(Driver.ASyncCapture());
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("capture"));
    EXPECT_TRUE(Driver.GetContinuous());
}

TEST_F(PluginCapture, BusyMeansPendingForASnapshotAndReadyForAStream) {
    Open();
    // First whether the device is ready, then the status of the asynchronous capture: 0 when done,
    // 2 while pending.
    const auto State = [&] { return std::pair{Driver.DeviceReady(), Driver.ASyncStatus()}; };
    EXPECT_EQ(State(), std::pair(true, 0));
    Camera().Status = SIVO_STATUS_BUSY;
    EXPECT_EQ(State(), std::pair(false, 2));
    Driver.SetContinuous(true);
    EXPECT_EQ(State(), std::pair(true, 2));
    // The camera still says busy, but one frame has been captured, and for a stream that counts as
    // done.
    Camera().Newest = 0;
    Camera().Captured = 1;
    EXPECT_EQ(State(), std::pair(true, 0));
    Api.Failing = {"getstatus"};
    EXPECT_FALSE(Driver.DeviceReady());
}

// Each row gives a camera data type and the bits per sample, samples per pixel and sample format
// expected for it; type 0x400, for instance, has three samples of 8 bits.
TEST_F(PluginCapture, DescribesEveryKindOfFrame) {
    Open();
    const struct {
        int DataType, Bits, Samples, Format;
    } Kinds[] = {{0x1, 8, 1, 0},       {0x2, 16, 1, 0},     {0x3, 16, 1, 0},    {0x8, 32, 1, 2},
                 {0x10, 8, 1, 2},      {0x20, 16, 1, 2},    {0x80, 32, 1, 2},   {0x100, 32, 1, 3},
                 {0x200, 64, 1, 3},    {0x400, 8, 3, 0},    {0x1000, 16, 3, 0}, {0x40000, 8, 3, 0},
                 {0x100000, 16, 3, 0}, {0x4000000, 8, 3, 0}};
    for (const auto& [DataType, Bits, Samples, Format] : Kinds) {
        Camera().DataType = DataType;
        const TFrameInfo Frame = Driver.GetFrameInfo();
        EXPECT_EQ(std::tuple(Frame.BitsPerSample(), Frame.SamplesPerPixel(), Driver.GetSampleFormat()),
                  std::tuple(Bits, Samples, Format))
            << DataType;
    }
    // With neither type nor size known, the frame is empty and described as one 16-bit sample per
    // pixel.
    Api.Failing = {"getdatatype", "getdatasize"};
    const TFrameInfo Frame = Driver.GetFrameInfo();
    EXPECT_EQ(std::tuple(Frame.Width, Frame.Height, Frame.BitsPerSample(), Frame.SamplesPerPixel()),
              std::tuple(0, 0, 16, 1));
}

// Rectangles are left, top, right and bottom, the last two exclusive. The padding between rows is
// dropped, and blue-first pixels are turned round.
TEST_F(PluginCapture, RowsArrivePackedAndRedFirst) {
    OpenWithFrame(SIVO_DATA_UINT8, {2, 3}, 2);
    // An empty rectangle stands for the whole frame, and so does {9, 0, 1, 1} below, whose left
    // edge lies beyond its right.
    EXPECT_EQ(Read({}, 6), (TBytes{0, 1, 2, 3, 4, 5}));
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("lockdata 2", "unlockdata"));
    // Rows 1 and 2 at a pitch of 2 start at byte 2.
    EXPECT_EQ(Read({0, 1, 2, 3}, 4), (TBytes{2, 3, 4, 5}));
    EXPECT_EQ(Read({9, 0, 1, 1}, 6), (TBytes{0, 1, 2, 3, 4, 5}));

    OpenWithFrame(SIVO_DATA_UINT16, {2, 3}, 8);
    // A row has 4 bytes but the next starts 8 further on, so bytes 4 to 7 and 12 to 15 are
    // padding. Below, column 1 of rows 1 and 2 lies at 8 + 2 and 16 + 2.
    EXPECT_EQ(Read({}, 12), (TBytes{0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}));
    EXPECT_EQ(Read({1, 1, 2, 3}, 4), (TBytes{10, 11, 18, 19}));

    OpenWithFrame(SIVO_DATA_RGB24, {2, 1}, 6);
    EXPECT_EQ(Read({}, 6), (TBytes{0, 1, 2, 3, 4, 5}));
    OpenWithFrame(SIVO_DATA_BGR24, {2, 1}, 6);
    EXPECT_EQ(Read({}, 6), (TBytes{2, 1, 0, 5, 4, 3}));
    OpenWithFrame(SIVO_DATA_BGR48, {2, 2}, 12);
    // Pixel 1 of row 0 is bytes 6 to 11. Its three samples change places, but the two bytes within
    // each keep their order; row 1 is the same 12 bytes later.
    EXPECT_EQ(Read({1, 0, 2, 2}, 12), (TBytes{10, 11, 8, 9, 6, 7, 22, 23, 20, 21, 18, 19}));
}

TEST_F(PluginCapture, CopiesNothingFromOutsideTheFrameOrWithoutOne) {
    const TBytes Nothing(6, Untouched);
    OpenWithFrame(SIVO_DATA_UINT8, {2, 3}, 2);
    // One rectangle for each edge of the 2 by 3 frame, then one whose width and height do not fit
    // in 32 bits.
    for (const THostRect Rect : {THostRect{-1, 0, 1, 1},
                                 {0, -1, 1, 1},
                                 {0, 0, 3, 1},
                                 {0, 0, 1, 4},
                                 {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}})
        EXPECT_EQ(Read(Rect, 6), Nothing);
    Driver.ReadBuffer({}, nullptr);

    Api.TakeCalls();
    Api.Failing = {"lockdata"};
    EXPECT_EQ(Read({}, 6), Nothing);
    // A lock that failed must not be followed by an unlock.
    EXPECT_THAT(Api.TakeCalls(), ElementsAre("lockdata 2"));

    Api.Failing = {};
    // A negative index means that no frame has arrived yet.
    Camera().Newest = -1;
    EXPECT_EQ(Read({}, 6), Nothing);

    // The frame is then taken for one of 16 bits, twice as large as it is.
    Api.Failing = {"getdatatype"};
    // At 16 bits a row would need 4 bytes, but the camera's pitch is 2.
    OpenWithFrame(SIVO_DATA_UINT8, {2, 3}, 2);
    EXPECT_EQ(Read({}, 6), Nothing);
}

} // namespace
} // namespace imbsivo
