#include "tests/plugin/fake_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace imbsivo {
namespace {

using Handle = sivo_camera_handle;
using std::int32_t;

TFakeApi* Fake = nullptr;

TFakeCamera& CameraOf(Handle Camera) {
    static TFakeCamera Nobody;
    return Camera ? *reinterpret_cast<TFakeCamera*>(Camera) : Nobody;
}

bool Works(const char* Name) {
    return !Fake->Failing.contains(Name);
}

template <class... TArguments>
bool Record(const char* Name, TArguments... Arguments) {
    std::ostringstream Call;
    Call << Name;
    ((Call << ' ' << Arguments), ...);
    Fake->Calls.push_back(Call.str());
    return Works(Name);
}

template <class T>
bool Give(const char* Name, T* Target, T Value) {
    if (Works(Name))
        *Target = Value;
    return Works(Name);
}

template <class T>
bool Take(const char* Name, T& Setting, T Value) {
    if (Record(Name, Value))
        Setting = Value;
    return Works(Name);
}

// Every block's header is checked as it passes.
template <class TBlock>
TBlock& BlockAt(void* Param, int32_t Size, std::uint32_t InputMask) {
    auto& Block = *static_cast<TBlock*>(Param);
    EXPECT_EQ(Size, int32_t{sizeof Block});
    EXPECT_EQ(Block.header.size, sizeof Block);
    EXPECT_EQ(Block.header.input_mask, InputMask);
    EXPECT_EQ(Block.header.output_mask, 0u);
    return Block;
}

bool GetBlock(TFakeCamera& Camera, std::uint32_t Id, void* Param, int32_t Size) {
    switch (Id) {
    case SIVO_ID_FEATURE: {
        auto& Block = BlockAt<feature_value_block>(Param, Size, 7);
        if (Camera.Features.contains(Block.feature_id)) {
            Block.value = Camera.Features[Block.feature_id];
            Block.header.output_mask = 4;
        }
        return true;
    }
    case SIVO_ID_FEATURE_INQUIRY: {
        auto& Block = BlockAt<feature_inquiry_block>(Param, Size, 127);
        Block.min = Block.feature_id == 15 ? -50 : 0;
        Block.max = Block.feature_id == 15 ? 20.5f : 1;
        std::ranges::copy("\260C", Block.units);
        return Camera.Features.contains(Block.feature_id);
    }
    case SIVO_ID_SUBARRAY: {
        auto& Block = BlockAt<subarray_block>(Param, Size, 15);
        Block = {Block.header, Camera.Area.HPos, Camera.Area.VPos, Camera.Area.HSize, Camera.Area.VSize};
        return true;
    }
    case SIVO_ID_SUBARRAY_INQUIRY: {
        auto& Block = BlockAt<subarray_inquiry_block>(Param, Size, 127);
        const int32_t Bin = Block.binning;
        Block = {Block.header, Bin, 1024 / Bin, 512 / Bin, 8 / Bin, 0, 16 / Bin, 32 / Bin};
        return Works("subarrayinquiry");
    }
    case SIVO_ID_SCAN_MODE: BlockAt<scan_mode_block>(Param, Size, 1).scan_mode = Camera.ScanMode; return true;
    default:
        BlockAt<scan_mode_inquiry_block>(Param, Size, 1).scan_mode_max = Camera.FastestScanMode;
        return std::ranges::count(Camera.Blocks, SIVO_ID_SCAN_MODE_INQUIRY) > 0;
    }
}

bool SetBlock(TFakeCamera& Camera, const sivo_param_header& Header, void* Param, int32_t Size) {
    if (Header.id == SIVO_ID_SCAN_MODE)
        return Take("scanmode", Camera.ScanMode, BlockAt<scan_mode_block>(Param, Size, 1).scan_mode);
    if (Header.id == SIVO_ID_SUBARRAY) {
        const auto& Block = BlockAt<subarray_block>(Param, Size, 15);
        if (Record("subarray", Block.hpos, Block.vpos, Block.hsize, Block.vsize))
            Camera.Area = {Block.hpos, Block.vpos, Block.hsize, Block.vsize};
        return Works("subarray");
    }
    if (Header.input_mask == 3) {
        const auto& Block = BlockAt<feature_value_block>(Param, Size, 3);
        return Record("featuremode", Block.feature_id,
                      (std::ostringstream{} << std::hex << Block.mode_flags).str());
    }
    const auto& Block = BlockAt<feature_value_block>(Param, Size, 7);
    EXPECT_EQ(Block.mode_flags, 2u);
    Camera.Features[Block.feature_id] = Block.value;
    return Record("feature", Block.feature_id, Block.value);
}

int32_t SIVO_CALL Extended(Handle Opened, int32_t Command, void* Param, int32_t Size) {
    TFakeCamera& Camera = CameraOf(Opened);
    if (Command == SIVO_EXT_PARAM_COUNT)
        return Give("paramcount", static_cast<int32_t*>(Param), static_cast<int32_t>(Camera.Blocks.size()));
    if (Command == SIVO_EXT_PARAM_IDS) {
        std::copy_n(Camera.Blocks.begin(), Size / 4, static_cast<std::uint32_t*>(Param));
        return 1;
    }
    const auto& Header = *static_cast<sivo_param_header*>(Param);
    return Command == SIVO_EXT_GET_PARAMS ? GetBlock(Camera, Header.id, Param, Size)
                                          : SetBlock(Camera, Header, Param, Size);
}

int32_t SIVO_CALL GetModelInfo(int32_t Index, int32_t Id, char* Text, int32_t Length) {
    const TFakeCamera& Camera = Fake->Cameras.at(static_cast<std::size_t>(Index));
    const std::string Answer = Id == SIVO_STRING_MODEL       ? Camera.Model
                               : Id == SIVO_STRING_CAMERA_ID ? Camera.Id
                                                             : "text " + std::to_string(Id & 0xFF);
    Answer.copy(Text, static_cast<std::size_t>(Length));
    return 1;
}

// A row of the table of entry points, with the function made from one expression.
#define ENTRY(name, parameters, ...)                                                                         \
    {                                                                                                        \
        "sivo_" #name, [] {                                                                                  \
            struct TEntry {                                                                                  \
                static int32_t SIVO_CALL Call parameters {                                                   \
                    return __VA_ARGS__;                                                                      \
                }                                                                                            \
            };                                                                                               \
            return reinterpret_cast<TSharedLibrary::TEntryPoint>(decltype(&sivo_##name){TEntry::Call});      \
        }()                                                                                                  \
    }

int32_t Open(Handle* Opened, int32_t Index) {
    TFakeCamera& Camera = Fake->Cameras.at(static_cast<std::size_t>(Index));
    if (Record("open", Index) && Camera.Opens)
        *Opened = reinterpret_cast<Handle>(&Camera);
    return Camera.Opens;
}

int32_t SetBinning(TFakeCamera& Camera, int32_t Binning) {
    if (Works("setbinning"))
        Camera.Exposure = Camera.Exposure * Camera.Binning / Binning;
    return Take("setbinning", Camera.Binning, Binning);
}

int32_t FreeFrames(TFakeCamera& Camera) {
    if (Record("freeframe"))
        Camera.Frames = 0;
    return Works("freeframe");
}

int32_t LockData(TFakeCamera& Camera, void** Top, int32_t* Pitch, int32_t Frame) {
    *Top = Camera.Pixels.data();
    *Pitch = Camera.Pitch;
    return Record("lockdata", Frame);
}

// Just the required ones.
const std::map<std::string, TSharedLibrary::TEntryPoint> EntryPoints = {
    ENTRY(init, (void*, int32_t* Count, const char* Options),
          (*Count = static_cast<int32_t>(Fake->Cameras.size()), Record("init") && !Options)),
    ENTRY(uninit, (void*, void*), Record("uninit")),
    ENTRY(getmodelinfo, (int32_t Index, int32_t Id, char* Text, int32_t N), GetModelInfo(Index, Id, Text, N)),
    ENTRY(open, (Handle * H, int32_t Index, void*), Open(H, Index)),
    ENTRY(close, (Handle H), Record("close", CameraOf(H).Id)),
    ENTRY(getcapability, (Handle H, int32_t* Caps, int32_t Kind),
          Give("getcapability", Caps, Kind == 0 ? CameraOf(H).Caps : CameraOf(H).DataTypes)),
    ENTRY(getdatatype, (Handle H, int32_t* Type), Give("getdatatype", Type, CameraOf(H).DataType)),
    ENTRY(setdatatype, (Handle H, int32_t Type), Take("setdatatype", CameraOf(H).DataType, Type)),
    ENTRY(getdatasize, (Handle H, sivo_size* Size), Give("getdatasize", Size, CameraOf(H).Size)),
    ENTRY(getbinning, (Handle H, int32_t* Binning), Give("getbinning", Binning, CameraOf(H).Binning)),
    ENTRY(setbinning, (Handle H, int32_t Binning), SetBinning(CameraOf(H), Binning)),
    ENTRY(getexposuretime, (Handle H, double* Time), Give("getexposuretime", Time, CameraOf(H).Exposure)),
    ENTRY(setexposuretime, (Handle H, double Time), Take("setexposuretime", CameraOf(H).Exposure, Time)),
    ENTRY(gettriggermode, (Handle, int32_t*), Record("gettriggermode")),
    ENTRY(settriggermode, (Handle, int32_t Mode), Record("settriggermode", Mode)),
    ENTRY(gettriggerpolarity, (Handle, int32_t*), Record("gettriggerpolarity")),
    ENTRY(settriggerpolarity, (Handle, int32_t Polarity), Record("settriggerpolarity", Polarity)),
    ENTRY(precapture, (Handle, int32_t Mode), Record("precapture", Mode)),
    ENTRY(allocframe, (Handle H, int32_t Count), Take("allocframe", CameraOf(H).Frames, Count)),
    ENTRY(getframecount, (Handle H, int32_t* Count), Give("getframecount", Count, CameraOf(H).Frames)),
    ENTRY(capture, (Handle), Record("capture")),
    ENTRY(idle, (Handle), Record("idle")),
    ENTRY(wait, (Handle, int32_t* Events, int32_t Timeout, void*), Record("wait", *Events, Timeout)),
    ENTRY(getstatus, (Handle H, int32_t* Status), Give("getstatus", Status, CameraOf(H).Status)),
    ENTRY(gettransferinfo, (Handle H, int32_t* Newest, int32_t* Count),
          (*Newest = CameraOf(H).Newest, Give("gettransferinfo", Count, CameraOf(H).Captured))),
    ENTRY(freeframe, (Handle H), FreeFrames(CameraOf(H))),
    ENTRY(lockdata, (Handle H, void** Top, int32_t* Pitch, int32_t N), LockData(CameraOf(H), Top, Pitch, N)),
    ENTRY(unlockdata, (Handle), Record("unlockdata")),
    ENTRY(extended, (Handle H, int32_t Command, void* Param, int32_t N), Extended(H, Command, Param, N)),
    ENTRY(getlasterror, (Handle, char*, int32_t), Fake->LastError),
};

} // namespace

TFakeApi::TFakeApi() {
    Fake = this;
}

bool TFakeApi::Load(const std::string& Name) {
    return Record("load", Name) && Files.contains(Name);
}

TSharedLibrary::TEntryPoint TFakeApi::Find(const char* Name) const {
    return EntryPoints.contains(Name) && !Missing.contains(Name) ? EntryPoints.at(Name) : nullptr;
}

} // namespace imbsivo
