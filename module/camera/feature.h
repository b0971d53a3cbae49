// Camera features such as gain or temperature, and the two parameter blocks that reach them.
#pragma once

#include "module/camera/change.h"
#include "module/core/block_view.h"

#include <functional>
#include <optional>

namespace svpcdig {

enum class feature_mode { none, automatic, manual, fourth, off };

namespace attribute {
constexpr unsigned readable = 1U << 0;
constexpr unsigned has_default = 1U << 1;
constexpr unsigned has_step = 1U << 2;
constexpr unsigned unitless = 1U << 3;
constexpr unsigned off_mode = 1U << 4;
constexpr unsigned auto_mode = 1U << 5;
constexpr unsigned manual_mode = 1U << 6;

constexpr unsigned quantity = manual_mode | readable | has_default | has_step;
constexpr unsigned level = quantity | unitless;
} // namespace attribute

struct feature_attr_record {
    unsigned flags = attribute::level;
    double min = 0;
    double max = 0;
    double step = 1;
    double default_value = 0;
};

// A feature's five operations. As they stand here they are those of a feature that the camera lacks.
// Exposure and temperatures have real values; every other `set_value` gets a whole number that fits an int.
struct feature {
    std::function<outcome(feature_mode)> set_mode = [](feature_mode) { return outcome::declined; };
    std::function<feature_mode()> get_mode = [] { return feature_mode::none; };
    std::function<bool(double)> set_value = [](double) { return false; };
    std::function<std::optional<double>()> get_value = [] { return std::nullopt; };
    std::function<std::optional<feature_attr_record>()> get_attributes = [] { return std::nullopt; };
};

// `id` is the SIVO_FEATURE_* that the block's id stands for on this camera.
bool feature_set(block_view block, int id, const feature& target);
bool feature_get(block_view block, int id, const feature& target);
bool feature_inquire(block_view block, int id, const feature& target);

} // namespace svpcdig
