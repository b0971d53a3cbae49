// The grabber on the simulated board: what a lock and a stream of frames cost.
#include "bench/bounds.h"
#include "module/grabber/grabber_pcdig.h"
#include "standins/board/control.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Atomic, because operator new may run on several threads at once. Callers compare two readings,
// so what was allocated earlier does not matter.
std::atomic<std::int64_t> allocations{0};
}

// Counts the allocations of the whole process, the board library's included.
[[gnu::noinline]] void* operator new(std::size_t bytes) {
    ++allocations;
    // malloc may answer a request for 0 bytes with null, which would be taken for exhausted memory
    // here, so at least one byte is asked for.
    if (void* memory = std::malloc(std::max<std::size_t>(bytes, 1)))
        return memory;
    throw std::bad_alloc{};
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

// The compiler may call this sized form instead, so it must end in the same free.
void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}

namespace bench {
namespace {

namespace board = standin::board;
using namespace std::chrono_literals;

constexpr int direct_ring = 6, copy_ring = 32;

// A started grabber with a ring of 16-bit frames.
struct camera {
    camera(sivo_size size, int frames, board::pace pace, std::chrono::microseconds period) {
        board::reset();
        board::record_calls(false);
        board::set_pace(pace);
        board::set_frame_period(period);
        grabber.init(0, {});
        // The chain stops at the first step that fails. A constructor returns nothing, so `ready`
        // keeps the outcome, and each benchmark tests it before it starts a capture.
        ready = grabber.start() && grabber.set_pixel_format(16, true) &&
                grabber.set_frame_geometry({.width = size.width, .height = size.height}) &&
                grabber.alloc_frames(frames);
    }

    bool next_frame() {
        int events = SIVO_EVENT_FRAME_READY;
        return grabber.wait_capture_event(events, 5000, nullptr);
    }

    svpcdig::grabber_pcdig grabber;
    bool ready;
};

// With a bound of 1, fifty locks may take no longer than one copy of the frame. A lock that copied
// the frame itself would come out near 50.
void time_plain_lock(benchmark::State& state, sivo_size size) {
    camera source{size, 1, board::pace::patient, 0us};
    if (!source.ready || !source.grabber.capture_snap() || !source.next_frame())
        return state.SkipWithError("no frame");
    const auto frame = source.grabber.lock_data(0).value();
    std::vector<char> copy(static_cast<std::size_t>(source.grabber.get_data_frame_bytes()));
    compare(
        state,
        [&] {
            // The frame is already locked on entry, so each turn unlocks first and locks again.
            // The work thus ends as it began, with the frame locked for the yardstick to read.
            for (int locks = 0; locks < 50; ++locks) {
                source.grabber.unlock_data();
                source.grabber.lock_data(0);
            }
        },
        [&] { std::memcpy(copy.data(), frame.top, copy.size()); }, "times one memcpy, for 50 locks", 1);
}

// Streams, locks the newest frame as often as it can, and reports how far `counter` has moved meanwhile.
template <class Counter>
void stream(benchmark::State& state, camera& source, int frames, Counter counter, const std::string& unit) {
    // The first frame is awaited before `counter` is read, so the cost of starting the capture
    // stays out of the figure.
    if (!source.ready || !source.grabber.capture_sequence() || !source.next_frame())
        return state.SkipWithError("no frame");
    std::int64_t moved = 0;
    int out_of_order = 0;
    std::uint16_t previous = 0;
    for (auto _ : state) {
        const std::int64_t before = counter();
        // The transfer count ends the loop, not the number of locks, since locking the newest
        // frame may pass over some or meet one twice. The count is not reset here, so a second
        // iteration would end at once and overwrite `moved` with about 0. Hence the single
        // iteration at registration.
        while (source.grabber.get_transfer_info().count < frames) {
            const auto frame =
                source.next_frame() ? source.grabber.lock_data(SIVO_NEWEST_FRAME) : std::nullopt;
            if (!frame)
                return state.SkipWithError("no frame");
            // The first sample rises from frame to frame, and takes over 3800 frames to wrap round.
            const std::uint16_t first = *static_cast<const std::uint16_t*>(frame->top);
            // exchange stores the new sample and returns the one before. First samples of 5, 9, 9,
            // 7 add 0, 0, 0, 1: the same frame locked twice is no fault, but a step back is.
            out_of_order += first < std::exchange(previous, first);
            source.grabber.unlock_data();
        }
        moved = counter() - before;
    }
    report(state, unit, static_cast<double>(moved), 0);
    report(state, "out of order", out_of_order, 0);
}

void count_allocations(benchmark::State& state, int ring) {
    camera source{frame_sizes[0], ring, board::pace::patient, 0us};
    stream(
        state, source, 300, [] { return allocations.load(); }, "allocations in 300 frames");
}

void count_lost_frames(benchmark::State& state, int ring) {
    // A period of 3333 microseconds gives 1000000 / 3333, or about 300 frames a second, so 3000
    // frames span about ten seconds.
    camera source{frame_sizes[0], ring, board::pace::real_time, 3333us};
    stream(
        state, source, 3000, [] { return board::current_status().lost_frames; },
        "lost of 3000 at 300 frames/s");
}

void time_board(benchmark::State& state) {
    constexpr int frames = 300;
    camera source{frame_sizes[0], direct_ring, board::pace::stepped, 0us};
    if (!source.ready || !source.grabber.capture_sequence())
        return state.SkipWithError("no capture");
    // std::clock counts the processor time of all threads of the process, whereas best_time sees
    // only its own. The figure is for 300 frames only as long as there is one iteration.
    const std::clock_t start = std::clock();
    for (auto _ : state)
        board::step(frames);
    report(state, "processor seconds for 300 frames",
           static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 1);
}

} // namespace

void register_capture_benchmarks() {
    using benchmark::RegisterBenchmark;
    for (const sivo_size size : frame_sizes)
        RegisterBenchmark(("lock/" + name_of(size)).c_str(), time_plain_lock, size)->Iterations(25);
    RegisterBenchmark("board/1344x1024", time_board)->Iterations(1);
    RegisterBenchmark("allocations/direct", count_allocations, direct_ring)->Iterations(1);
    RegisterBenchmark("allocations/copy", count_allocations, copy_ring)->Iterations(1);
    RegisterBenchmark("stream/1344x1024/direct", count_lost_frames, direct_ring)->Iterations(1);
    RegisterBenchmark("stream/1344x1024/copy", count_lost_frames, copy_ring)->Iterations(1);
}

} // namespace bench
