// The port on a bare pseudo-terminal, whose other end does what no camera should.
#include "platform/linux/descriptor.h"
#include "tests/port/port_fixture.h"

#include <fcntl.h>
#include <termios.h>

namespace port_test {

// The test holds the controlling end of a pseudo-terminal in peer, and the port under test opens
// the other end by its name as if it were a serial device.
struct Terminal : port_fixture {
    void SetUp() override {
        ASSERT_TRUE(grantpt(peer.get()) == 0 && unlockpt(peer.get()) == 0);
        configure("comm.port", ptsname(peer.get()));
        first.also = [this](int port_event, std::string_view data) {
            if (port_event == SIVO_PORT_RECEIVED && (on_the_way -= data.size()) == 0)
                arrived.set();
        };
        ASSERT_TRUE(add({first.entry()}) && port->open());
    }
    // The callback set in SetUp uses members of this struct, which are destroyed before those of
    // the base, so the port has to go first.
    void TearDown() override { port.reset(); }

    // Returns when the port has it all.
    void deliver(std::string_view bytes) {
        // Set before the write, because the port may report the first bytes before write returns.
        on_the_way = bytes.size();
        ASSERT_EQ(write(peer.get(), bytes.data(), bytes.size()), std::ssize(bytes));
        arrived.wait();
    }

    platform::descriptor peer{posix_openpt(O_RDWR | O_NOCTTY)};
    std::atomic<std::size_t> on_the_way = 0;
    platform::event arrived{platform::reset_mode::automatic};
};

TEST_F(Terminal, NobodyElseGetsTheDevice) {
    EXPECT_FALSE(platform::serial_device{}.open(port->get_port_name()));
}

TEST_F(Terminal, LinesComeOneByOneAndCutToLength) {
    // Six of the 70 x are cut off and must not turn up as a line of their own; "ha" stays behind
    // until its end arrives.
    deliver("one\r\r" + std::string(70, 'x') + "\rtwo\n\rha");
    for (const std::string& line :
         {std::string{"one"}, std::string{}, std::string(64, 'x'), std::string{"two\n"}})
        EXPECT_EQ(port->read_line(64), line);
    deliver("lf\r");
    EXPECT_EQ(port->read_line(64), "half");
}

TEST_F(Terminal, WriteDiscardsWhatCameBefore) {
    deliver("late\rha");
    ASSERT_TRUE(port->write("?VER\r"));
    deliver("VER 1\r");
    EXPECT_EQ(port->read_line(64), "VER 1");
}

TEST_F(Terminal, AFullBufferDropsItsOldestBytes) {
    // In all 5006 bytes arrive and the newest 4096 stay: "lost\r" and 905 of the a go, which
    // leaves 2095 a, 2000 b and the carriage return.
    deliver("lost\r" + std::string(3000, 'a'));
    deliver(std::string(2000, 'b') + '\r');
    EXPECT_EQ(port->read_line(10'000), std::string(2095, 'a') + std::string(2000, 'b'));
}

TEST_F(Terminal, ALineThatTakesNothingFailsTheWrite) {
    // Nobody reads the other end, so a mebibyte cannot all be taken.
    EXPECT_FALSE(port->write(std::string(1 << 20, 'x')));
    EXPECT_EQ(take_error(), SIVO_ERR_WRITE_CAMERA_FAILED);
    EXPECT_THAT(first.take_calls(), IsEmpty());
}

TEST_F(Terminal, ADeviceThatDisappearsFailsAtOnceAndCanBeClosed) {
    // With an endless timeout, a call that missed the disappearance would hang here instead of
    // passing by running out of time.
    make_port(platform::wait_forever);
    configure("comm.port", ptsname(peer.get()));
    ASSERT_TRUE(add({first.entry()}) && port->open());
    deliver("last\rha");
    peer.reset();

    EXPECT_EQ(port->read_line(64), "last");
    EXPECT_EQ(port->read_line(64), "");
    EXPECT_FALSE(port->write("?VER\r"));
    EXPECT_EQ(take_error(), SIVO_ERR_WRITE_CAMERA_FAILED);
    port->close();
    EXPECT_EQ(first.take_calls().back().first, SIVO_PORT_CLOSED);
}

TEST_F(Terminal, ModeReachesTheLineAndOutlastsAnIncompleteOne) {
    // The second mode lacks its stop bits, so the 19200 baud and two stop bits of the first must
    // still be in force.
    for (const char* mode : {"192,e,7,2", "48,n,8"}) {
        port->close();
        configure("comm.mode", mode);
        ASSERT_TRUE(port->open());
        termios state{};
        ASSERT_EQ(tcgetattr(peer.get(), &state), 0);
        EXPECT_EQ(cfgetospeed(&state), B19200) << mode;
        EXPECT_TRUE(state.c_cflag & CSTOPB) << mode;
    }
}

TEST_F(Terminal, RefusedSettingsCloseTheDeviceAgain) {
    port->close();
    // Forgets the call made by close, so that the one checked below comes from the failed open.
    first.take_calls();
    configure("comm.mode", "96,n,9,1");
    EXPECT_FALSE(port->open());
    EXPECT_EQ(take_error(), SIVO_ERR_OPEN_FAILED);
    EXPECT_THAT(first.take_calls(), ElementsAre(Pair(SIVO_PORT_CLOSED, "")));

    // Opening works again only if the refused attempt let go of the device.
    configure("comm.mode", "96,n,8,1");
    EXPECT_TRUE(port->open());
}

} // namespace port_test
