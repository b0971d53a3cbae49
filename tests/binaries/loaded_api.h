// The camera API as a host gets it: from a library that it loads by name.
#pragma once

#include "platform/library.h"

#include <sivo/sivo.h>

#include <gtest/gtest.h>

// Calls a function of the loaded library.
#define LOADED(function) api.find<decltype(&function)>(#function)

struct loaded_api : testing::Test {
    void start_streaming(const char* library) {
        std::int32_t count = 0;
        ASSERT_TRUE(api.load(library));
        ASSERT_EQ(LOADED(sivo_init)(nullptr, &count, nullptr), 1);
        ASSERT_EQ(LOADED(sivo_open)(&camera, 0, nullptr), 1);
        ASSERT_EQ(LOADED(sivo_precapture)(camera, SIVO_CAPTURE_SEQUENCE), 1);
        ASSERT_EQ(LOADED(sivo_allocframe)(camera, 3), 1);
        ASSERT_EQ(LOADED(sivo_capture)(camera), 1);
        ASSERT_TRUE(next_frame());
    }

    bool next_frame() {
        std::int32_t events = SIVO_EVENT_FRAME_READY;
        return LOADED(sivo_wait)(camera, &events, SIVO_WAIT_FOREVER, nullptr) == 1;
    }

    platform::library api;
    sivo_camera_handle camera{};
};
