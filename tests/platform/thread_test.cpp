// Starting and joining worker threads.
#include "platform/thread.h"

#include <gtest/gtest.h>

using namespace platform;

// Holds worker threads at chosen points with events, to show what start and join answer while a
// thread runs, after it has ended and when it joins itself.
TEST(Thread, JoinCanTimeOutAndBeTriedAgain) {
    event release{reset_mode::manual};
    thread worker;
    // Nothing was started, so there is nothing to wait for.
    EXPECT_TRUE(worker.join(0));
    ASSERT_TRUE(worker.start([&] { release.wait(); }));
    EXPECT_FALSE(worker.join(5));
    // A running worker is not replaced; only a successful join frees the object for another start.
    EXPECT_FALSE(worker.start([] {}));

    release.set();
    EXPECT_TRUE(worker.join());
    EXPECT_FALSE(worker.joinable());
    EXPECT_TRUE(worker.start([] {}));
}

TEST(Thread, SurvivesAnExceptionAndAJoinOfItself) {
    event started{reset_mode::manual}, tried{reset_mode::manual};
    bool joined_itself = true;
    thread worker;
    ASSERT_TRUE(worker.start([&] {
        started.wait();
        // Must fail at once, as waiting for itself would never end.
        joined_itself = worker.join();
        tried.set();
        throw std::bad_alloc{};
    }));
    started.set();
    tried.wait();
    EXPECT_TRUE(worker.join());
    EXPECT_FALSE(joined_itself);
}
