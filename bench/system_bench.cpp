// The built libraries as a host uses them: what reading, a snapshot and an open camera cost.
#include "bench/bounds.h"
#include "bench/process_usage.h"
#include "standins/board/control.h"
#include "standins/board/test_image.h"
#include "standins/host/plugin.h"
#include "tests/support/camera_on_com1.h"
#include "tests/support/private_registry.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace bench {
namespace {

namespace board = standin::board;
using namespace std::chrono_literals;

// The ring holds the plug-in's one frame and two spares. Three large frames are more than the board can
// fill, so it gets three buffers of its own.
struct sensor {
    sivo_size size;
    const char* model;
    int ring_and_board_buffers;

    std::size_t pixels() const { return static_cast<std::size_t>(size.width * size.height); }
};
constexpr sensor sensors[] = {{frame_sizes[0], "K2315-31-12WX", 3}, {frame_sizes[1], "K2315-31-12YZ", 6}};

// A frame's conversion buffers have room for 16-bit data and a 24-bit display image.
constexpr int frame_pixel_bytes = 2, conversion_pixel_bytes = 2 + 3;

// Everything but the driver, with a board that delivers as fast as it can.
struct laboratory {
    explicit laboratory(const sensor& which) : camera{which.model}, picture(which.pixels(), 1) {
        board::reset();
        board::record_calls(false);
        board::set_frame_period(0us);
    }

    support::private_registry registry;
    support::camera_on_com1 camera;
    std::vector<std::uint16_t> picture;
};

// The plug-in with its camera open and one frame taken.
struct driver : standin::plugin {
    driver() { ready = open(); }
    ~driver() { CloseDriver(); }

    bool open() const {
        OpenDriver();
        return Snapshot();
    }

    bool ready;
};

// A camera's handle stays the same for as long as the API is loaded. Null without a camera.
sivo_camera_handle learn_handle(const platform::library& api) {
    std::int32_t cameras = 0;
    sivo_camera_handle handle = nullptr;
    if (api.find<decltype(&sivo_init)>("sivo_init")(nullptr, &cameras, nullptr) &&
        api.find<decltype(&sivo_open)>("sivo_open")(&handle, 0, nullptr))
        api.find<decltype(&sivo_close)>("sivo_close")(handle);
    return handle;
}

// The speed of a copy depends on where the memory lies, so the yardstick copies the very same frame.
void time_reading(benchmark::State& state, const sensor& which) {
    laboratory lab{which};
    platform::library api;
    const sivo_camera_handle handle = api.load("sivoapi") ? learn_handle(api) : nullptr;
    const driver plugin;
    void* frame = nullptr;
    std::int32_t row_bytes = 0;
    if (!handle || !api.find<decltype(&sivo_lockdata)>("sivo_lockdata")(handle, &frame, &row_bytes, 0))
        return state.SkipWithError("no frame");
    api.find<decltype(&sivo_unlockdata)>("sivo_unlockdata")(handle);

    void* const picture = lab.picture.data();
    const std::size_t bytes = which.pixels() * frame_pixel_bytes;
    plugin.ReadFrame(picture);
    if (std::memcmp(picture, frame, bytes) != 0)
        return state.SkipWithError("not the frame");
    compare(
        state, [&] { plugin.ReadFrame(picture); }, [&] { std::memcpy(picture, frame, bytes); },
        "times memcpy", 1.15);
}

// The board's frame time is what it takes to draw one. The serial exchanges are left in the figure: on a
// pseudo-terminal they take a fraction of a millisecond.
void time_snapshot(benchmark::State& state, const sensor& which) {
    laboratory lab{which};
    const driver plugin;
    const board::test_image image{{.depth = 12, .width = which.size.width, .height = which.size.height}, {}};
    best_time frame_time;
    std::vector<double> seconds;
    for (auto _ : state) {
        frame_time.measure([&] { image.draw(lab.picture.data(), 0); });
        const auto start = std::chrono::steady_clock::now();
        if (!plugin.Snapshot())
            return state.SkipWithError("no frame");
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(seconds);
    report(state, "ms beyond the board's frame time, median",
           (seconds[seconds.size() / 2] - frame_time.seconds()) * 1000, 20);
}

void time_idling(benchmark::State& state, const sensor& which) {
    constexpr auto pause = 2s;
    const laboratory lab{which};
    const driver plugin;
    if (!plugin.ready)
        return state.SkipWithError("no frame");
    std::this_thread::sleep_for(100ms); // until the snapshot's own work is accounted for
    const std::clock_t start = std::clock();
    for (auto _ : state)
        std::this_thread::sleep_for(pause);
    const double busy = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    report(state, "% of a core", 100 * busy / pause.count(), 1);
}

void weigh_memory(benchmark::State& state, const sensor& which) {
    laboratory lab{which};
    const double resident = resident_bytes(), heap = heap_bytes();
    const driver plugin;
    plugin.SetContinuous(true);
    for (auto _ : state) {
        if (!plugin.Snapshot())
            return state.SkipWithError("no frame");
        plugin.ReadFrame(lab.picture.data());
    }
    const double buffers = static_cast<double>(which.pixels()) *
                           (frame_pixel_bytes * which.ring_and_board_buffers + conversion_pixel_bytes);
    report(state, "MB allocated beyond the buffers", (heap_bytes() - heap - buffers) / megabyte, 8);
    // Negative when the system has not yet had to provide the conversion buffers.
    report(state, "MB resident beyond the buffers", (resident_bytes() - resident - buffers) / megabyte, 8);
}

void weigh_growth(benchmark::State& state, const sensor& which) {
    constexpr int warm_up = 10, cycles = 1000;
    keep_freed_memory(); // fresh pages for a thousand large rings would take minutes
    laboratory lab{which};
    const driver plugin;
    const auto run = [&](int count) {
        bool captured = true;
        for (; captured && count > 0; --count) {
            captured = plugin.open();
            plugin.ReadFrame(lab.picture.data());
            plugin.CloseDriver();
            lab.camera.take_traffic(); // or the simulated camera would grow
        }
        return captured;
    };
    if (!run(warm_up))
        return state.SkipWithError("no frame");
    const double resident = resident_bytes(), heap = heap_bytes(), handles = descriptors_and_threads();
    for (auto _ : state)
        if (!run(cycles))
            return state.SkipWithError("no frame");

    // The allocator's caches come and go, but the least that a cycle could leak is a block of 32 bytes, or a
    // page of 4096.
    report(state, "heap bytes per cycle, over 1000", (heap_bytes() - heap) / cycles, 16);
    report(state, "resident bytes per cycle", (resident_bytes() - resident) / cycles, 512);
    report(state, "descriptors and threads gained", descriptors_and_threads() - handles, 0);
}

} // namespace

void register_system_benchmarks() {
    const auto add = [](const char* kind, auto measure, int iterations) {
        for (const sensor& which : sensors)
            benchmark::RegisterBenchmark((kind + name_of(which.size)).c_str(), measure, which)
                ->Iterations(iterations);
    };
    add("read_frame/", time_reading, 500);
    add("snapshot/", time_snapshot, 51);
    add("idle/", time_idling, 1);
    add("memory/", weigh_memory, 50);
    add("cycles/", weigh_growth, 1); // last, since it changes the allocator's ways
}

} // namespace bench
