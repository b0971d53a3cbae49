// What an open camera can do, and the parameter blocks of sivo_extended as one call each.
#pragma once

#include "plugin/api.h"

#include <optional>
#include <set>

namespace imbsivo {

constexpr bool HasFlags(std::int32_t Value, std::int32_t Mask) {
    return (Value & Mask) == Mask;
}

// The binning factors that a general capability word offers; 1 is always among them.
std::set<std::int32_t> BinningSetFromCaps(std::int32_t Caps);

// The parameter blocks that a camera lists.
struct TParamFlags {
    bool Feature = false, FeatureInquiry = false;
    bool SubArray = false, SubArrayInquiry = false;
    bool ScanMode = false, ScanModeInquiry = false;

    bool FeatureBlocks() const { return Feature && FeatureInquiry; }
    bool SubArrayBlocks() const { return SubArray && SubArrayInquiry; }
    bool ScanModeBlocks() const { return ScanMode && ScanModeInquiry; }
};

// In binned pixels.
struct TSubArray {
    std::int32_t HPos = 0, VPos = 0, HSize = 0, VSize = 0;

    bool operator==(const TSubArray&) const = default;
};

// A getter answers nothing, and a setter false, when the camera does not go along.
class TCameraParams {
public:
    TCameraParams(const TSivoApi& Api, sivo_camera_handle Handle) : FApi(Api), FHandle(Handle) {}

    // SIVO_CAP_* bits, 0 when unknown.
    std::int32_t GetCameraCaps() const;
    // SIVO_DATA_* bits; from a camera that cannot tell, its present type.
    std::int32_t GetDataTypeCaps() const;
    // With the extended functions switched off, the camera is not asked and lists nothing.
    TParamFlags ProbeExtendedParams(bool EnableExtended) const;

    std::optional<feature_inquiry_block> GetFeatureInq(std::int32_t Feature) const;
    std::optional<float> GetFeatureValue(std::int32_t Feature) const;
    bool SetFeatureValue(std::int32_t Feature, float Value) const;
    void SetCooler(bool On) const;

    std::optional<subarray_inquiry_block> GetSubArrayInq(std::int32_t Binning) const;
    std::optional<TSubArray> GetSubArray() const;
    bool SetSubArray(const TSubArray& Area) const;

    // The highest and fastest scan mode, 1 when unknown.
    std::int32_t GetScanModeInq() const;
    std::optional<std::int32_t> GetScanMode() const;
    bool SetScanMode(std::int32_t Mode) const;

private:
    std::int32_t GetParamCount() const;
    bool GetParamIds(std::int32_t Count, std::uint32_t* Ids) const;
    template <class TBlock>
    std::optional<TBlock> Exchange(std::int32_t Command, TBlock Block) const;

    const TSivoApi& FApi;
    sivo_camera_handle FHandle;
};

} // namespace imbsivo
