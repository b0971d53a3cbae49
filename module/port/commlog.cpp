#include "module/port/commlog.h"

#include "platform/clock.h"

#include <bit>

namespace svpcdig {
namespace {

static_assert(std::endian::native == std::endian::little, "the records are written as they lie in memory");

struct file_header {
    char signature[8] = "SIVOLOG";
    std::uint16_t size = sizeof(file_header);
    std::uint8_t version[2] = {1, 0};
    std::uint32_t reserved = 0;
};
static_assert(sizeof(file_header) == 16);

// The data follow it, and then the trailer.
struct commlog_record {
    std::uint32_t size;
    std::uint32_t sequence;
    std::uint32_t tick_count;
    std::uint16_t signature[2] = {0xD747, 0x0201};
    std::uint32_t port_handle;
    commlog::direction direction;
    std::uint16_t data_length;
    std::uint16_t data_offset = sizeof(commlog_record);
};
static_assert(sizeof(commlog_record) == 28);

constexpr std::size_t trailer_size = 4; // a NUL and filler
constexpr std::size_t largest_record = 512;
constexpr std::size_t most_data = largest_record - sizeof(commlog_record) - trailer_size;

template <class Record>
std::string bytes_of(const Record& record) {
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

} // namespace

void commlog::open(const std::string& path, std::uint32_t port_handle) {
    port_handle_ = port_handle;
    if (file_.create(path))
        write(bytes_of(file_header{}));
}

void commlog::record(direction way, std::string_view chunk) {
    while (file_.is_open() && !chunk.empty()) {
        const std::string_view data = chunk.substr(0, most_data);
        chunk.remove_prefix(data.size());
        const commlog_record head{.size =
                                      static_cast<std::uint32_t>(sizeof head + data.size() + trailer_size),
                                  .sequence = record_sequence_++,
                                  .tick_count = platform::tick_count(),
                                  .port_handle = port_handle_,
                                  .direction = way,
                                  .data_length = static_cast<std::uint16_t>(data.size())};
        write(bytes_of(head).append(data).append(trailer_size, '\0'));
    }
}

// Readers step from record to record by their sizes, so nothing after a torn one could be read.
void commlog::write(std::string_view bytes) {
    if (!file_.write(bytes))
        close();
}

} // namespace svpcdig
