// A host that ends with its camera open but idle, the library loaded and a thread waiting in it.
// The test is that this program neither hangs nor crashes.
#include "platform/clock.h"
#include "tests/binaries/loaded_api.h"
#include "tests/support/camera_on_com1.h"

#include <thread>

TEST(Exit, WhileAThreadWaitsOnAnIdleCamera) {
    struct never_ends {
        support::camera_on_com1 line{"K2315-31"};
        platform::library api;
    };
    static auto* const volatile host = new never_ends;
    platform::library& api = host->api;
    sivo_camera_handle camera{};
    ASSERT_TRUE(api.load("svpcdig") && LOADED(sivo_init)(nullptr, nullptr, nullptr) &&
                LOADED(sivo_open)(&camera, 0, nullptr));

    std::thread{[camera, wait = LOADED(sivo_wait)] {
        std::int32_t events = SIVO_EVENT_FRAME_READY;
        wait(camera, &events, SIVO_WAIT_FOREVER, nullptr);
    }}.detach();
    platform::sleep_ms(100); // to let it get there
}
