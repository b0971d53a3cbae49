// The serial device, with a simulated camera at the other end.
#include "platform/serial_device.h"
#include "platform/thread.h"
#include "tests/support/camera_on_com1.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform;

// Sends a command to a simulated camera on COM1 while a second thread collects the reply, and does
// so twice to show that a closed device can be opened again.
TEST(SerialDevice, CarriesBytesUntilACloseEndsTheRead) {
    const support::camera_on_com1 camera{"K2315-31"};
    serial_device device;
    EXPECT_FALSE(device.open("COM7", {}));
    for (int life = 0; life < 2; ++life) {
        ASSERT_TRUE(device.open("COM1", {}));
        std::string received;
        event line{reset_mode::manual};
        thread reader;
        ASSERT_TRUE(reader.start([&] {
            // The reply has 15 bytes, so it takes at least four reads, and the end is looked for
            // in the collected text.
            std::array<char, 4> chunk{};
            while (const auto count = device.read(chunk))
                if (received.append(chunk.data(), *count).ends_with('\r'))
                    line.set();
        }));
        EXPECT_EQ(device.write("?CAI T\r", wait_forever), 7u);
        line.wait();
        // The reader's loop ends only when read returns no value, so the close must come before
        // the join.
        device.close();
        reader.join();
        EXPECT_EQ(received, "CAI T K2315-31\r");
        EXPECT_FALSE(device.write("?CAI T\r", wait_forever));
    }
}
