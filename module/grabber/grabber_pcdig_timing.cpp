// The board's exposure timer and trigger output, and the parameter block that controls them.
#include "module/grabber/grabber_pcdig.h"

#include "module/grabber/board_timing.h"
#include "standins/board/ifc18.h"

namespace svpcdig {
namespace {

namespace reg {
constexpr int trigger_enable = 116;
constexpr int timing_group = 117;
constexpr int trigger_select = 118;
constexpr int ExtSyncSelectNo = 125; // the time base
constexpr int MIDPNT = 128;
constexpr int EXSTIME = 130;
constexpr int fire_trigger = 178;
} // namespace reg

namespace parameter {
constexpr int sync_enable = 11;
constexpr int exposure_mode = 20507;
} // namespace parameter

constexpr int software_trigger_source = 3;
constexpr int last_trigger_source = 4;
// Source 4 is written as 4 but reads back as 5, so read_back_timing translates it.
constexpr int last_trigger_source_as_read = 5;
constexpr double trigger_pulse_us = 1000;

block_view view_of(timing_params& timing) {
    // The view points at the caller's object and must not outlive it.
    return {&timing, sizeof timing};
}

// Copies and reports the fields that the caller's block asks for.
void copy_asked_fields(block_view callers, block_view from, block_view to) {
    // The last argument carries only the type of the field; its value is not used.
    const auto copy = [&]<class T>(std::uint32_t bit, std::size_t offset, T) {
        if (!callers.asks<T>(bit, offset))
            return;
        to.write(offset, from.read<T>(offset));
        // The bit is reported in the caller's block whichever way the copy goes, so the caller can
        // tell which fields were handled.
        callers.report(bit);
    };
    copy(SIVO_TIMING_SYNC_ENABLE, offsetof(timing_params, sync_enable), std::int32_t{});
    copy(SIVO_TIMING_GROUP, offsetof(timing_params, timing_group), std::int32_t{});
    copy(SIVO_TIMING_EXPOSURE_MODE, offsetof(timing_params, exposure_mode), std::int32_t{});
    copy(SIVO_TIMING_SPLIT_EXPOSURE, offsetof(timing_params, split_exposure), std::int32_t{});
    copy(SIVO_TIMING_TIME, offsetof(timing_params, time), double{});
    copy(SIVO_TIMING_MIDPOINT_TIME, offsetof(timing_params, midpoint_time), double{});
    copy(SIVO_TIMING_TRIGGER_ENABLE, offsetof(timing_params, trigger_enable), std::int32_t{});
    copy(SIVO_TIMING_TRIGGER_SELECT, offsetof(timing_params, trigger_select), std::int32_t{});
}

} // namespace

void grabber_pcdig::set_board_trigger(bool on) {
    const std::scoped_lock guard{board_lock_};
    // A CamLink board ignores the call without an error.
    if (!is_camlink())
        switch_trigger(on);
}

void grabber_pcdig::switch_trigger(bool on) {
    // Replaces the whole of timing_, including values stored earlier by set_param_block. On
    // selects source 3 and off source 0, both with a midpoint of 1000 microseconds. Without a port
    // the values just stay here, and prepare_dmabuffer writes them once there is a board.
    timing_ = {.header = {},
               .sync_enable = 1,
               .timing_group = 0,
               .exposure_mode = timer_mode::with_midpoint,
               .split_exposure = 1,
               .time = 0,
               .midpoint_time = trigger_pulse_us,
               .trigger_enable = on,
               .trigger_select = on ? software_trigger_source : 0};
    if (port_ && apply_timing())
        read_back_timing();
}

bool grabber_pcdig::fire_trigger() {
    const std::scoped_lock guard{board_lock_};
    if (is_camlink())
        return set_error(SIVO_ERR_NOT_IMPLEMENTED);
    if (!port_)
        return set_error(SIVO_ERR_NOT_READY);
    pulse_trigger();
    return true;
}

void grabber_pcdig::pulse_trigger() {
    // Needs a port: fire_trigger tests for one, and create_capture_module has just obtained it.
    port_->WriteRegister(reg::fire_trigger, 0);
}

std::int32_t grabber_pcdig::extended(std::int32_t command, void* param, std::int32_t size) {
    // get_capability takes board_lock_ and lets it go before fire_trigger takes it again. Holding
    // the lock across both calls would deadlock.
    if (command == SIVO_EXT_FIRE_TRIGGER && (get_capability() & SIVO_CAP_TRIGGER_SOFTWARE))
        return fire_trigger() ? 1 : SIVO_ERR_NOT_SUPPORTED;
    return grabber_buffered::extended(command, param, size);
}

bool grabber_pcdig::set_param_block(block_view block) {
    const std::scoped_lock guard{board_lock_};
    if (is_camlink() || block.id() != SIVO_ID_BOARD_TIMING)
        return false;
    // The values are stored at once, even if the caller does not ask to apply them. They then
    // reach the board at the next apply_timing, at the latest when buffers are prepared.
    copy_asked_fields(block, block, view_of(timing_));
    if (!block.asks(SIVO_TIMING_APPLY))
        return true;

    // The block was recognised, so the result is true even when applying fails. The caller sees
    // the failure from the error code and from the missing SIVO_TIMING_APPLY report.
    if (!port_) {
        set_error(SIVO_ERR_NOT_READY);
    } else if (!apply_timing()) {
        set_error(SIVO_ERR_INVALID_PARAMETER);
    } else {
        read_back_timing();
        block.report(SIVO_TIMING_APPLY);
    }
    return true;
}

bool grabber_pcdig::get_param_block(block_view block) {
    const std::scoped_lock guard{board_lock_};
    if (is_camlink() || block.id() != SIVO_ID_BOARD_TIMING)
        return false;
    // Answers from timing_, without asking the board, so the caller gets the values last stored or
    // read back.
    copy_asked_fields(block, view_of(timing_), block);
    return true;
}

// False, and no code, at the first value that the board cannot take.
bool grabber_pcdig::apply_timing() {
    // Written first because the times below are counted for the group that the board reports back.
    port_->WriteRegister(reg::timing_group, timing_.timing_group == 1);
    port_->WriteParameter(parameter::sync_enable, timing_.sync_enable == 1, 0);
    // Sources 0 to 4 are accepted. The group and the sync setting are already written at this
    // point, and a refusal does not undo them.
    if (timing_.trigger_select < 0 || timing_.trigger_select > last_trigger_source)
        return false;
    port_->WriteRegister(reg::trigger_select, static_cast<std::uint32_t>(timing_.trigger_select));

    const int mode = timing_.exposure_mode;
    // An unknown mode puts the board in plain mode and leaves its time registers as they are.
    port_->WriteParameter(parameter::exposure_mode, timer_mode::is_known(mode) ? mode : timer_mode::plain, 0);
    if (timer_mode::is_known(mode)) {
        const auto counts = count_times(timing_, port_->ReadRegister(reg::timing_group) == 1);
        if (!counts)
            return false;
        port_->WriteRegister(reg::ExtSyncSelectNo, counts->time_base);
        port_->WriteRegister(reg::EXSTIME, counts->count);
        // Plain mode has no use for the midpoint, so that register keeps its old value.
        if (mode != timer_mode::plain)
            port_->WriteRegister(reg::MIDPNT, counts->midpoint);
    }
    // Comes last, so the trigger is enabled only after its source and times are in place; a
    // refusal above never gets here. Only 1 enables it: a 2 is written as 0.
    port_->WriteRegister(reg::trigger_enable, timing_.trigger_enable == 1);
    return true;
}

void grabber_pcdig::read_back_timing() {
    timing_.timing_group = port_->ReadRegister(reg::timing_group) == 1;
    timing_.trigger_enable = port_->ReadRegister(reg::trigger_enable) == 1;

    const std::uint32_t source = port_->ReadRegister(reg::trigger_select);
    // Sources 0 to 3 are taken as read and 5 becomes 4. Anything else sets an error and leaves the
    // stored source unchanged, but the rest is still read.
    if (source < last_trigger_source)
        timing_.trigger_select = static_cast<std::int32_t>(source);
    else if (source == last_trigger_source_as_read)
        timing_.trigger_select = last_trigger_source;
    else
        set_error(SIVO_ERR_BUSY);

    const double mode = port_->ReadParameter(parameter::exposure_mode, 0);
    // A mode that matches none of the three leaves the stored one in place.
    for (const int known : {timer_mode::plain, timer_mode::cleared_midpoint, timer_mode::with_midpoint})
        if (mode == known)
            timing_.exposure_mode = known;
    timing_.sync_enable = port_->ReadParameter(parameter::sync_enable, 0) == 1.0;

    // The stored mode can still be an unknown one set by a caller. apply_timing wrote no times for
    // it, so the stored times are left alone.
    if (!timer_mode::is_known(timing_.exposure_mode))
        return;
    timer_counts counts{.time_base = port_->ReadRegister(reg::ExtSyncSelectNo),
                        .count = port_->ReadRegister(reg::EXSTIME)};
    // For the other modes the midpoint count keeps its initial value.
    if (timing_.exposure_mode == timer_mode::with_midpoint)
        counts.midpoint = port_->ReadRegister(reg::MIDPNT);
    restore_times(timing_, counts);
}

} // namespace svpcdig
