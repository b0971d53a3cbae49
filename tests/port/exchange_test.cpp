// The port on COM1 with a simulated camera, on both systems.
#include "tests/port/port_fixture.h"
#include "tests/support/camera_on_com1.h"
#include "tests/support/scratch_file.h"

namespace port_test {

struct Exchange : port_fixture {
    std::string ask(std::string_view command) {
        return port->write(command) ? port->read_line(64) : "not sent";
    }

    support::camera_on_com1 camera{"K2315-31"};
};

TEST_F(Exchange, NoQuickReplyIsLostAndTheLogKeepsTheirOrder) {
    const support::scratch_file file;
    configure("comm.log", file.path());
    ASSERT_TRUE(port->open());
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(ask("?CAI T\r"), "CAI T K2315-31");
        expected += "?CAI T\rCAI T K2315-31\r";
    }
    port->close();

    std::string logged, sent;
    for (std::uint32_t sequence = 0; const log_entry& entry : parse_log(file.contents())) {
        EXPECT_EQ(entry.sequence, sequence++);
        logged += entry.data;
        sent += entry.direction == 1 ? entry.data : "";
    }
    EXPECT_EQ(logged, expected);
    EXPECT_EQ(sent.size(), 50u * 7);
}

TEST_F(Exchange, WaitsForTheRestOfASplitReplyButNotForEver) {
    camera.inject({.kind = standin::fault_kind::split, .times = 1});
    ASSERT_TRUE(port->open());
    EXPECT_EQ(ask("?CAI T\r"), "CAI T K2315-31");

    camera.inject({.kind = standin::fault_kind::drop});
    make_port(30);
    ASSERT_TRUE(port->open());
    EXPECT_EQ(ask("?CAI T\r"), "");
    EXPECT_EQ(take_error(), 0);
}

TEST_F(Exchange, OpenAndClosedAlternate) {
    EXPECT_FALSE(port->write("?VER\r"));
    EXPECT_EQ(take_error(), SIVO_ERR_INVALID_HANDLE);

    configure("comm.port", "COM7");
    EXPECT_EQ(port->get_port_name(), "COM7");
    EXPECT_FALSE(port->open());
    EXPECT_EQ(take_error(), SIVO_ERR_OPEN_FAILED);

    port->configure(0, nullptr);
    for (int life = 0; life < 20; ++life) {
        ASSERT_TRUE(port->open()) << "a close straight after the open must end the reader too";
        port->close();
    }
    ASSERT_TRUE(port->open());
    EXPECT_FALSE(port->open());
    EXPECT_EQ(take_error(), SIVO_ERR_INVALID_HANDLE);
    EXPECT_EQ(ask("?CAI T\r"), "CAI T K2315-31");
}

TEST_F(Exchange, GoesOnWhenTheLogCannotBeWritten) {
    for (const char* path : {"/no such folder/log", "/dev/full"}) {
        configure("comm.log", path);
        ASSERT_TRUE(port->open());
        EXPECT_EQ(ask("?CAI T\r"), "CAI T K2315-31");
        port->close();
    }
    EXPECT_EQ(take_error(), 0);
}

TEST_F(Exchange, ClientWritesItsOwnBytesButNotFromABadRecord) {
    ASSERT_TRUE(port->open());
    port_write_record no_bytes{nullptr, 1}, negative{"?VER\r", -1}, good{"?CAI T\rnot this", 7};
    for (port_write_record* bad : {static_cast<port_write_record*>(nullptr), &no_bytes, &negative}) {
        EXPECT_EQ(port->extended(SIVO_EXT_PORT_WRITE, bad, sizeof good), 0);
        EXPECT_EQ(take_error(), SIVO_ERR_INVALID_PARAMETER);
    }
    EXPECT_EQ(port->extended(SIVO_EXT_PORT_WRITE, &good, 0), 1);
    EXPECT_EQ(port->read_line(64), "CAI T K2315-31");
    EXPECT_THAT(camera.take_traffic(), ElementsAre("?CAI T"));
    EXPECT_EQ(port->extended(0x303, &good, sizeof good), SIVO_ERR_UNKNOWN_MESSAGE);
}

} // namespace port_test
