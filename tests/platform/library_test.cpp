// Loading a library, and what it knows of itself.
#include "platform/directory.h"
#include "platform/event.h"
#include "platform/library.h"

#include <gmock/gmock.h>

#include <cfenv>

using namespace platform;

TEST(Library, LoadsByBareNameAndKeepsTheCallersRounding) {
    const scoped_directory elsewhere{"/"};
    library probe;
    ASSERT_TRUE(probe.load("platform_probe"));
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(probe.find<void (*)()>("no_such_function"), nullptr);

    const std::string own_name = probe.find<const char* (*)()>("file_name")();
    EXPECT_THAT(own_name, testing::StartsWith(own_folder() + "platform_probe."));
    EXPECT_TRUE(probe.load(own_name));

    EXPECT_FALSE(probe.load("no_such_library"));
    EXPECT_EQ(probe.find<void (*)()>("file_name"), nullptr);
}

TEST(Library, StaysLoadedWhileItsThreadRunsAndNoLonger) {
    event release{reset_mode::automatic};
    library probe;
    const auto calls_after_reload = [&] {
        probe.unload();
        return probe.load("platform_probe") ? probe.find<int (*)()>("count_calls")() : 0;
    };
    ASSERT_EQ(calls_after_reload(), 1);

    ASSERT_TRUE(probe.find<bool (*)(wait_handle)>("start_worker")(release.handle()));
    EXPECT_EQ(calls_after_reload(), 2);

    release.set();
    EXPECT_TRUE(probe.find<bool (*)()>("join_worker")());
    EXPECT_FALSE(release.is_set()) << "the library's wait consumes the program's event";
    EXPECT_EQ(calls_after_reload(), 1);
}
