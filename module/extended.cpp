#include "module/extended.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace svpcdig {
namespace {

using record_bytes = std::span<std::byte>;

constexpr std::int32_t done = 1;

// ---- Parameter blocks ----

// Visits the blocks in order. False if the walk met something that is no whole block.
template <class Visit>
bool walk_blocks(record_bytes record, Visit visit) {
    while (!record.empty()) {
        if (record.size() < sizeof(sivo_param_header))
            return false;
        const std::size_t size = load<sivo_param_header>(record.data()).size;
        if (size < sizeof(sivo_param_header) || size > record.size())
            return false;
        visit(block_view{record.data(), size});
        record = record.subspan(size);
    }
    return true;
}

bool is_standard_block(std::uint32_t id) {
    constexpr std::uint32_t standard_ids[] = {SIVO_ID_FEATURE_INQUIRY,  SIVO_ID_SUBARRAY_INQUIRY,
                                              SIVO_ID_RESERVED_INQUIRY, SIVO_ID_SCAN_MODE_INQUIRY,
                                              SIVO_ID_FEATURE,          SIVO_ID_SUBARRAY,
                                              SIVO_ID_SCAN_MODE};
    return std::count(std::begin(standard_ids), std::end(standard_ids), id) != 0;
}

std::int32_t why_unhandled(record_bytes record) {
    bool has_standard_block = false;
    const bool is_whole =
        walk_blocks(record, [&](block_view block) { has_standard_block |= is_standard_block(block.id()); });
    if (has_standard_block)
        return SIVO_ERR_NOT_IMPLEMENTED;
    return is_whole ? SIVO_ERR_UNKNOWN_PARAMETER : SIVO_ERR_INVALID_PARAMETER;
}

std::int32_t exchange_blocks(camera_base& camera, grabber& board, std::int32_t command, record_bytes record) {
    bool handled = false;
    const auto pass = [&](auto camera_operation, auto board_operation) {
        walk_blocks(record, [&](block_view block) {
            block.set_output_mask(0);
            handled |= (camera.*camera_operation)(block);
            handled |= (board.*board_operation)(block);
        });
    };
    if (command != SIVO_EXT_GET_PARAMS) {
        pass(&camera_base::set_parameter_block, &grabber::set_param_block);
        camera.apply_pending();
    }
    if (command != SIVO_EXT_SET_PARAMS)
        pass(&camera_base::get_parameter_block, &grabber::get_param_block);
    return handled ? done : why_unhandled(record);
}

void list_parameter_ids(const camera_base& camera, record_bytes record) {
    const std::span<const std::uint32_t> ids = camera.parameter_id_list();
    const std::size_t room = record.size() / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < std::min(room, ids.size() + 1); ++i)
        store(&record[i * sizeof(std::uint32_t)], i < ids.size() ? ids[i] : 0);
}

// ---- Areas ----

// An area_record grows by one group in every 8 bytes, and a caller may know only the first few.
// Answers whether the destination took anything.
bool copy_versioned_record(record_bytes to, std::span<const std::byte> from) {
    constexpr std::size_t group_size = 8;
    const std::size_t size = std::min(to.size(), from.size());
    std::uint32_t flags = 0;
    if (const std::size_t groups = size / group_size; groups > 0) {
        std::memcpy(to.data(), from.data(), size);
        flags = load<std::uint32_t>(from.data()) & ((1U << groups) - 1);
    }
    if (to.size() >= sizeof flags)
        store(to.data(), flags);
    return !to.empty();
}

area_record read_area(record_bytes record) {
    area_record area{};
    copy_versioned_record(std::as_writable_bytes(std::span{&area, 1}), record);
    return area;
}

bool write_area(record_bytes record, const area_record& area) {
    return copy_versioned_record(record, std::as_bytes(std::span{&area, 1}));
}

bool area_command(camera_base& camera, std::int32_t command, record_bytes record) {
    switch (command) {
    case SIVO_EXT_AREA_INQUIRY: {
        auto inquiry = load<area_inquiry_record>(record.data());
        if (!camera.area_inquiry(inquiry))
            return false;
        store(record.data(), inquiry);
        return true;
    }
    case SIVO_EXT_AREA_STEPS: {
        sivo_area_steps steps = camera.area_steps();
        steps.reserved = load<sivo_area_steps>(record.data()).reserved;
        store(record.data(), steps);
        return true;
    }
    case SIVO_EXT_GET_AREA: {
        const auto area = camera.get_area();
        return area && write_area(record, *area);
    }
    default: {
        area_record area = read_area(record);
        if (!camera.check_area(area))
            return false;
        return command == SIVO_EXT_SET_AREA ? camera.set_area(area) : write_area(record, area);
    }
    }
}

// The least size of a command's record; nothing for a command that is not handled here.
std::optional<std::size_t> least_record_size(std::int32_t command) {
    switch (command) {
    case SIVO_EXT_PARAM_COUNT:
    case SIVO_EXT_PARAM_IDS: return sizeof(std::uint32_t);
    case SIVO_EXT_AREA_INQUIRY: return sizeof(area_inquiry_record);
    case SIVO_EXT_AREA_STEPS: return sizeof(sivo_area_steps);
    case SIVO_EXT_SET_PARAMS:
    case SIVO_EXT_GET_PARAMS:
    case SIVO_EXT_SET_GET_PARAMS:
    case SIVO_EXT_GET_AREA:
    case SIVO_EXT_CHECK_AREA:
    case SIVO_EXT_SET_AREA: return 0;
    default: return std::nullopt;
    }
}

} // namespace

std::int32_t extended_common(camera_base& camera, grabber& board, std::int32_t command, void* param,
                             std::int32_t size) {
    const auto least_size = least_record_size(command);
    if (!least_size)
        return SIVO_ERR_UNKNOWN_MESSAGE;
    if (!param || size < 0 || static_cast<std::size_t>(size) < *least_size)
        return SIVO_ERR_INVALID_PARAMETER;

    const record_bytes record{static_cast<std::byte*>(param), static_cast<std::size_t>(size)};
    switch (command) {
    case SIVO_EXT_PARAM_COUNT:
        store(param, static_cast<std::int32_t>(camera.parameter_id_list().size()));
        return done;
    case SIVO_EXT_PARAM_IDS: list_parameter_ids(camera, record); return done;
    case SIVO_EXT_SET_PARAMS:
    case SIVO_EXT_GET_PARAMS:
    case SIVO_EXT_SET_GET_PARAMS: return exchange_blocks(camera, board, command, record);
    default: return area_command(camera, command, record) ? done : SIVO_ERR_UNKNOWN_MESSAGE;
    }
}

} // namespace svpcdig
