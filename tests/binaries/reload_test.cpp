// Each library loaded and freed many times in one process, as by a host whose user keeps changing the
// camera library: what the loads leave behind must not add up.
#include "tests/binaries/loaded_api.h"
#include "tests/support/camera_on_com1.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <windows.h>

namespace {

// What loads may take from the process and leave taken.
struct process_use {
    int free_slots = 0;               // thread-local storage indexes still to be had; the system has 1,088
    std::int64_t heap_bytes = 0;      // in use in all of the process's heaps
    std::int64_t committed_bytes = 0; // private memory, the heaps' included
};

struct growth {
    int slots = 0;
    std::int64_t heap_bytes = 0;
    std::int64_t committed_bytes = 0;
};

int free_thread_local_slots() {
    std::vector<DWORD> taken;
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES; slot = TlsAlloc())
        taken.push_back(slot);
    for (const DWORD slot : taken)
        TlsFree(slot);
    return static_cast<int>(taken.size());
}

std::int64_t heap_bytes_in_use() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    std::int64_t total = 0;
    for (const HANDLE heap : heaps) {
        HeapLock(heap);
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                total += entry.cbData;
        HeapUnlock(heap);
    }
    return total;
}

std::int64_t committed_private_bytes() {
    std::int64_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<std::int64_t>(region.RegionSize);
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

process_use current_use() {
    return {free_thread_local_slots(), heap_bytes_in_use(), committed_private_bytes()};
}

growth operator-(const process_use& later, const process_use& earlier) {
    return {earlier.free_slots - later.free_slots, later.heap_bytes - earlier.heap_bytes,
            later.committed_bytes - earlier.committed_bytes};
}

bool exceeds(const growth& found, const growth& allowed) {
    return found.slots > allowed.slots || found.heap_bytes > allowed.heap_bytes ||
           found.committed_bytes > allowed.committed_bytes;
}

constexpr int cycles = 1'200;
constexpr int settled = 10; // the first loads may fill what the process keeps for good

// Loads and frees the library `cycles` times, with `between` run in each cycle while it is loaded. Answers
// how much more the process uses at the end than after the first cycles. It stops early, with a failure, once
// the growth passes `allowed`, well before the slots run out, since a load that finds none ends the process.
growth growth_over_cycles(const char* name, const growth& allowed,
                          const std::function<void(platform::library&, int)>& between = {}) {
    process_use start;
    growth found;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        platform::library library;
        if (!library.load(name)) {
            ADD_FAILURE() << name << " did not load in cycle " << cycle;
            break;
        }
        if (between)
            between(library, cycle);
        library.unload();

        if (cycle == settled)
            start = current_use();
        if (cycle > settled && (cycle % 100 == 0 || cycle == cycles)) {
            found = current_use() - start;
            if (exceeds(found, allowed)) {
                ADD_FAILURE() << name << " after " << cycle << " cycles, more than after " << settled << ": "
                              << found.slots << " slots, " << found.heap_bytes << " heap bytes, "
                              << found.committed_bytes << " bytes committed";
                break;
            }
        }
    }
    return found;
}

// A load of a library with code of its own that was unloaded again left at least 19 kB in the heap (the
// run-time library's reserve for exceptions), so over a thousand cycles even a leak of a few bytes each
// passes these. The heaps commit memory in steps of up to 64 kB.
constexpr std::int64_t heap_slack = 4'096;
constexpr std::int64_t committed_slack = 64 << 10;

using Reload = loaded_api;

TEST_F(Reload, EveryLibraryCanBeLoadedAgainAndAgainWithoutUsingUpTheProcess) {
    const support::camera_on_com1 line{"K2315-31"};

    // What the system's loader keeps of a library that has no code at all: the bounds only keep a fault
    // of the yardstick from running the process out of slots.
    const growth loader_keeps = growth_over_cycles("no_code", {0, 1 << 20, 16 << 20});
    const growth allowed{loader_keeps.slots, loader_keeps.heap_bytes + heap_slack,
                         loader_keeps.committed_bytes + committed_slack};

    for (const char* name : {"ifc18", "ImbSivo"})
        growth_over_cycles(name, allowed);

    // Some cycles find the camera, and some open it too, as the plug-in does after loading the library.
    int found = 0;
    int opened = 0;
    int last_cycle = 0;
    growth_over_cycles("svpcdig", allowed, [&](platform::library& loaded, int cycle) {
        last_cycle = cycle;
        std::int32_t count = 0;
        const auto init = loaded.find<decltype(&sivo_init)>("sivo_init");
        if (cycle % 10 != 1 || init(nullptr, &count, nullptr) != 1 || count != 1)
            return;
        ++found;
        sivo_camera_handle opened_camera{};
        if (cycle % 100 == 1 &&
            loaded.find<decltype(&sivo_open)>("sivo_open")(&opened_camera, 0, nullptr) == 1)
            opened += loaded.find<decltype(&sivo_close)>("sivo_close")(opened_camera);
    });
    EXPECT_EQ(found, (last_cycle + 9) / 10);
    EXPECT_EQ(opened, (last_cycle + 99) / 100);

    ASSERT_NO_FATAL_FAILURE(start_streaming("svpcdig"));
    EXPECT_TRUE(next_frame());
    EXPECT_EQ(LOADED(sivo_close)(camera), 1);
}

} // namespace
