// What the exports check before they act, and whose failure sivo_getlasterror reports.
#include "tests/module/calls.h"

#include <latch>
#include <thread>

namespace support {
namespace {

// Drives the exports with bad handles, null pointers and wrong arguments, and compares the codes
// that the refusals leave behind. The first test sends two groups of functions through one wrapper
// type; the next two follow where a code is kept, and the last covers the text buffer. A failure
// on a valid camera is kept per thread, while a failure without one is seen by other threads too,
// until they fail anew. A code outlives the call that set it, so a test has to replace the
// previous one before a comparison proves anything.
constexpr std::uint32_t invalid_handle = 0x80000807;

// Calls with zeros and null pointers after the handle.
template <class... Arguments>
std::function<int(sivo_camera_handle)> bare(std::int32_t(SIVO_CALL* function)(sivo_camera_handle,
                                                                              Arguments...)) {
    // Arguments{} value-initialises each parameter, so integers become 0 and pointers null, and
    // functions with different signatures fit into one vector.
    return [function](sivo_camera_handle handle) { return function(handle, Arguments{}...); };
}

std::uint32_t error_on_another_thread(const rig& tested) {
    // Starts at a value that no test expects, so that a thread which stored nothing cannot pass
    // for one that read 0.
    std::uint32_t code = 1;
    std::thread{[&] { code = tested.error(); }}.join();
    return code;
}

TEST(Errors, EveryFunctionChecksItsHandleAndThenItsPointers) {
    const std::vector need_a_pointer = {bare(sivo_getbinning),        bare(sivo_getbitssize),
                                        bare(sivo_getbitstype),       bare(sivo_getcapability),
                                        bare(sivo_getdatasize),       bare(sivo_getdatatype),
                                        bare(sivo_getexposuretime),   bare(sivo_getframecount),
                                        bare(sivo_getstatus),         bare(sivo_gettransferinfo),
                                        bare(sivo_gettriggermode),    bare(sivo_gettriggerpolarity),
                                        bare(sivo_lockbits),          bare(sivo_lockdata),
                                        bare(sivo_queryupdate),       bare(sivo_wait),
                                        bare(sivo_getdataframebytes), bare(sivo_getstring),
                                        bare(sivo_attachbuffer)};
    // These are tried on bad handles only, unless they are added from the list above.
    // sivo_getdatarange belongs here because it succeeds with two null pointers, as the end of the
    // test shows.
    std::vector all = {
        bare(sivo_allocframe),     bare(sivo_capture),         bare(sivo_close),
        bare(sivo_extended),       bare(sivo_freeframe),       bare(sivo_getdatarange),
        bare(sivo_idle),           bare(sivo_precapture),      bare(sivo_releasebuffer),
        bare(sivo_setbinning),     bare(sivo_setbitstype),     bare(sivo_setbitsinputlutrange),
        bare(sivo_setdatatype),    bare(sivo_setexposuretime), bare(sivo_setbitsoutputlutrange),
        bare(sivo_settriggermode), bare(sivo_showpanel),       bare(sivo_settriggerpolarity),
        bare(sivo_unlockbits),     bare(sivo_unlockdata),      bare(sivo_firetrigger)};
    all.insert(all.end(), need_a_pointer.begin(), need_a_pointer.end());

    rig rig{plain_camera};
    const auto expect_refusal = [&](const std::function<bool()>& refused_call, std::int64_t code) {
        // This call fails with 0x80000F03, so a refusal that sets no code of its own shows up as
        // that one.
        sivo_showpanel(rig.handle(), nullptr, nullptr); // so that no earlier code can pass for this one
        EXPECT_EQ(rig.attempt(refused_call), failed(code));
    };
    // Four bytes past the real handle: not null and close to a valid address, yet not a handle
    // that was given out.
    auto* const beside = reinterpret_cast<sivo_camera_handle>(reinterpret_cast<char*>(rig.handle()) + 4);
    for (const auto& function : all)
        for (const sivo_camera_handle handle : {sivo_camera_handle{}, beside})
            expect_refusal([&] { return function(handle); }, invalid_handle);
    for (const auto& function : need_a_pointer)
        expect_refusal([&] { return function(rig.handle()); }, invalid);

    std::int32_t number = 0;
    void* top = nullptr;
    // One good pointer is not enough: the second is null here and in the next call.
    expect_refusal([&] { return sivo_gettransferinfo(rig.handle(), &number, nullptr); }, invalid);
    expect_refusal([&] { return sivo_lockdata(rig.handle(), &top, nullptr, 0); }, invalid);
    expect_refusal([&] { return sivo_precapture(rig.handle(), 2); }, invalid);
    // The null pointer decides: the code is not the 0x80000204 that the wrong indexes below
    // receive.
    expect_refusal([&] { return sivo_open(nullptr, 9, nullptr); }, invalid);
    for (const int index : {-1, 1, 3, 4}) {
        sivo_camera_handle handle{};
        char text[8];
        expect_refusal([&] { return sivo_open(&handle, index, nullptr); }, 0x80000204);
        expect_refusal([&] { return sivo_getmodelinfo(index, SIVO_STRING_MODEL, text, 8); }, 0x80000204);
    }
    EXPECT_EQ(call(rig, sivo_getdatarange, nullptr, nullptr), done());
}

TEST(Errors, EachThreadKeepsItsOwnUntilItFailsAgain) {
    rig rig{plain_camera};
    EXPECT_EQ(rig.error(), 0U);
    EXPECT_EQ(sivo_showpanel(rig.handle(), nullptr, nullptr), 0);
    // A success in between does not clear the code: the last line of the test still finds the one
    // from sivo_showpanel.
    EXPECT_EQ(sivo_setbinning(rig.handle(), 2), 1);
    EXPECT_EQ(error_on_another_thread(rig), 0U);

    constexpr int callers = 8;
    // No thread reads its code before all eight have failed. With a single shared slot, odd and
    // even threads would then read the same code, and half of them would fail.
    std::latch all_failed{callers};
    std::vector<std::jthread> threads;
    for (int i = 0; i < callers; ++i) {
        // odd is copied when the thread is made, because i moves on while the threads run.
        threads.emplace_back([&, odd = i % 2 != 0] {
            EXPECT_EQ(odd ? sivo_setbinning(rig.handle(), 3) : sivo_capture(rig.handle()), 0);
            all_failed.arrive_and_wait();
            EXPECT_EQ(rig.error(), odd ? 0x80000808 : 0x80000103);
        });
    }
    // Destroying a jthread joins it, so every thread is finished before the code of this one is
    // read.
    threads.clear();
    EXPECT_EQ(rig.error(), 0x80000F03);
}

TEST(Errors, TheModulesErrorIsEveryonesUntilTheyFailAnew) {
    rig rig{plain_camera};
    sivo_showpanel(rig.handle(), nullptr, nullptr);
    // A null handle names no camera, so the failure counts for the whole module and hides the code
    // that this thread had from sivo_showpanel.
    std::thread{[] { sivo_idle(nullptr); }}.join();
    EXPECT_EQ(rig.error(), invalid_handle);

    std::int32_t events = SIVO_EVENT_FRAME_READY;
    // No capture is running, so the wait ends after 1 ms. That failure has a camera, and therefore
    // replaces the code for this thread alone.
    EXPECT_EQ(sivo_wait(rig.handle(), &events, 1, nullptr), 0);
    EXPECT_EQ(rig.error(), 0x80000106);
    EXPECT_EQ(error_on_another_thread(rig), invalid_handle);
    EXPECT_EQ(sivo_getlasterror(nullptr, nullptr, 0), SIVO_CODE(invalid_handle));

    sivo_getstatus(rig.handle(), nullptr);
    EXPECT_EQ(rig.error(), 0x80000808);
    // The address of a local variable is no handle, so it gets the module's code, just as null
    // does, and not the 0x80000808 of this thread.
    EXPECT_EQ(sivo_getlasterror(reinterpret_cast<sivo_camera_handle>(&events), nullptr, 0),
              SIVO_CODE(invalid_handle));
}

TEST(Errors, TheTextIsEmptiedOnlyIfThereIsRoom) {
    const rig rig{plain_camera};
    // With no error the text is empty and needs one byte for its terminator. Lengths -1 and 0 have
    // no room for it and leave "ab" alone.
    for (const auto& [length, left] : {std::pair{-1, "ab"}, {0, "ab"}, {1, ""}}) {
        char text[] = "ab";
        EXPECT_EQ(sivo_getlasterror(rig.handle(), text, length), 0);
        EXPECT_STREQ(text, left);
    }
}

} // namespace
} // namespace support
