// A library with its own copy of the platform layer, for the tests of what crosses a library's border.
#include "platform/library.h"
#include "platform/thread.h"

#include <sivo/abi.h>

#include <cfenv>

namespace {

platform::thread worker;
std::string answer;

// As ill-mannered as some run-time libraries are.
const int changes_rounding_as_it_loads = std::fesetround(FE_UPWARD);

} // namespace

SIVO_API bool start_worker(platform::wait_handle release) {
    return worker.start([release] { platform::wait_one(release, platform::wait_forever); });
}

SIVO_API bool join_worker() {
    return worker.join();
}

SIVO_API const char* file_name() {
    return (answer = platform::own_file_name()).c_str();
}

SIVO_API const char* file_version() {
    return (answer = platform::own_file_version().value_or("none")).c_str();
}

// Tells one life of this library from the next.
SIVO_API int count_calls() {
    static int calls = 0;
    return ++calls;
}
