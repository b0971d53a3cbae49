// The byte that the display image shows for every sample value. Any thread may use it.
#pragma once

#include <sivo/extended.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace svpcdig {

class display_table {
public:
    static constexpr int size = 65536;

    // False for a range that is empty or leaves the table.
    bool set_input_range(int max, int min);
    void set_output_range(std::uint8_t max, std::uint8_t min);
    // The input range follows the pixel format until the caller has set one.
    void follow_format(int sample_max);
    // False for an unusable record. The loaded table stays until a range changes.
    bool load(const lut_load_record& record);

    // Calls `reader` with the entries, which stay as they are meanwhile.
    template <class Reader>
    void read(Reader reader) {
        const std::scoped_lock guard{lock_};
        if (stale_)
            build();
        reader(static_cast<const std::uint8_t*>(entries_.data()));
    }

private:
    void build();

    std::mutex lock_;
    std::vector<std::uint8_t> entries_ = std::vector<std::uint8_t>(size);
    int input_max_ = 4095, input_min_ = 0;
    std::uint8_t output_max_ = 255, output_min_ = 0;
    bool input_range_set_ = false;
    bool stale_ = true;
};

} // namespace svpcdig
