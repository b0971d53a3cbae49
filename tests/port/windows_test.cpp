// A gate that only Windows has: a mutex whose owner has ended.
#include "tests/port/port_fixture.h"

#include <windows.h>

namespace port_test {

TEST(CallbackTable, AnAbandonedGateRemovesItsEntryWithoutACall) {
    watcher<1> living;
    watcher<2> orphan;
    port_callback entry = orphan.entry();
    std::thread{[&] { entry.gate = CreateMutexA(nullptr, TRUE, nullptr); }}.join();

    svpcdig::callback_table table;
    ASSERT_TRUE(table.add(living.entry()) && table.add(entry));
    EXPECT_TRUE(table.notify(SIVO_PORT_CLOSED));
    EXPECT_THAT(living.take_calls(), ElementsAre(Pair(2, "")));
    EXPECT_THAT(orphan.take_calls(), IsEmpty());
    EXPECT_FALSE(table.remove(entry.function));
    CloseHandle(entry.gate);
}

} // namespace port_test
