// The registry, and the module's reader on top of it.
#include "module/core/registry_path.h"
#include "platform/registry.h"
#include "tests/support/private_registry.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::string_literals;
using svpcdig::registry_path;

namespace {

// Runs the registry wrapper, and the path reader above it, on a private registry that the fixture
// sets up before each test. The key opened there for writing is the shared start: tests store
// values through it and read them back through a second handle or a registry_path. The wrapper is
// strict about types and access, whereas the path reader takes a fallback with each call and
// returns that when a value is absent or does not fit.
struct Registry : testing::Test {
    support::private_registry registry;
    registry_key key = registry_key::create(registry_root::current_user, R"(Software\Lab\01)").value();
};

} // namespace

TEST_F(Registry, StoresEachTypeInItsFormatAndReadsNoOther) {
    const std::string text = "C:\\a \"b\"\n";
    ASSERT_TRUE(key.write_string("text", text) && key.write_dword("number", -2) &&
                key.write_double("real", 1.5));

    // Opened by another spelling of the same path, since key and value names ignore case.
    const auto again = registry_key::open(registry_root::current_user, R"(SOFTWARE\lab\01)").value();
    EXPECT_EQ(again.read("TEXT"), (registry_value{registry_type::string, text + '\0'}));
    // -2 is 0xFFFFFFFE, lowest byte first.
    EXPECT_EQ(again.read("number"), (registry_value{registry_type::dword, "\xFE\xFF\xFF\xFF"}));
    // The s suffix keeps the zero bytes; a plain literal would end at the first one.
    EXPECT_EQ(again.read("real"), (registry_value{registry_type::binary, "\0\0\0\0\0\0\xF8\x3F"s}));
    EXPECT_EQ(again.read_string("text"), text);
    EXPECT_EQ(again.read_dword("number"), -2);
    EXPECT_EQ(again.read_double("real"), 1.5);

    // Four bytes are the size of a dword, so only the stored type can make read_dword refuse them.
    key.write("four bytes", {registry_type::binary, "1234"});
    EXPECT_FALSE(again.read_string("four bytes"));
    EXPECT_FALSE(again.read_dword("four bytes"));
    EXPECT_FALSE(again.read_double("four bytes"));
    EXPECT_FALSE(again.read("missing"));
    EXPECT_FALSE(again.write_dword("number", 1)) << "opened for reading";
}

TEST_F(Registry, OpensOnlyKeysThatExist) {
    EXPECT_TRUE(registry_key::open(registry_root::current_user, R"(Software\Lab)"));
    // A mere prefix of an existing name must not match.
    EXPECT_FALSE(registry_key::open(registry_root::current_user, R"(Software\La)"));
    EXPECT_FALSE(registry_key::open(registry_root::local_machine, R"(Software\Lab)"));
}

// A root is recognised in either case, but only when a backslash follows it. So HKLMX and a bare
// HKLM are ordinary key names below the current user, while "HKLM\" is the root itself.
TEST_F(Registry, PathChoosesTheRoot) {
    const struct {
        const char* text;
        registry_root root;
        const char* key;
    } cases[] = {
        {R"(HKCR\A)", registry_root::classes_root, R"(A\01)"},
        {R"(HKCU\A)", registry_root::current_user, R"(A\01)"},
        {R"(hklm\A\)", registry_root::local_machine, R"(A\01)"},
        {R"(HKU\A)", registry_root::users, R"(A\01)"},
        {R"(HKCC\A)", registry_root::current_config, R"(A\01)"},
        {R"(HKLMX\A)", registry_root::current_user, R"(HKLMX\A\01)"},
        {"HKLM", registry_root::current_user, R"(HKLM\01)"},
        {R"(HKLM\)", registry_root::local_machine, "01"},
    };
    // All marks, 1 to 8, are written before the first is read. A path resolved to another case's
    // key would then give the wrong number, and one resolved to no key the default 0.
    for (int mark = 0; const auto& each : cases)
        registry_key::create(each.root, each.key).value().write_dword("mark", ++mark);
    for (int mark = 0; const auto& each : cases)
        EXPECT_EQ(registry_path{each.text}.read_dword(registry_path::numbered_key(0), "mark", 0), ++mark)
            << each.text;
}

TEST_F(Registry, PathFallsBackOnWhatIsAbsentOrDoesNotFit) {
    key.write_string("port", "COM12");
    key.write_string("empty", "");
    key.write("short", {registry_type::binary, "\x01\x02"});
    const registry_path path{R"(Software\Lab\01)"};

    EXPECT_EQ(path.read_string("", "port", 6, "none"), "COM12");
    // The size counts the terminator: COM12 needs 6.
    EXPECT_EQ(path.read_string("", "port", 5, "none"), "none");
    EXPECT_EQ(path.read_string("", "empty", 5, "none"), "");
    EXPECT_EQ(path.read_string("", "short", 5, "none"), "none");
    // The fallback is cut to the size as well: 3 leaves room for two characters.
    EXPECT_EQ(path.read_string("missing", "port", 3, "none"), "no");

    // Unlike registry_key, the path reader accepts short binary data as a number: bytes 01 02 give
    // 0x0201.
    EXPECT_EQ(path.read_dword("", "short", -1), 0x0201);
    EXPECT_EQ(path.read_dword("", "port", -1), -1);
    EXPECT_EQ(path.read_dword("missing", "short", -1), -1);
}
