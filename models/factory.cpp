#include "models/factory.h"

#include "models/families.h"
#include "module/core/text.h"

#include <array>

namespace svpcdig {
namespace {

struct factory_row {
    std::array<std::string_view, 5> patterns; // see match_model_pattern
    camera_maker* make;
    std::string_view least_version{}; // compared byte by byte, so "1.10" is below "1.2"
};

// The first match wins, so a variant stands above its family.
constexpr factory_row factory[] = {
    {{"K5138-15-17QTM"}, make_k5138_15},
    {{"K5138*"}, make_k5138},
    {{"K2315-36DG", "K7083-4*"}, make_k7083_4},
    {{"K2315-36-7?JB*", "K2315-36-7?JN*", "K2315-36-7?GB*", "K2315-36-7?GN*", "K2315-36PLF"},
     make_k2315_36_7},
    {{"K2315-36YZ", "K3460-52S-038172"}, make_k2315_36yz},
    {{"K3460-4?*"}, make_k3460_4},
    {{"Universal", "K3460-27S-03B861"}, make_universal},
    {{"K3460-6?*", "K5027-3?*"}, make_k3460_6},
    {{"K3460*"}, make_k3460},
    {{"K5027-TDI", "K5027-5?*"}, make_k5027},
    {{"K6204-8?*"}, make_k6204_8},
    {{"K5561*"}, make_k5561_fw12, "1.2"},
    {{"K5561*"}, make_k5561_fw_pre12},
    {{"K6204-7*"}, make_k6204_7},
    {{"K2315-31-??YZ*", "K2315-62-??YZ*"}, make_k2315_31yz},
    {{"K2315-31-??W07"}, make_k2315_31w07},
    {{"K2315-31-??WX*"}, make_k2315_31wx},
    {{"K2315-31-??QTM*"}, make_k2315_31qtm},
    {{"K2315-31-??QT*"}, make_k2315_31},
    {{"K2315-31"}, make_k2315_31},
    {{"K2315-36WX*", "K2315-36-??WX*"}, make_k2315_36wx},
    {{"K2315-36*"}, make_k2315_36},
    {{"K6652-03F"}, make_k6652_03f},
    {{"K6652*"}, make_k6652},
    {{"K6917*"}, make_k6917},
    {{"K7083-9*"}, make_k7083_9},
    {{"K7140-*"}, make_k7140},
};

} // namespace

std::unique_ptr<serial_camera> make_camera(std::string_view model, std::string_view version) {
    for (const factory_row& row : factory)
        for (const std::string_view pattern : row.patterns)
            if (!pattern.empty() && match_model_pattern(pattern, model) && version >= row.least_version)
                return row.make(model);
    return nullptr;
}

} // namespace svpcdig
