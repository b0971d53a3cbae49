// Events and waits.
#include "platform/event.h"
#include "platform/thread.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Event, ManualStaysSetAndAutomaticServesOneWait) {
    event manual{reset_mode::manual};
    event automatic{reset_mode::automatic};
    EXPECT_EQ(wait_any({manual.handle(), automatic.handle()}, 5).status, wait_status::timed_out);

    for (event* each : {&manual, &manual, &automatic, &automatic})
        each->set();
    EXPECT_TRUE(manual.is_set());
    EXPECT_TRUE(manual.is_set());
    EXPECT_TRUE(automatic.is_set());
    EXPECT_FALSE(automatic.is_set());
    manual.reset();
    EXPECT_FALSE(manual.is_set());
}

TEST(Event, FirstInTheListWinsAndAloneIsConsumed) {
    event unset{reset_mode::manual}, first{reset_mode::automatic}, second{reset_mode::automatic};
    second.set();
    first.set();
    for (const std::size_t expected : {1u, 2u}) {
        const wait_result result = wait_any({unset.handle(), first.handle(), second.handle()}, 0);
        EXPECT_EQ(result.status, wait_status::signalled);
        EXPECT_EQ(result.index, expected);
    }
}

TEST(Event, WaitForWhatIsNoHandleFails) {
    event unset{reset_mode::manual};
    EXPECT_EQ(wait_one(nullptr, 0), wait_status::failed);
    EXPECT_EQ(wait_any({unset.handle(), reinterpret_cast<wait_handle>(0x12340)}, wait_forever).status,
              wait_status::failed);
}

// The thread sanitizer also checks here that both kinds of event order the plain accesses.
TEST(Event, HandsDataBackAndForthBetweenThreads) {
    constexpr int rounds = 200;
    event there{reset_mode::automatic}, back{reset_mode::manual};
    int value = 0;
    thread partner;
    ASSERT_TRUE(partner.start([&] {
        for (int i = 0; i < rounds && there.wait(); ++i) {
            ++value;
            back.set();
        }
    }));
    for (int i = 0; i < rounds; ++i) {
        there.set();
        EXPECT_TRUE(back.wait());
        EXPECT_EQ(value++, 2 * i + 1);
        back.reset();
    }
}
