// A camera opened in the built module, with COM1 and the board at the test's command.
#pragma once

#include "platform/registry.h"
#include "standins/board/control.h"
#include "tests/binaries/loaded_api.h"
#include "tests/support/camera_on_com1.h"
#include "tests/support/private_registry.h"
#include "tests/support/rig/expected_frame.h"

#include <optional>

namespace board = standin::board;

struct open_camera : loaded_api {
    static constexpr const char* model = "K2315-31-12WX";

    open_camera() {
        board::reset();
        board::record_calls(false);
    }
    ~open_camera() override {
        if (camera)
            LOADED(sivo_close)(camera);
    }

    // An empty `log_path` is no traffic log.
    bool open(const std::string& log_path = {}) {
        platform::registry_key::create(platform::registry_root::current_user, R"(Lab\01)")
            .value()
            .write_string("comm.log", log_path);
        return api.load("svpcdig") && LOADED(sivo_init)(nullptr, nullptr, "regpath=Lab") &&
               LOADED(sivo_open)(&camera, 0, nullptr);
    }

    // Small frames keep the tests quick under an emulator.
    bool use_small_frames() {
        frame = {.width = 64, .height = 32};
        subarray_block block{{sizeof block, SIVO_ID_SUBARRAY, 0, 0}, 0, 0, frame.width, frame.height};
        return LOADED(sivo_extended)(camera, SIVO_EXT_SET_PARAMS, &block, sizeof block);
    }

    bool start(int mode, int frames) {
        return LOADED(sivo_precapture)(camera, mode) && LOADED(sivo_allocframe)(camera, frames) &&
               LOADED(sivo_capture)(camera);
    }

    bool wait_for(std::int32_t event, int timeout_ms = 60'000) {
        return LOADED(sivo_wait)(camera, &event, timeout_ms, nullptr);
    }

    std::int32_t last_error() { return LOADED(sivo_getlasterror)(camera, nullptr, 0); }

    // Empty if the ring's frame `index` holds the `number`th frame of the capture; otherwise what is wrong.
    std::string compare(int index, int number) {
        void* top = nullptr;
        std::int32_t row_bytes = 0;
        if (!LOADED(sivo_lockdata)(camera, &top, &row_bytes, index))
            return "no lock";
        std::string remark = support::compare_frame(frame, number, SIVO_DATA_UINT16, top, row_bytes);
        LOADED(sivo_unlockdata)(camera);
        return remark;
    }

    std::string snap() {
        return start(SIVO_CAPTURE_SNAP, 1) && wait_for(SIVO_EVENT_CYCLE_END) ? compare(0, 0) : "no frame";
    }

    support::private_registry registry;
    std::optional<support::camera_on_com1> line{model};
    support::expected_frame frame{.width = 1344, .height = 1024};
};
