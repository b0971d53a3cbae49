// A camera API in the test's own process: it has as many cameras as a test wants, fails on request, and
// writes down what it is told.
#pragma once

#include "plugin/api.h"
#include "plugin/camera_params.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace imbsivo {

struct TFakeCamera {
    std::string Model = "K1", Id = "COM1";
    bool Opens = true;
    std::int32_t Caps = 0x306, DataTypes = 0x3; // binning 2 and 4, edge and level; 8 and 16 bits
    std::int32_t DataType = 2, Binning = 1, ScanMode = 1, FastestScanMode = 3;
    double Exposure = 0.1; // halves when the binning doubles, like a count of lines
    std::vector<std::uint32_t> Blocks{0xC00001E1, 0x800001A1, 0xC00001E2, 0x800001A2, 0xC00001E4, 0x800001A4};
    TSubArray Area{0, 0, 1024, 512}; // the whole sensor
    std::map<std::int32_t, float> Features{{1, 127.8f}, {2, 30}, {15, -12.34f}, {17, 1}, {21, -20}};

    sivo_size Size{4, 3};
    std::int32_t Pitch = 8;
    std::vector<std::uint8_t> Pixels = std::vector<std::uint8_t>(24);
    std::int32_t Status = 2, Frames = 0, Newest = -1, Captured = 0;
};

// There can be only one at a time.
class TFakeApi final : public TSharedLibrary {
public:
    TFakeApi();

    bool Load(const std::string& Name) override;
    void Unload() override { Calls.emplace_back("unload"); }
    TEntryPoint Find(const char* Name) const override;

    // The calls that change something, since the last time of asking: "setbinning 2", "feature 21 -20".
    std::vector<std::string> TakeCalls() { return std::exchange(Calls, {}); }

    std::vector<TFakeCamera> Cameras{1};
    std::set<std::string> Files{"sivoapi"};
    std::set<std::string> Missing; // entry points
    std::set<std::string> Failing; // by the first word of the call: "capture", "getdatatype", "subarray"
    std::int32_t LastError = SIVO_ERR_OPEN_FAILED;
    std::vector<std::string> Calls;
};

} // namespace imbsivo
