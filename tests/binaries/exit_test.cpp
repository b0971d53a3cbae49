// A host that ends without closing its camera. The test is that this program neither hangs nor crashes.
#include "tests/binaries/loaded_api.h"
#include "tests/support/camera_on_com1.h"

// Leaving the threads unjoined is the very point, so the thread sanitizer must not count it.
SIVO_API const char* __tsan_default_options() {
    return "report_thread_leaks=0";
}

using Exit = loaded_api;

TEST_F(Exit, WhileTheCameraStreams) {
    static const support::camera_on_com1 line{"K2315-31"};
    start_streaming("sivoapi");
}
