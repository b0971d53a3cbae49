// The traffic log's file format.
#include "module/port/commlog.h"
#include "platform/clock.h"
#include "tests/port/port_fixture.h"
#include "tests/support/scratch_file.h"

namespace port_test {

using namespace std::string_literals;
using direction = svpcdig::commlog::direction;

TEST(Commlog, WritesHeaderAndRecordByteForByte) {
    const support::scratch_file file;
    svpcdig::commlog log;
    log.open(file.path(), 0x11223344);
    const std::uint32_t before = platform::tick_count();
    log.record(direction::sent, "?VER\r");

    const std::string bytes = file.contents();
    EXPECT_EQ(bytes.substr(0, 16), "SIVOLOG\0\x10\0\x01\0\0\0\0\0"s);
    EXPECT_EQ(bytes.substr(16, 8), "\x25\0\0\0\0\0\0\0"s);
    EXPECT_EQ(bytes.substr(28), "\x47\xD7\x01\x02\x44\x33\x22\x11\x01\0\0\0\x05\0\x1C\0?VER\r\0\0\0\0"s);
    std::uint32_t tick = 0;
    bytes.copy(reinterpret_cast<char*>(&tick), sizeof tick, 24);
    EXPECT_LE(tick - before, platform::tick_count() - before);
}

TEST(Commlog, SplitsLongChunksAndNumbersOnAcrossFiles) {
    const support::scratch_file file;
    svpcdig::commlog log;
    log.open(file.path(), 0);
    log.record(direction::sent, "replaced");
    log.close();
    log.record(direction::sent, "takes no number");

    const std::string a(480, 'a'), b(480, 'b');
    log.open(file.path(), 0);
    log.record(direction::received, a + b + "c");
    EXPECT_THAT(parse_log(file.contents()),
                ElementsAre(log_entry{1, 2, a}, log_entry{2, 2, b}, log_entry{3, 2, "c"}));
}

} // namespace port_test
