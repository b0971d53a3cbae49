// The records that the fuzzing caller hands to sivo_extended.
#include "tests/fuzz/caller.h"

#include "module/core/block_view.h"
#include "platform/event.h"

#include <sivo/models/k2315_31.h>
#include <sivo/models/k2315_36.h>
#include <sivo/models/k3460.h>
#include <sivo/models/k5027.h>
#include <sivo/models/k5561.h>
#include <sivo/models/k6204_7.h>
#include <sivo/models/k7140.h>

#include <algorithm>

namespace fuzz {
namespace {

using bytes = std::vector<std::uint8_t>;

struct block_kind {
    std::uint32_t id, size;
};

// The sizes include the header, which any_block subtracts again. get_every_block sends each of
// these kinds; any_block keeps its random kind for an id that a camera lists but this table lacks.
constexpr block_kind block_kinds[] = {
    {SIVO_ID_SUBARRAY, sizeof(subarray_block)},
    {SIVO_ID_SUBARRAY_INQUIRY, sizeof(subarray_inquiry_block)},
    {SIVO_ID_SCAN_MODE, sizeof(scan_mode_block)},
    {SIVO_ID_SCAN_MODE_INQUIRY, sizeof(scan_mode_inquiry_block)},
    {SIVO_ID_FEATURE, sizeof(feature_value_block)},
    {SIVO_ID_FEATURE_INQUIRY, sizeof(feature_inquiry_block)},
    {SIVO_ID_BOARD_TIMING, sizeof(timing_params)},
    {SIVO_ID_K2315_31, sizeof(k2315_31_param_block)},
    {SIVO_ID_K2315_31WX, sizeof(k2315_31wx_param_block)},
    {SIVO_ID_TIMING_WINDOW, sizeof(timing_window_block)},
    {SIVO_ID_TIMING_WINDOW_INQUIRY, sizeof(timing_window_inquiry_block)},
    {SIVO_ID_K2315_31YZ, sizeof(k2315_31yz_param_block)},
    {SIVO_ID_K6652, sizeof(k6652_param_block)},
    {SIVO_ID_K5138, sizeof(k5138_param_block)},
    {SIVO_ID_K2315_36, sizeof(k2315_36_param_block)},
    {SIVO_ID_K2315_36WX, sizeof(k2315_36wx_param_block)},
    {SIVO_ID_K2315_36_7, sizeof(k2315_36_7_param_block)},
    {SIVO_ID_K5027, sizeof(k5027_param_block)},
    {SIVO_ID_K6204_8, sizeof(k6204_8_param_block)},
    {SIVO_ID_K3460, sizeof(k3460_param_block)},
    {SIVO_ID_UNIVERSAL, sizeof(universal_param_block)},
    {SIVO_ID_K3460_4, sizeof(k3460_4_param_block)},
    {SIVO_ID_K7140, sizeof(k7140_param_block)},
    {SIVO_ID_K6204_7, sizeof(k6204_7_param_block)},
    {SIVO_ID_K5561, sizeof(k5561_param_block)},
    {SIVO_ID_K5561_RATIO, sizeof(k5561_ratio_block)},
    {SIVO_ID_K5561_ADJUST, sizeof(k5561_adjust_block)},
};

constexpr std::int32_t block_commands[] = {SIVO_EXT_SET_GET_PARAMS, SIVO_EXT_SET_PARAMS, SIVO_EXT_GET_PARAMS};

template <class Record>
bytes bytes_of(const Record& record) {
    bytes copy(sizeof record);
    svpcdig::store(copy.data(), record);
    return copy;
}

void append(bytes& to, const bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Two of the four draws give a 4-byte integer, the others an 8-byte real or a text of 4 bytes
// filled up with zeros: "HL" is H, L, 0, 0.
bytes any_field(input& in) {
    static constexpr char presets[][4] = {"HL", "HC", "HR", "QL", "QC", "QR", "EC", "ABC"};
    switch (in.below(4)) {
    case 2: return bytes_of(in.real());
    case 3: return bytes_of(in.pick(presets));
    default: return bytes_of(in.number());
    }
}

// One value all over, so that it meets whichever field the mask selects, and a few others on top.
bytes any_fields(input& in, std::size_t size) {
    constexpr std::size_t word = 4;
    bytes fields;
    const bytes background = any_field(in);
    // Leaves room for the longest value at the last offset. With size 20 the offset goes up to 20
    // and a real ends at 28, which is size + 2 * word; the resize below cuts off what lies beyond.
    while (fields.size() < size + 2 * word)
        append(fields, background);
    for (int others = in.below(8); others > 0; --others) {
        const std::size_t offset = word * static_cast<std::size_t>(in.below(size / word + 1));
        std::ranges::copy(any_field(in), &fields[offset]);
    }
    fields.resize(size);
    return fields;
}

void SIVO_CALL ignore_traffic(std::int32_t, const void*, std::int32_t, void*) {}

} // namespace

// The record ends where its memory does, and begins at any alignment.
void caller::extended(std::int32_t command, const bytes& record) {
    // A 20-byte record with misalignment 3 gets 23 bytes and is passed from the fourth. What the
    // call writes back goes into this copy and is dropped, so callers cannot read answers from
    // `record`.
    const auto misalignment = static_cast<std::size_t>(in_.below(8));
    bytes memory(misalignment + record.size());
    std::ranges::copy(record, memory.data() + misalignment);
    sivo_extended(camera(), command, memory.data() + misalignment, static_cast<std::int32_t>(record.size()));
}

void caller::exchange_blocks() {
    const std::int32_t command = in_.pick(block_commands);
    bytes record = any_block();
    while (in_.one_in(8))
        append(record, any_block());
    extended(command, record);
}

bytes caller::any_block() {
    const block_kind* kind = &in_.pick(block_kinds);
    // Most kinds mean nothing to any one camera, so it is usually asked for its own.
    std::array<std::uint32_t, 16> listed{};
    // The first zero ends the list of ids; an empty list is passed over, since pick needs
    // something to choose from. With two ids listed, the span below holds 2 of the 16 entries.
    if (!in_.one_in(4) && sivo_extended(camera(), SIVO_EXT_PARAM_IDS, listed.data(), sizeof listed) &&
        listed[0]) {
        const auto own = in_.pick(std::span{listed.begin(), std::ranges::find(listed, 0U)});
        const auto* known = std::ranges::find(block_kinds, own, &block_kind::id);
        kind = known != std::end(block_kinds) ? known : kind;
    }

    constexpr std::uint32_t header_size = sizeof(sivo_param_header);
    // Once in eight the block has a random length, never shorter than its header, so that size -
    // header_size cannot wrap. A kind of 48 bytes with a header of 16 then gets 16 to 63 bytes,
    // cut short or too long.
    const auto size =
        in_.one_in(8) ? header_size + static_cast<std::uint32_t>(in_.below(kind->size)) : kind->size;
    // At times the header misstates its length, while `extended` still passes the true one.
    const auto stated_size = in_.one_in(32) ? static_cast<std::uint32_t>(in_.number()) : size;
    bytes block = bytes_of(sivo_param_header{stated_size, kind->id, in_.mask(), ~0U});
    append(block, any_fields(in_, size - header_size));
    return block;
}

void caller::get_every_block() {
    // The mask asks for all fields. In the feature blocks the first field after the header names
    // the feature, so those two are asked for again below with real ids; in the first loop each
    // kind gets 0.
    const auto get = [this](block_kind kind, std::int32_t first_field) {
        bytes block(kind.size);
        svpcdig::store(block.data(), sivo_param_header{kind.size, kind.id, ~0U, 0});
        svpcdig::store(&block[sizeof(sivo_param_header)], first_field);
        extended(SIVO_EXT_GET_PARAMS, block);
    };
    for (const block_kind kind : block_kinds)
        get(kind, 0);
    for (const int feature : {SIVO_FEATURE_CONTRAST, SIVO_FEATURE_EXPOSURE, SIVO_FEATURE_TEMPERATURE}) {
        get({SIVO_ID_FEATURE, sizeof(feature_value_block)}, feature);
        get({SIVO_ID_FEATURE_INQUIRY, sizeof(feature_inquiry_block)}, feature);
    }
}

void caller::exchange_feature() {
    static constexpr std::uint32_t modes[] = {0,
                                              SIVO_MODE_MANUAL,
                                              SIVO_MODE_AUTO,
                                              SIVO_MODE_ON,
                                              SIVO_MODE_OFF,
                                              SIVO_MODE_FOURTH,
                                              SIVO_MODE_ON | SIVO_MODE_MANUAL,
                                              ~0U};
    const int id = in_.below(SIVO_FEATURE_MGS + 2);
    const std::int32_t command = in_.pick(block_commands);
    const feature_value_block value{
        {sizeof value, SIVO_ID_FEATURE, static_cast<std::uint32_t>(in_.below(8)), 0},
        id,
        in_.pick(modes),
        static_cast<float>(in_.real())};
    const feature_inquiry_block inquiry{
        {sizeof inquiry, SIVO_ID_FEATURE_INQUIRY, 0, 0}, id, 0, 0, 0, 0, 0, {}};
    // Both blocks name the same feature and go in one record, the value ahead of the inquiry.
    bytes record = bytes_of(value);
    append(record, bytes_of(inquiry));
    extended(command, record);
}

void caller::exchange_numbers() {
    static constexpr std::int32_t commands[] = {SIVO_EXT_SET_AREA,     SIVO_EXT_CHECK_AREA,
                                                SIVO_EXT_GET_AREA,     SIVO_EXT_AREA_INQUIRY,
                                                SIVO_EXT_AREA_STEPS,   SIVO_EXT_PARAM_COUNT,
                                                SIVO_EXT_PARAM_IDS,    SIVO_EXT_SET_GET_PARAMS,
                                                SIVO_EXT_FIRE_TRIGGER, 0};
    const std::int32_t command = in_.pick(commands);
    if (in_.one_in(16)) {
        // Called directly, since `extended` would hand over memory of its own; here any number at
        // all stands beside a null pointer.
        sivo_extended(camera(), command, nullptr, in_.number());
        return;
    }
    bytes record;
    const auto size = static_cast<std::size_t>(in_.below(sizeof(area_inquiry_record) + 8));
    // Whole numbers are appended until there is enough, then cut: a size of 10 gets three numbers
    // and loses the last 2 bytes.
    while (record.size() < size)
        append(record, bytes_of(in_.number()));
    record.resize(size);
    extended(command, record);
}

void caller::exchange_pointers() {
    // Static, so that the handle stays valid even if the module keeps it after a callback is
    // added, when this function has returned.
    static const platform::event gate{platform::reset_mode::manual};
    const bytes source(static_cast<std::size_t>(in_.byte()), 'x');
    const std::uint8_t* start = in_.one_in(8) ? nullptr : source.data();
    // Bounded only from above, by what `source` holds: with 10 bytes a draw of 100 becomes 10,
    // while a negative count goes through. A null start may come with a positive count.
    const std::int32_t count = std::min(in_.number(), static_cast<std::int32_t>(source.size()));
    switch (in_.below(3)) {
    case 0:
        extended(SIVO_EXT_LOAD_LUT, bytes_of(lut_load_record{{}, start, count, in_.number(), in_.number()}));
        break;
    case 1: extended(SIVO_EXT_PORT_WRITE, bytes_of(port_write_record{start, count})); break;
    default:
        bytes record;
        for (int entries = in_.below(12); entries > 0; --entries)
            append(record, bytes_of(port_callback{0, in_.one_in(4) ? nullptr : gate.handle(),
                                                  in_.one_in(4) ? nullptr : ignore_traffic, nullptr}));
        // Adds 0 to 3 stray bytes, so the length need not be a multiple of an entry's size.
        record.resize(record.size() + static_cast<std::size_t>(in_.below(4)));
        extended(in_.one_in(2) ? SIVO_EXT_REMOVE_CALLBACKS : SIVO_EXT_ADD_CALLBACKS, record);
    }
}

// On the steps that the camera names, so that it is usually accepted.
void caller::set_small_area() {
    // If the inquiry fills in nothing, the steps stay zero and the clamp below makes each of them
    // 1.
    area_inquiry_record limits{};
    sivo_extended(camera(), SIVO_EXT_AREA_INQUIRY, &limits, sizeof limits);
    // A huge step is held to 1,024, so even 255 of them cannot overflow an int.
    const auto steps = [&](int step, int count) { return std::clamp(step, 1, 1024) * count; };
    area_record area{};
    area.flags = SIVO_AREA_OFFSETS | SIVO_AREA_SIZES;
    area.hoffset = steps(limits.hoffset_step, in_.byte());
    area.voffset = steps(limits.voffset_step, in_.byte());
    // With a step of 4 the width is between 32 and 92. Steps of 8 can give 184 by 184, which is
    // 33,856 pixels and over most_pixels, so allocate_frames has to ask again.
    area.width = steps(limits.width_step, 8 + in_.below(16));
    area.height = steps(limits.height_step, 8 + in_.below(16));
    extended(SIVO_EXT_SET_AREA, bytes_of(area));
}

} // namespace fuzz
