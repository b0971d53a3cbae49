// The rig's calls that only read.
#include "tests/support/rig/rig.h"

namespace support {
namespace {

// The readings return bare values with no room for an error, so a failed one ends the test with an
// exception instead of passing a zero on.
void require(bool answered) {
    if (!answered)
        throw std::runtime_error("a reading of the rig failed");
}

// T follows from the getter's pointer parameter, so this serves the integers, the exposure's
// double and the size structure alike.
template <typename T>
T read(sivo_camera_handle handle, std::int32_t(SIVO_CALL* getter)(sivo_camera_handle, T*)) {
    T value{};
    require(getter(handle, &value));
    return value;
}

// The integers lie four bytes apart: six from offset 20 end at byte 44.
template <std::size_t Count>
std::array<int, Count> ints_at(const raw_block& block, std::size_t offset) {
    std::array<int, Count> values{};
    for (std::size_t i = 0; i < Count; ++i)
        values[i] = block.int_at(offset + 4 * i);
    return values;
}

// An unreported field may still hold the block's filler, so it is not read at all.
std::optional<float> float_if_reported(const raw_block& block, std::size_t offset, std::uint32_t bit) {
    return block.reported() & bit ? std::optional(block.float_at(offset)) : std::nullopt;
}

std::string to_text(std::optional<float> value) {
    return value ? std::to_string(*value) : "none";
}

} // namespace

std::ostream& operator<<(std::ostream& out, const feature_state& state) {
    return out << "mode 0x" << std::hex << state.mode << std::dec << ", value " << to_text(state.value);
}

std::ostream& operator<<(std::ostream& out, const feature_range& range) {
    return out << "capability 0x" << std::hex << range.capability << std::dec << ", " << range.min << " to "
               << range.max << " by " << range.step << ", default " << to_text(range.default_value);
}

int rig::binning() const {
    return read(handle_, sivo_getbinning);
}

int rig::trigger() const {
    return read(handle_, sivo_gettriggermode);
}

int rig::polarity() const {
    return read(handle_, sivo_gettriggerpolarity);
}

double rig::exposure() const {
    return read(handle_, sivo_getexposuretime);
}

int rig::status() const {
    return read(handle_, sivo_getstatus);
}

int rig::data_type() const {
    return read(handle_, sivo_getdatatype);
}

int rig::data_max() const {
    // The call delivers both ends of the range, the maximum first; only that one is wanted here.
    std::int32_t max = 0;
    std::int32_t min = 0;
    require(sivo_getdatarange(handle_, &max, &min));
    return max;
}

std::array<int, 2> rig::data_size() const {
    const auto size = read(handle_, sivo_getdatasize);
    return {size.width, size.height};
}

std::uint32_t rig::capability(int kind) const {
    std::int32_t word = 0;
    require(sivo_getcapability(handle_, &word, kind));
    return static_cast<std::uint32_t>(word);
}

std::vector<std::uint32_t> rig::parameter_ids() const {
    std::int32_t count = 0;
    require(sivo_extended(handle_, SIVO_EXT_PARAM_COUNT, &count, sizeof count));
    // One place more than there are ids, for the zero that ends the list. It is preset to all
    // ones, so the zero must have been written by the call: three ids take four words, or 16
    // bytes.
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(count) + 1, ~0U);
    require(sivo_extended(handle_, SIVO_EXT_PARAM_IDS, ids.data(), (count + 1) * 4) && ids.back() == 0);
    ids.pop_back();
    return ids;
}

std::array<int, 4> rig::subarray() const {
    // Four integers follow the 16 bytes of size, id and masks.
    raw_block block(0xC00001E2, 32);
    require(extended(SIVO_EXT_GET_PARAMS, block));
    return ints_at<4>(block, 16);
}

std::array<int, 6> rig::subarray_limits(int binning) const {
    // Bit 0 stores the binning without marking anything in the input mask. The limits follow it
    // from offset 20 to the end of the block.
    auto block = raw_block(0x800001A2, 44).put(16, 0, binning);
    require(extended(SIVO_EXT_GET_PARAMS, block));
    return ints_at<6>(block, 20);
}

std::array<int, 5> rig::area_steps() const {
    // This record has no id or masks: after its size come five integers from offset 4, over the
    // places where raw_block put its zeros.
    raw_block record(0, 24);
    require(extended(SIVO_EXT_AREA_STEPS, record));
    return ints_at<5>(record, 4);
}

std::optional<int> rig::scan_mode() const {
    raw_block block(0xC00001E4, 20, 0x1);
    // A refusal gives an empty result here and in the three readings below instead of an
    // exception, so that tests can expect it.
    return extended(SIVO_EXT_GET_PARAMS, block) ? std::optional(block.int_at(16)) : std::nullopt;
}

std::optional<int> rig::scan_mode_max() const {
    raw_block block(0x800001A4, 20, 0x1);
    return extended(SIVO_EXT_GET_PARAMS, block) ? std::optional(block.int_at(16)) : std::nullopt;
}

std::optional<feature_state> rig::feature(int id) const {
    // Neither the id nor the mode sets a bit in the input mask. The mode is zeroed so that the
    // call finds no filler there.
    auto block = raw_block(0xC00001E1, 28).put(16, 0, id).put(20, 0, 0);
    if (!extended(SIVO_EXT_GET_PARAMS, block))
        return {};
    // The mode is taken whenever the call succeeds, the value only if its bit 0x4 was reported.
    return feature_state{static_cast<std::uint32_t>(block.int_at(20)), float_if_reported(block, 24, 0x4)};
}

std::optional<feature_range> rig::inquire(int id) const {
    auto block = raw_block(0x800001A1, 56).put(16, 0, id);
    if (!extended(SIVO_EXT_GET_PARAMS, block))
        return {};
    // Capability, minimum, maximum and step are taken as they stand; only the default at offset 36
    // depends on a reported bit.
    return feature_range{static_cast<std::uint32_t>(block.int_at(20)), block.float_at(24), block.float_at(28),
                         block.float_at(32), float_if_reported(block, 36, 0x20)};
}

} // namespace support
