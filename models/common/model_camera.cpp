/*
 * Carries out the settings that camera models share, steered by each model's data sheet. A setter
 * checks the request against the sheet, sends commands through the command table and then notes
 * what has changed; a getter works the setting out from the values the table holds. Binning,
 * window and sub-array mode all meet in SMD, SPX and the window commands, so the order in which
 * these are sent matters. A request the sheet does not cover ends before any command is sent.
 */
#include "models/common/model_camera.h"

#include "models/common/features.h"
#include "module/core/numbers.h"

#include <algorithm>

namespace svpcdig {

std::vector<std::uint32_t> with_standard_ids(std::vector<std::uint32_t> own) {
    for (const std::uint32_t id :
         {SIVO_ID_FEATURE, SIVO_ID_FEATURE_INQUIRY, SIVO_ID_SUBARRAY, SIVO_ID_SUBARRAY_INQUIRY})
        own.push_back(id);
    return own;
}

int model_camera::known_depth(int bits, int deepest) {
    // Accepts even depths from 8 up to `deepest` and gives 0 for the rest: with a deepest of 16,
    // 12 stays 12, while 11 and 18 become 0.
    return bits >= 8 && bits <= deepest && bits % 2 == 0 ? bits : 0;
}

bool model_camera::send(command setting, int value, bool always) {
    return always ? commands.set(setting, value) : commands.set_if_changed(setting, value);
}

// ---- Binning ----

bool model_camera::setbinning(int binning) {
    const std::vector<int>& factors = sheet.binning.factors;
    if (factors.empty())
        return not_supported();
    if (std::find(factors.begin(), factors.end(), binning) == factors.end())
        return invalid_parameter();
    // After a half-finished change the stored binning may look right although the mode command
    // failed, so the shortcut is closed until a change succeeds.
    if (sheet.binning.skips_unchanged && binning == getbinning() && !is_binning_half_set_)
        return true;

    // Kept to find out after a failure whether part of the change took effect.
    const frame_geometry before = get_framearea();
    if (send_binning(binning)) {
        is_binning_half_set_ = false;
        return commit_binning();
    }
    // In sub-array mode the first command alone changes the readout: the caller and the grabber must know.
    if (get_framearea() != before) {
        is_binning_half_set_ = true;
        // Commits the readout as it now is. The result is not used, since the request itself has
        // failed either way.
        commit_binning();
    }
    return false;
}

bool model_camera::send_binning(int binning) {
    // Leaves SPX alone, so it can still hold the last factor while the camera is unbinned.
    if (binning == 1)
        return commands.set_if_changed(cmd::SMD, sheet.binning.unbinned_modes.front());
    // The factor goes before the mode, so that binned mode does not start with an old factor. If
    // SPX is refused, SMD is not sent.
    return commands.set_if_changed(cmd::SPX, binning) && commands.set_if_changed(cmd::SMD, 'S');
}

int model_camera::getbinning() const {
    const auto mode = static_cast<char>(commands[cmd::SMD]);
    // The mode is judged before SPX, which may be stale: after going from 4 back to 1, SPX still
    // holds 4 but the unbinned letter gives 1.
    if (sheet.binning.factors.size() <= 1 ||
        sheet.binning.unbinned_modes.find(mode) != std::string_view::npos)
        return 1;
    // A zero letter means that the mode is not known yet, so the sheet supplies the answer.
    return mode == '\0' ? sheet.binning.before_open : commands[cmd::SPX];
}

// ---- Trigger ----

data_sheet::trigger_sheet model_camera::edge_and_level_triggers(change effect) {
    // Edge and level share the acquire letter E and are told apart by the detail letter alone.
    return {.modes = {{SIVO_TRIGGER_INTERNAL, 'N'},
                      {SIVO_TRIGGER_EDGE, 'E', 'E'},
                      {SIVO_TRIGGER_LEVEL, 'E', 'L'}},
            .effect = effect,
            .has_polarity = true};
}

bool model_camera::settriggermode(int mode) {
    const data_sheet::trigger_sheet& trigger = sheet.trigger;
    if (trigger.modes.empty())
        return not_supported();
    const auto row = std::find_if(trigger.modes.begin(), trigger.modes.end(),
                                  [mode](const trigger_setting& each) { return each.mode == mode; });
    if (row == trigger.modes.end())
        return invalid_parameter();
    if (mode == gettriggermode())
        return true;
    if (!send(cmd::AMD, row->acquire, trigger.always_sent) ||
        (row->detail && !send(row->detail_name, row->detail, trigger.always_sent)))
        return false;
    note(trigger.effect | row->effect);
    return true;
}

int model_camera::gettriggermode() const {
    // The first matching row wins. A row without a detail matches on AMD alone, so it must not
    // stand before a row that has the same acquire letter and a detail.
    for (const trigger_setting& row : sheet.trigger.modes)
        if (commands[cmd::AMD] == row.acquire && (!row.detail || commands[row.detail_name] == row.detail))
            return row.mode;
    return SIVO_TRIGGER_INTERNAL;
}

bool model_camera::settriggerpolarity(int polarity) {
    if (!sheet.trigger.has_polarity)
        return not_supported();
    if (polarity != SIVO_POLARITY_NEGATIVE && polarity != SIVO_POLARITY_POSITIVE)
        return invalid_parameter();
    if (polarity == gettriggerpolarity())
        return true;
    if (!commands.set(cmd::ATP, polarity == SIVO_POLARITY_NEGATIVE ? 'N' : 'P'))
        return false;
    note(update::trigger);
    return true;
}

int model_camera::gettriggerpolarity() const {
    // Without a polarity setting the answer is negative; with one, any letter but N counts as
    // positive.
    return sheet.trigger.has_polarity && commands[cmd::ATP] != 'N' ? SIVO_POLARITY_POSITIVE
                                                                   : SIVO_POLARITY_NEGATIVE;
}

// ---- Window ----

sivo_area_steps model_camera::area_steps() const {
    const area_step_record& steps = sheet.area_steps;
    return {0, steps.mask, steps.h_first, steps.h_second, steps.v_first, steps.v_second};
}

image_size_record model_camera::image_size(int /*hbin*/, int /*vbin*/) const {
    const int step = sheet.window.step;
    return {sheet.sensor.width, sheet.sensor.height, step, step, step, step};
}

frame_geometry model_camera::whole_sensor(bool line_by_line) const {
    return {.kind = line_by_line ? SIVO_READOUT_LINE : SIVO_READOUT_AREA,
            .width = sheet.sensor.width,
            .height = sheet.sensor.height};
}

frame_geometry model_camera::get_framearea() const {
    frame_geometry window = whole_sensor();
    // Width and height are not divided by the binning: a 4000 x 2624 sensor binned by 2 keeps
    // these sizes with hbin and vbin at 2.
    if (is_subarray_mode() || commands[cmd::SMD] == 'S')
        window.hbin = window.vbin = getbinning();
    if (is_subarray_mode() && sheet.window.step != 0) {
        window.hoffset = commands[cmd::SHO];
        window.voffset = commands[cmd::SVO];
        window.width = commands[cmd::SHW];
        window.height = commands[cmd::SVW];
    }
    return window;
}

void model_camera::centre_preset(frame_geometry& window, int width_otherwise) const {
    switch (commands[cmd::SHA]) {
    case 'K': window.width = narrow_preset; break;
    case 'F': window.width = wide_preset; break;
    case 'M': window.width = sheet.sensor.width; break;
    default: window.width = width_otherwise;
    }
    // Centres the chosen width: 1000 of 4000 columns start at 1500. Full width gives offset 0.
    window.hoffset = (sheet.sensor.width - window.width) / 2;
}

bool model_camera::set_framearea(const frame_geometry& window) {
    if (sheet.window.step == 0)
        return true;
    // Some models need the mode before the window commands, others get it at the end.
    if (sheet.window.mode_first && !enter_subarray_mode())
        return false;
    const outcome columns = set_horizontal_area(window.hoffset, window.width);
    if (columns == outcome::failed)
        return false;
    const outcome rows = set_vertical_area(window.voffset, window.height);
    if (rows == outcome::failed)
        return false;
    // A declined direction is not a failure. If both were declined, the call succeeds without
    // entering sub-array mode here; one accepted direction is enough to enter it.
    return (columns == outcome::declined && rows == outcome::declined) || enter_subarray_mode();
}

bool model_camera::enter_subarray_mode() {
    const subarray_binning rule = sheet.window.binning;
    // In sub-array mode SPX counts as the binning, so a factor left over from earlier binning is
    // reset before the mode changes. always_reset sends the 1 even if the table already holds it.
    if (commands[cmd::SMD] == 'N' && rule != subarray_binning::untouched &&
        !send(cmd::SPX, 1, rule == subarray_binning::always_reset))
        return false;
    return commands.set_if_changed(cmd::SMD, 'A');
}

outcome model_camera::set_horizontal_area(int offset, int width) {
    return set_window(cmd::SHO, cmd::SHW, sheet.sensor.width, offset, width);
}

outcome model_camera::set_vertical_area(int offset, int height) {
    return set_window(cmd::SVO, cmd::SVW, sheet.sensor.height, offset, height);
}

outcome model_camera::set_window(command offset_name, command size_name, int extent, int offset, int size) {
    const int step = sheet.window.step;
    // The zero test comes first because the remainders below divide by step. Comparing with extent
    // - size avoids an overflowing sum: with an extent of 4000 and a size of 1000, offset 3000
    // passes and 3008 is declined.
    if (step == 0 || offset < 0 || size < step || size > extent || offset > extent - size ||
        offset % step != 0 || size % step != 0)
        return outcome::declined;

    // The camera refuses a window that leaves the sensor at any moment, so a shrinking one sends its size
    // first.
    const auto send_offset = [&] { return send(offset_name, offset, sheet.window.always_sent); };
    const auto send_size = [&] { return send(size_name, size, sheet.window.always_sent); };
    // From offset 0, size 4000 to offset 2000, size 1000, sending the offset first would reach
    // column 6000. The way back needs the offset first for the same reason. An equal size takes
    // the offset first too.
    return done_if(size < commands[size_name] ? send_size() && send_offset() : send_offset() && send_size());
}

// ---- Readout speed ----

bool model_camera::set_scan_mode(int mode) {
    // The range is tested before the letter is looked up, since the mode becomes an index. Letters
    // run from the slowest mode upwards: with "SH", the slowest mode sends S and the next one H.
    if (mode < SIVO_SCAN_MODE_SLOWEST || mode > scan_mode_max() ||
        !commands.set(cmd::SSP,
                      sheet.speeds.letters[static_cast<std::size_t>(mode - SIVO_SCAN_MODE_SLOWEST)]))
        return false;
    note(sheet.speeds.effect);
    return true;
}

// A letter that names none of the speeds leaves `mode` as it is.
bool model_camera::get_scan_mode(int& mode) const {
    const std::size_t position = sheet.speeds.letters.find(static_cast<char>(commands[cmd::SSP]));
    if (position != std::string_view::npos)
        mode = static_cast<int>(position) + SIVO_SCAN_MODE_SLOWEST;
    // Says whether the model has speeds at all, not whether the current letter was recognised.
    return !sheet.speeds.letters.empty();
}

feature model_camera::at_high_speed(const feature& plain) const {
    // The readout speed is asked at each use, so the feature follows a later change of speed.
    return only_while([this] { return !is_slow_readout(); }, plain);
}

// ---- Exposure ----

readout model_camera::current_readout() const {
    // A snapshot of the stored settings; it does not follow later changes.
    return {.is_external = commands[cmd::AMD] == 'E',
            .scan_mode = commands[cmd::SMD],
            .binning = getbinning(),
            .window = {commands[cmd::SVO], commands[cmd::SVW]}};
}

void model_camera::install_exposure(const std::function<feature_attr_record()>& attributes) {
    // The exposure is noted as changed after the time has been accepted, so a refused value leaves
    // no update behind. The closures hold `this`, so the feature must not outlive the camera.
    const auto set = [this](double seconds) {
        if (!setexposuretime(seconds))
            return false;
        note(update::exposure);
        return true;
    };
    install(
        SIVO_FEATURE_EXPOSURE,
        {.set_value = set, .get_value = [this] { return getexposuretime(); }, .get_attributes = attributes});
}

std::optional<int> model_camera::count_for(const count_scale& scale, double seconds) const {
    if (!scale.count_for)
        return std::nullopt;
    const auto count = to_int(scale.count_for(seconds));
    // A time whose count does not fit an int records an invalid parameter. A scale without a
    // conversion also gives no count, but records no error here.
    if (!count)
        invalid_parameter();
    return count;
}

} // namespace svpcdig
