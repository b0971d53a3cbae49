#include "plugin/camera_params.h"

#include <algorithm>
#include <vector>

namespace imbsivo {
namespace {

// Far more than any camera lists: a greater count is garbage, and no reason to run out of memory.
constexpr std::int32_t MaxParamCount = 65536;

template <class TBlock>
TBlock NewBlock(std::uint32_t Id, std::uint32_t InputMask) {
    TBlock Block{};
    Block.header = {.size = sizeof Block, .id = Id, .input_mask = InputMask, .output_mask = 0};
    return Block;
}

feature_value_block FeatureBlock(std::int32_t Feature, std::uint32_t InputMask, std::uint32_t Mode = 0) {
    auto Block = NewBlock<feature_value_block>(SIVO_ID_FEATURE, InputMask);
    Block.feature_id = Feature;
    Block.mode_flags = Mode;
    return Block;
}

} // namespace

std::set<std::int32_t> BinningSetFromCaps(std::int32_t Caps) {
    static constexpr std::pair<std::int32_t, std::int32_t> Factors[] = {
        {2, SIVO_CAP_BINNING_2},   {4, SIVO_CAP_BINNING_4},   {8, SIVO_CAP_BINNING_8},
        {16, SIVO_CAP_BINNING_16}, {32, SIVO_CAP_BINNING_32},
    };
    std::set<std::int32_t> Offered{1};
    for (const auto& [Factor, Capability] : Factors)
        if (HasFlags(Caps, Capability))
            Offered.insert(Factor);
    return Offered;
}

// The block as the camera hands it back.
template <class TBlock>
std::optional<TBlock> TCameraParams::Exchange(std::int32_t Command, TBlock Block) const {
    if (!FApi.sivo_extended(FHandle, Command, &Block, sizeof Block))
        return std::nullopt;
    return Block;
}

std::int32_t TCameraParams::GetCameraCaps() const {
    std::int32_t Caps = 0;
    return FApi.sivo_getcapability(FHandle, &Caps, SIVO_QUERY_GENERAL) ? Caps : 0;
}

std::int32_t TCameraParams::GetDataTypeCaps() const {
    std::int32_t Caps = 0;
    const bool Known = FApi.sivo_getcapability(FHandle, &Caps, SIVO_QUERY_DATA_TYPES) ||
                       FApi.sivo_getdatatype(FHandle, &Caps);
    return Known ? Caps : 0;
}

std::int32_t TCameraParams::GetParamCount() const {
    return Exchange(SIVO_EXT_PARAM_COUNT, std::int32_t{0}).value_or(0);
}

bool TCameraParams::GetParamIds(std::int32_t Count, std::uint32_t* Ids) const {
    return FApi.sivo_extended(FHandle, SIVO_EXT_PARAM_IDS, Ids, Count * std::int32_t{sizeof *Ids});
}

TParamFlags TCameraParams::ProbeExtendedParams(bool EnableExtended) const {
    const std::int32_t Count = EnableExtended ? GetParamCount() : 0;
    if (Count <= 0 || Count > MaxParamCount)
        return {};
    std::vector<std::uint32_t> Ids(static_cast<std::size_t>(Count));
    if (!GetParamIds(Count, Ids.data()))
        return {};

    const auto Listed = [&](std::uint32_t Id) { return std::ranges::find(Ids, Id) != Ids.end(); };
    return {.Feature = Listed(SIVO_ID_FEATURE),
            .FeatureInquiry = Listed(SIVO_ID_FEATURE_INQUIRY),
            .SubArray = Listed(SIVO_ID_SUBARRAY),
            .SubArrayInquiry = Listed(SIVO_ID_SUBARRAY_INQUIRY),
            .ScanMode = Listed(SIVO_ID_SCAN_MODE),
            .ScanModeInquiry = Listed(SIVO_ID_SCAN_MODE_INQUIRY)};
}

std::optional<feature_inquiry_block> TCameraParams::GetFeatureInq(std::int32_t Feature) const {
    auto Block = NewBlock<feature_inquiry_block>(SIVO_ID_FEATURE_INQUIRY, SIVO_FEATURE_INQUIRY_ALL);
    Block.feature_id = Feature;
    return Exchange(SIVO_EXT_GET_PARAMS, Block);
}

std::optional<float> TCameraParams::GetFeatureValue(std::int32_t Feature) const {
    const auto Block = Exchange(SIVO_EXT_GET_PARAMS, FeatureBlock(Feature, SIVO_FEATURE_FIELD_ALL));
    // A feature that is off or automatic answers without a value.
    if (!Block || !(Block->header.output_mask & SIVO_FEATURE_FIELD_VALUE))
        return std::nullopt;
    return Block->value;
}

bool TCameraParams::SetFeatureValue(std::int32_t Feature, float Value) const {
    auto Block = FeatureBlock(Feature, SIVO_FEATURE_FIELD_ALL, SIVO_MODE_MANUAL);
    Block.value = Value;
    return Exchange(SIVO_EXT_SET_PARAMS, Block).has_value();
}

void TCameraParams::SetCooler(bool On) const {
    Exchange(SIVO_EXT_SET_PARAMS,
             FeatureBlock(SIVO_FEATURE_TEMPERATURE, SIVO_FEATURE_FIELD_ID | SIVO_FEATURE_FIELD_MODE,
                          On ? SIVO_MODE_ON | SIVO_MODE_MANUAL : SIVO_MODE_OFF));
}

std::optional<subarray_inquiry_block> TCameraParams::GetSubArrayInq(std::int32_t Binning) const {
    auto Block = NewBlock<subarray_inquiry_block>(SIVO_ID_SUBARRAY_INQUIRY, SIVO_SUBARRAY_INQUIRY_ALL);
    Block.binning = Binning;
    return Exchange(SIVO_EXT_GET_PARAMS, Block);
}

std::optional<TSubArray> TCameraParams::GetSubArray() const {
    const auto Block =
        Exchange(SIVO_EXT_GET_PARAMS, NewBlock<subarray_block>(SIVO_ID_SUBARRAY, SIVO_SUBARRAY_ALL));
    if (!Block)
        return std::nullopt;
    return TSubArray{Block->hpos, Block->vpos, Block->hsize, Block->vsize};
}

bool TCameraParams::SetSubArray(const TSubArray& Area) const {
    auto Block = NewBlock<subarray_block>(SIVO_ID_SUBARRAY, SIVO_SUBARRAY_ALL);
    Block.hpos = Area.HPos;
    Block.vpos = Area.VPos;
    Block.hsize = Area.HSize;
    Block.vsize = Area.VSize;
    return Exchange(SIVO_EXT_SET_PARAMS, Block).has_value();
}

std::int32_t TCameraParams::GetScanModeInq() const {
    const auto Block =
        Exchange(SIVO_EXT_GET_PARAMS,
                 NewBlock<scan_mode_inquiry_block>(SIVO_ID_SCAN_MODE_INQUIRY, SIVO_SCAN_MODE_FIELD));
    return Block ? Block->scan_mode_max : SIVO_SCAN_MODE_SLOWEST;
}

std::optional<std::int32_t> TCameraParams::GetScanMode() const {
    const auto Block =
        Exchange(SIVO_EXT_GET_PARAMS, NewBlock<scan_mode_block>(SIVO_ID_SCAN_MODE, SIVO_SCAN_MODE_FIELD));
    if (!Block)
        return std::nullopt;
    return Block->scan_mode;
}

bool TCameraParams::SetScanMode(std::int32_t Mode) const {
    auto Block = NewBlock<scan_mode_block>(SIVO_ID_SCAN_MODE, SIVO_SCAN_MODE_FIELD);
    Block.scan_mode = Mode;
    return Exchange(SIVO_EXT_SET_PARAMS, Block).has_value();
}

} // namespace imbsivo
