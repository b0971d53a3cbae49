// The clients that watch the traffic.
#include "platform/clock.h"
#include "tests/port/port_fixture.h"
#include "tests/support/camera_on_com1.h"

#include <atomic>

namespace port_test {

struct Callbacks : port_fixture {
    // An event on the calling thread, and no other.
    void open_and_close() {
        ASSERT_TRUE(port->open());
        port->close();
    }

    bool exchange() { return port->write("?CAI T\r") && port->read_line(64) == "CAI T K2315-31"; }

    support::camera_on_com1 camera{"K2315-31"};
};

TEST_F(Callbacks, SeeEveryEventOfThePortsLife) {
    std::map<int, std::string> seen;
    ASSERT_EQ(add({first.entry()}), 1);
    ASSERT_TRUE(port->open() && exchange());
    port.reset();

    const auto calls = first.take_calls();
    for (const auto& [port_event, data] : calls)
        seen[port_event] += data;
    EXPECT_THAT(seen,
                ElementsAre(Pair(1, ""), Pair(2, ""), Pair(4, "CAI T K2315-31\r"), Pair(8, "?CAI T\r")));
    EXPECT_EQ(calls.back().first, SIVO_PORT_DESTROYED);
}

TEST_F(Callbacks, AShutGateHidesTheEntriesBelowIt) {
    ASSERT_EQ(add({first.entry(), second.entry()}), 1);
    first.gate.reset();
    open_and_close();
    EXPECT_THAT(second.take_calls(), ElementsAre(Pair(2, "")));
    EXPECT_EQ(take_error(), SIVO_ERR_BUSY);

    first.gate.set();
    second.gate.reset();
    open_and_close();
    EXPECT_THAT(first.take_calls(), IsEmpty());
    EXPECT_THAT(second.take_calls(), IsEmpty());
}

TEST_F(Callbacks, BadListsAreRefusedWhole) {
    port_callback entry = first.entry(), without_gate = entry;
    without_gate.gate = nullptr;
    const auto refused = [&](int result) { return result == 0 && take_error() == SIVO_ERR_BUSY; };

    EXPECT_TRUE(refused(add(std::vector(17, entry))));
    EXPECT_TRUE(refused(add({without_gate, entry})));
    EXPECT_TRUE(refused(remove({entry})));
    for (const int command : {SIVO_EXT_ADD_CALLBACKS, SIVO_EXT_REMOVE_CALLBACKS}) {
        EXPECT_TRUE(refused(port->extended(command, nullptr, sizeof entry)));
        EXPECT_TRUE(refused(port->extended(command, &entry, -1)));
        char too_short = 0;
        EXPECT_EQ(port->extended(command, &too_short, 1), 1);
    }
    open_and_close();
    EXPECT_THAT(first.take_calls(), IsEmpty());
}

TEST_F(Callbacks, WhatWasDoneBeforeAFailureStays) {
    ASSERT_EQ(add(std::vector(15, first.entry())), 1);
    EXPECT_EQ(add({second.entry(), second.entry()}), 0);
    EXPECT_EQ(remove({first.entry(), second.entry(), second.entry(), first.entry()}), 0);
    open_and_close();
    EXPECT_EQ(first.take_calls().size(), 14u);
    EXPECT_THAT(second.take_calls(), IsEmpty());
}

TEST_F(Callbacks, OneMayRemoveItselfOnEitherThread) {
    first.also = [&](int port_event, auto) {
        EXPECT_TRUE(port_event != SIVO_PORT_RECEIVED || remove({first.entry()}));
    };
    second.also = [&](int port_event, auto) {
        EXPECT_TRUE(port_event != SIVO_PORT_SENT || remove({second.entry()}));
    };
    ASSERT_EQ(add({first.entry(), second.entry()}), 1);
    ASSERT_TRUE(port->open() && exchange() && exchange());
    port->close();
    EXPECT_THAT(first.take_calls(), testing::Contains(Pair(SIVO_PORT_RECEIVED, testing::_)).Times(1));
    EXPECT_THAT(second.take_calls(), testing::Contains(Pair(SIVO_PORT_SENT, testing::_)).Times(1));
}

TEST_F(Callbacks, NoneRunsAfterItsRemovalWhateverTheTraffic) {
    ASSERT_TRUE(port->open());
    std::atomic<bool> done = false;
    platform::thread traffic;
    ASSERT_TRUE(traffic.start([&] {
        while (!done)
            EXPECT_TRUE(exchange());
    }));

    std::atomic<bool> registered = false;
    platform::event called{platform::reset_mode::automatic};
    first.also = [&](int, auto) {
        called.set();
        platform::sleep_ms(1);
        EXPECT_TRUE(registered);
    };
    for (int round = 0; round < 50; ++round) {
        registered = true;
        EXPECT_EQ(add({first.entry()}), 1);
        called.wait();
        EXPECT_EQ(remove({first.entry()}), 1);
        registered = false;
    }
    done = true;
}

TEST_F(Callbacks, OneThatHangsIsNeitherRemovedNorOvertakenByANewReader) {
    platform::event entered{platform::reset_mode::manual}, release{platform::reset_mode::manual};
    first.also = [&](int port_event, auto) {
        if (port_event == SIVO_PORT_RECEIVED) {
            entered.set();
            release.wait();
        }
    };
    ASSERT_TRUE(add({first.entry()}) && port->open() && port->write("?CAI T\r"));
    entered.wait();
    EXPECT_EQ(remove({first.entry()}), 0);
    EXPECT_EQ(take_error(), SIVO_ERR_BUSY);
    port->close();
    EXPECT_FALSE(port->open());
    EXPECT_EQ(take_error(), SIVO_ERR_BUSY);

    release.set();
    EXPECT_EQ(remove({first.entry()}), 1);
    while (!port->open())
        ASSERT_EQ(take_error(), SIVO_ERR_BUSY);
}

} // namespace port_test
