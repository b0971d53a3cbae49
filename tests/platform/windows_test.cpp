// What only Windows has: abandoned mutexes, priorities, version records and the driver's line state.
#include "platform/library.h"
#include "platform/serial_device.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace platform;

// Checks the platform layer against the Windows API itself, through raw handles and the state that
// the system reports.
TEST(Windows, ThreadHasItsPriorityAndItsMutexIsAbandoned) {
    const event unset{reset_mode::manual};
    HANDLE mutex = nullptr;
    int priority = 0;
    thread owner;
    const auto body = [&] {
        // TRUE makes the new thread the owner. It ends without a release, which is what abandons
        // the mutex.
        mutex = CreateMutexA(nullptr, TRUE, nullptr);
        priority = GetThreadPriority(GetCurrentThread());
    };
    ASSERT_TRUE(owner.start(body, thread_priority::highest) && owner.join());
    EXPECT_EQ(priority, THREAD_PRIORITY_HIGHEST);

    // The event is never set, so the wait can end only through the mutex, the second handle: index
    // 1.
    const wait_result result = wait_any({unset.handle(), mutex}, wait_forever);
    EXPECT_EQ(result.status, wait_status::abandoned);
    EXPECT_EQ(result.index, 1u);
    CloseHandle(mutex);
}

TEST(Windows, VersionIsThatOfTheOwnFilesFirstTranslation) {
    // The test program has no version record, while the probe, asked through its own copy of the
    // platform layer, reports that of its own file.
    EXPECT_EQ(own_file_version(), std::nullopt);
    library probe;
    ASSERT_TRUE(probe.load("platform_probe"));
    EXPECT_STREQ(probe.find<const char* (*)()>("file_version")(), "7.8.9");
}

// A pseudo-terminal keeps neither parity nor data bits, so those cannot be read back.
TEST(Windows, HighPortOpensWithItsSettings) {
    serial_device device;
    ASSERT_TRUE(device.open("COM12", {.baud_rate = 19200, .stop_bits = stop_bits::two}));
    // The raw handle allows the driver to be asked what it really took over.
    const auto port = reinterpret_cast<HANDLE>(device.handle_value());
    DCB state{};
    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommState(port, &state) && GetCommTimeouts(port, &timeouts));
    EXPECT_EQ(state.BaudRate, 19200u);
    EXPECT_EQ(state.StopBits, TWOSTOPBITS);
    // No flow control was asked for, so none may be left on.
    EXPECT_FALSE(state.fOutxCtsFlow || state.fOutX || state.fInX);
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 10u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 2u);
}
