// The current directory and the flushed file.
#include "platform/directory.h"
#include "platform/output_file.h"
#include "tests/support/scratch_file.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Directory, ScopeRestoresTheFormerOne) {
    const support::scratch_file folder;
    std::filesystem::create_directory(folder.path());
    const std::string before = current_directory();
    {
        const scoped_directory inside{folder.path()};
        EXPECT_EQ(std::filesystem::path{current_directory()}.filename(),
                  std::filesystem::path{folder.path()}.filename());
        EXPECT_FALSE(set_current_directory("no such folder"));
    }
    EXPECT_EQ(current_directory(), before);
}

TEST(OutputFile, ReplacesAFileAndCanBeReadWhileOpen) {
    const support::scratch_file scratch;
    std::ofstream{scratch.path()} << "what an earlier run left";
    const std::string bytes{"a\n\0\r", 4};

    output_file file;
    ASSERT_TRUE(file.create(scratch.path()));
    EXPECT_TRUE(file.write(bytes));
    EXPECT_EQ(scratch.contents(), bytes);

    EXPECT_FALSE(file.create(scratch.path() + "/below a file"));
    EXPECT_FALSE(file.write(bytes));
}
