// Any sequence of calls with any records, on a camera that is strict or on one that accepts everything.
#include "tests/fuzz/caller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::input in{data, size};
    const fuzz::reply_filter strict = [](const std::string&, std::string reply) { return reply; };
    const auto filter = in.one_in(2) ? strict : fuzz::accept_everything();
    const std::string options{in.one_in(8) ? fuzz::stored_settings : ""};
    fuzz::caller{in, filter}.run(options);
    return 0;
}
