// Every class of camera fails at each exchange in turn of a whole run, from sivo_init to the picture.
#include "standins/board/control.h"
#include "tests/support/rig/direct_port.h"
#include "tests/support/rig/rig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace support;
using standin::fault_kind;

// What the grabber has to cut off, because the camera has no window for it at binning 2.
enum class cut { nothing, columns, columns_and_rows };

struct camera_class {
    std::string model;
    cut by_grabber = cut::columns_and_rows;
    int depth = 12; // at the slowest speed
    readout layout = readout::mono;
    std::string best_effort{}; // sent at open or before a capture, unasked and whatever the answer
};

std::ostream& operator<<(std::ostream& out, const camera_class& tested) {
    return out << tested.model;
}

// Any other class has no window and 12 bits.
const camera_class special_classes[] = {
    {"K2315-31-12WX", cut::nothing},
    {"K2315-31-12YZ", cut::nothing},
    {"K6652-01", cut::nothing},
    {"K2315-36-12", cut::nothing, 14},
    {"K2315-36WX", cut::nothing, 14},
    {"K2315-36YZ", cut::nothing, 14, readout::mono, "AET"},
    {"K2315-36-71JB", cut::nothing, 14},
    {"K5561-10", cut::columns_and_rows, 12, readout::planar_colour},
    {"K5561-20", cut::columns_and_rows, 12, readout::planar_colour},
    {"K3460-10", cut::columns, 16},
    {"K3460-61", cut::columns, 16},
    {"Universal", cut::columns_and_rows, 16},
    {"K6204-71", cut::nothing},
    {"K7140-01", cut::columns_and_rows, 10, readout::mono, "UNQ"},
    {"K6652-03F", cut::columns_and_rows, 10},
};

std::vector<camera_class> every_class() {
    std::vector<camera_class> classes;
    for (const auto& model : standin::camera_classes()) {
        const auto* special = std::ranges::find(special_classes, model.text, &camera_class::model);
        classes.push_back(special != std::end(special_classes) ? *special
                                                               : camera_class{std::string{model.text}});
    }
    return classes;
}

struct step {
    std::string name;
    std::function<outcome(rig&)> call;
};

class run_plan {
public:
    // Asks a sound camera what it has, and plans to use all of it.
    explicit run_plan(const camera_class& tested) {
        rig probe{tested.model};
        add("init", &rig::init);
        add("open", &rig::open);
        if (tested.layout != readout::mono)
            add("data type", &rig::set_data_type, SIVO_DATA_RGB48);
        add_features(probe);
        if (probe.scan_mode_max() > SIVO_SCAN_MODE_SLOWEST)
            add("scan mode", &rig::set_scan_mode, SIVO_SCAN_MODE_SLOWEST);
        add("unbinned sub-array", &rig::set_subarray, 192, 96, 192, 96);
        if (probe.capability() & SIVO_CAP_BINNING_2)
            add("binning", &rig::set_binning, 2);
        add_timing(probe);
        add_pictures(tested);
    }

    std::vector<step> steps;

private:
    template <class Call, class... Arguments>
    void add(std::string name, Call call, Arguments... arguments) {
        steps.push_back({std::move(name), [=](rig& on) { return (on.*call)(arguments...); }});
    }

    void add_features(const rig& probe) {
        for (int id = SIVO_FEATURE_BRIGHTNESS; id <= SIVO_FEATURE_MGS; ++id) {
            const auto range = probe.inquire(id);
            if (!range || id == SIVO_FEATURE_EXPOSURE || !(range->capability & SIVO_MODE_MANUAL))
                continue;
            if (id == SIVO_FEATURE_BRIGHTNESS && !probe.inquire(SIVO_FEATURE_OFFSET))
                continue; // the K6917 offers it, but has no offset to carry it
            // One step from the end, so that it differs from what the camera wakes up with.
            const float value = std::max(range->max - range->step, range->min + range->step);
            add("feature " + std::to_string(id), &rig::set_feature, id, std::min(value, range->max),
                SIVO_MODE_MANUAL);
        }
    }

    void add_timing(rig& probe) {
        const std::uint32_t capability = probe.capability();
        const bool has_exposure = probe.set_exposure(0.2).ok;
        const auto add_mode = [&](int mode, double seconds) {
            add("trigger " + std::to_string(mode), &rig::set_trigger, mode);
            if (has_exposure)
                add("triggered exposure", &rig::set_exposure, seconds);
        };
        if (capability & SIVO_CAP_POLARITIES)
            add("polarity", &rig::set_polarity, SIVO_POLARITY_POSITIVE);
        if (capability & SIVO_CAP_TRIGGER_LEVEL)
            add("level trigger", &rig::set_trigger, SIVO_TRIGGER_LEVEL);
        if (capability & SIVO_CAP_TRIGGER_EDGE)
            add_mode(SIVO_TRIGGER_EDGE, 0.03);
        if (capability & SIVO_CAP_TRIGGER_TDI_INTERNAL)
            add_mode(SIVO_TRIGGER_TDI_INTERNAL, 0.03);
        if (capability & (SIVO_CAP_TRIGGER_EDGE | SIVO_CAP_TRIGGER_TDI_INTERNAL))
            add("internal trigger", &rig::set_trigger, SIVO_TRIGGER_INTERNAL);
        // Most cameras count a short exposure in lines and a long one in frames.
        if (has_exposure) {
            add("short exposure", &rig::set_exposure, 0.005);
            add("long exposure", &rig::set_exposure, 0.5);
        }
    }

    void add_pictures(const camera_class& tested) {
        constexpr int left = 48, top = 16, width = 64, height = 32;
        const expected_frame frame{.width = width,
                                   .height = height,
                                   .left = tested.by_grabber == cut::nothing ? 0 : left,
                                   .top = tested.by_grabber == cut::columns_and_rows ? top : 0,
                                   .depth = tested.depth,
                                   .layout = tested.layout};
        add("sub-array", &rig::set_subarray, left, top, width, height);
        add("snap", &rig::snap, frame, SIVO_CAPTURE_SNAP);
        add("sequence", &rig::snap, frame, SIVO_CAPTURE_SEQUENCE);
    }
};

class counting_port final : public direct_port {
public:
    counting_port(standin::camera& camera, int& exchanges) : direct_port{camera}, exchanges_{exchanges} {}

    bool write(std::string_view bytes) override {
        ++exchanges_;
        return direct_port::write(bytes);
    }

private:
    int& exchanges_;
};

// What the camera itself holds, and what the module tells of it.
standin::camera_values state_of(rig& tested) {
    auto state = tested.camera().values();
    if (tested.handle())
        state["told"] = testing::PrintToString(
            std::tuple{tested.binning(), tested.trigger(), tested.polarity(), tested.exposure(),
                       tested.subarray(), tested.data_size(), tested.data_type()});
    return state;
}

class FaultSweep : public testing::TestWithParam<camera_class> {
protected:
    void SetUp() override {
        const auto make_port = [this](standin::camera& camera) {
            return std::make_unique<counting_port>(camera, exchanges_);
        };
        rig sound{GetParam().model, {.start = stage::powered, .make_port = make_port}};
        for (const step& each : plan_.steps) {
            const outcome seen = each.call(sound);
            ASSERT_TRUE(seen.ok) << each.name << ": " << seen;
            sound_states_.push_back(state_of(sound));
        }
    }

    // The fault lasts until a call fails, which is then made again. Every call that reports success must
    // leave things as it does with a sound camera.
    void run_with(const standin::fault& fault) {
        rig tested{GetParam().model, {.start = stage::powered}};
        standin::board::set_frame_period(std::chrono::milliseconds{2});
        tested.camera().inject(fault);
        auto sound_state = sound_states_.begin();
        for (const step& each : plan_.steps) {
            outcome seen = each.call(tested);
            SCOPED_TRACE(testing::Message() << each.name << ": " << seen);
            if (!seen.ok) {
                ASSERT_NE(seen.error, 0U);
                ASSERT_FALSE(seen.remark.starts_with("pixel") || seen.remark.starts_with("the frame"));
                ASSERT_FALSE(standin::board::current_status().grabbing);
                tested.heal();
                seen = each.call(tested);
                ASSERT_TRUE(seen.ok) << "again: " << seen;
            }
            if (const auto& name = GetParam().best_effort; !name.empty() && !each.name.ends_with("exposure"))
                tested.camera().set_value(name, sound_state->at(name));
            if (each.name != "open") { // which asks for no state, and may leave the K5561 at 8 bits
                ASSERT_EQ(state_of(tested), *sound_state) << "after " << seen;
            }
            ++sound_state;
        }
    }

    const run_plan plan_{GetParam()};
    std::vector<standin::camera_values> sound_states_;
    int exchanges_ = 0;
};

TEST_P(FaultSweep, FailsHonestlyAndRecovers) {
    // The last is over after the three attempts at one command, so a call that overlooks it carries on.
    const std::pair<const char*, standin::fault> faults[] = {{"refusing", {.kind = fault_kind::refuse}},
                                                             {"silent", {.kind = fault_kind::drop}},
                                                             {"refusing once", {.times = 3}}};
    for (auto [name, fault] : faults) {
        for (fault.after = 0; fault.after < exchanges_; ++fault.after) {
            SCOPED_TRACE(testing::Message() << name << " from exchange " << fault.after);
            ASSERT_NO_FATAL_FAILURE(run_with(fault));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, FaultSweep, testing::ValuesIn(every_class()), [](const auto& each) {
    std::string name = each.param.model;
    std::ranges::replace(name, '-', '_');
    return name;
});

} // namespace
