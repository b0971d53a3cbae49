#include "models/k5561.h"

#include "models/common/features.h"
#include "models/common/time_text.h"
#include "models/families.h"
#include "module/core/depth_code.h"
#include "module/core/numbers.h"
#include "module/core/text.h"

#include <sivo/models/k2315_31.h>
#include <sivo/models/k5561.h>

#include <algorithm>

namespace svpcdig {
namespace {

constexpr char timed = 'T'; // of NMD and EMD: the exposure is a time, not a count
constexpr int max_gain = 2;
constexpr int usual_ads_second = 12;
constexpr int white_balance_on = 4;

template <class T>
T largest(const std::array<T, 3>& values) {
    return std::max({values[0], values[1], values[2]});
}

// Each channel's share of the largest.
template <class T>
std::array<double, 3> ratios_of(const std::array<T, 3>& values) {
    const double most = largest(values);
    if (most <= 0)
        return {1, 1, 1};
    return {values[0] / most, values[1] / most, values[2] / most};
}

} // namespace

camera_k5561::camera_k5561(std::string_view model, const k5561_firmware& firmware)
    : model_camera{model}, firmware_{firmware} {
    sheet.sensor = {1344, 1024};
    sheet.capabilities = cap::binning_2_4_8 | cap::external_trigger;
    sheet.parameter_ids = {SIVO_ID_K2315_31, SIVO_ID_K5561, SIVO_ID_K5561_RATIO};
    sheet.binning = {.factors = {1, 2, 4, 8}, .before_open = 1};
    sheet.trigger = edge_and_level_triggers(update::trigger);
    sheet.window = {.step = 8};
    sheet.trigger.modes.push_back({SIVO_TRIGGER_EDGE, 'E', timed});
    commands.assume(cmd::ADS, 8);

    install(SIVO_FEATURE_GAIN, gain_feature());
    install(SIVO_FEATURE_LIGHT_MODE, light_mode_feature(commands));
    install(SIVO_FEATURE_WHITE_BALANCE, white_balance_feature());
    install_exposure([this] { return exposure_attributes(); });
    add_block(SIVO_ID_K2315_31, mode_block());
    add_block(SIVO_ID_K5561, param_block());
    add_block(SIVO_ID_K5561_RATIO, ratio_block());
    add_block(SIVO_ID_K5561_ADJUST, adjust_block());
}

// ---- Opening ----

bool camera_k5561::open() {
    if (!model_camera::open())
        return false;
    open_exposure_ = getexposuretime();
    return true;
}

bool camera_k5561::read_camera_state() {
    commands.set_if_changed(cmd::SHA, 'M');
    if (!send_white_balance('L', white_balance_on))
        return false;
    is_white_balance_on_ = true;

    // The camera is asked in packed mode, and then put back.
    if (!commands.query(cmd::OMD))
        return false;
    const bool was_sequential = commands[cmd::OMD] == sequential;
    if (was_sequential && !commands.send(cmd::OMD, packed))
        return false;
    const bool is_read = read_settings() && read_gain() && read_exposure() && read_ranges();
    if (was_sequential && !(is_read && commands.send(cmd::OMD, sequential)))
        commands.assume(cmd::OMD, packed);
    return is_read;
}

bool camera_k5561::read_settings() {
    using namespace cmd;
    if (!commands.query_all({AMD, NMD, EMD, ATP, SMD, SFD, SPX, SHA}))
        return false;
    const auto bits = link.query_int(ADS.name, single_attempt);
    if (!bits)
        return false;
    commands.assume(ADS, *bits);
    ads_second_ = usual_ads_second; // the camera does not tell

    const auto counts = query_int_triple("MST");
    if (!counts)
        return false;
    mst_count_ = *counts;
    return link.query_time("RAT/R", single_attempt) && commands.query_all({LMD, SHO, SHW, SVO, SVW, MTX});
}

bool camera_k5561::read_gain() {
    has_channel_gains_ = compare_ignoring_case(camera_version(), "1.1C") >= 0;
    if (!has_channel_gains_) {
        const auto gain = link.query_int(cmd::CEG.name);
        gain_value_ = gain.value_or(gain_value_);
        return gain.has_value();
    }
    const auto gains = query_int_triple("MCG");
    if (!gains)
        return false;
    gain_value_ = largest(*gains);
    gain_ratio_ = ratios_of(*gains);
    return true;
}

bool camera_k5561::read_exposure() {
    for (std::size_t channel = 0; channel < channel_time_.size(); ++channel) {
        const auto time = link.query_time(of_channel(cmd::AET.name, channel));
        if (!time)
            return false;
        channel_time_[channel] = *time;
    }

    per_channel<double> times = commands[cmd::NMD] == 'N' ? equal_shares : channel_time_;
    if (commands[cmd::NMD] == 'S') {
        const auto lines = timing_table();
        for (std::size_t channel = 0; channel < times.size(); ++channel)
            times[channel] =
                lines ? firmware_.count_to_exposure(*lines, mst_count_[channel], largest(mst_count_)) : 0;
    }
    exposure_ratio_ = ratios_of(times);
    return true;
}

bool camera_k5561::read_ranges() {
    if (compare_ignoring_case(camera_version(), "1.1B") < 0)
        return true;
    const auto read_maximum = [this](command setting, auto parse, auto& max) {
        const auto reply = link.query_range(setting.name);
        const auto text = reply ? range_maximum(*reply) : std::nullopt;
        if (text)
            max = parse(*text);
        return text.has_value();
    };
    return read_maximum(cmd::AET, leading_real, max_exposure_) &&
           read_maximum(cmd::SHT, leading_int, max_count_);
}

void camera_k5561::prepare_open() {
    if (!setdatatype(SIVO_DATA_RGB48))
        setdatatype(SIVO_DATA_RGB24);
}

// ---- Pixel format ----

namespace {

struct colour_format {
    int types; // the data types it can deliver
    char output_mode;
    int bits;
    int depth_code;
};

constexpr int shallow = SIVO_DATA_BGR24 | SIVO_DATA_RGB24;
constexpr int deep = SIVO_DATA_BGR48 | SIVO_DATA_RGB48;

// In order of preference.
constexpr colour_format colour_formats[] = {
    {shallow, 'P', 8, depth_code::packed_rgb8},          {shallow, 'S', 8, depth_code::planar_rgb8},
    {shallow | deep, 'P', 12, depth_code::packed_rgb12}, {deep, 'S', 12, depth_code::planar_rgb12},
    {deep, 'P', 10, depth_code::packed_rgb10},           {deep, 'S', 10, depth_code::planar_rgb10},
};

} // namespace

std::span<const int> camera_k5561::supported_pixel_formats() const {
    using namespace depth_code;
    static constexpr int all[] = {packed_rgb8, packed_rgb10, packed_rgb12,
                                  planar_rgb8, planar_rgb10, planar_rgb12};
    return all;
}

int camera_k5561::pixel_format() const {
    const char output_mode = commands[cmd::OMD] == packed ? packed : sequential;
    for (const colour_format& format : colour_formats)
        if (format.output_mode == output_mode && format.bits == commands[cmd::ADS])
            return format.depth_code;
    return 0;
}

bool camera_k5561::setdatatype(int type) {
    if (type != SIVO_DATA_BGR24 && type != SIVO_DATA_RGB24 && type != SIVO_DATA_BGR48 &&
        type != SIVO_DATA_RGB48)
        return invalid_parameter();
    for (const colour_format& format : colour_formats) {
        if (!(format.types & board().data_type_mask(format.depth_code) & type))
            continue;
        if (!select_output_mode(format.output_mode) || !commands.set_if_changed(cmd::ADS, format.bits)) {
            apply_pending(); // the output mode may have changed without the depth
            return false;
        }
        commit_data_type(type);
        note(apply::frame_geometry | apply::pixel_format);
        return true;
    }
    return false;
}

bool camera_k5561::select_output_mode(int letter) {
    if (letter == commands[cmd::OMD])
        return true;
    // Sequential output has no sub-array mode, and setting the binning leaves it.
    if (letter == sequential && is_subarray_mode() && !setbinning(getbinning()))
        return false;
    if (!commands.set(cmd::OMD, letter))
        return false;
    note(apply::frame_geometry | apply::pixel_format);
    return true;
}

// ---- Readout ----

bool camera_k5561::send_binning(int binning) {
    return commands.set_if_changed(cmd::SPX, binning) && model_camera::send_binning(binning);
}

bool camera_k5561::enter_subarray_mode() {
    const bool is_whole_sensor = commands[cmd::SHO] == 0 && commands[cmd::SHW] == sheet.sensor.width &&
                                 commands[cmd::SVO] == 0 && commands[cmd::SVW] == sheet.sensor.height;
    return is_whole_sensor || model_camera::enter_subarray_mode();
}

frame_geometry camera_k5561::get_framearea() const {
    frame_geometry window = model_camera::get_framearea();
    if (!is_subarray_mode())
        centre_preset(window, narrow_preset);
    return window;
}

image_size_record camera_k5561::image_size(int hbin, int vbin) const {
    if (commands[cmd::OMD] == sequential)
        return {sheet.sensor.width, sheet.sensor.height};
    return model_camera::image_size(hbin, vbin);
}

// ---- Exposure ----

std::optional<line_table> camera_k5561::timing_table() const {
    const readout mode = current_readout();
    return firmware_.timing_table(
        {commands[cmd::OMD] == sequential, mode.scan_mode, mode.binning, mode.window});
}

feature_attr_record camera_k5561::exposure_attributes() const {
    feature_attr_record attributes{.flags = attribute::quantity, .max = max_exposure_, .step = 0};
    if (const int mode = commands[cmd::SMD]; mode == 'N' || mode == 'S' || mode == 'A') {
        attributes.min = k5561_line + k5561_exposure_offset;
        const auto line = by_binning<double>(
            getbinning(),
            {{1, k5561_line}, {2, k5561_line}, {4, k5561_line_binned_4}, {8, k5561_line_binned_8}});
        attributes.step = line.value_or(0);
    }
    if (const auto lines = timing_table())
        attributes.default_value = lines->total_time();
    return attributes;
}

bool camera_k5561::is_in_count_mode() const {
    return (commands[cmd::AMD] == 'N' && commands[cmd::NMD] == 'S') ||
           (commands[cmd::AMD] == 'E' && commands[cmd::EMD] == 'E');
}

bool camera_k5561::setexposuretime(double seconds) {
    const per_channel<double> times{seconds * exposure_ratio_[0], seconds * exposure_ratio_[1],
                                    seconds * exposure_ratio_[2]};
    const auto can_be_written = [](double time) { return channel_time_text(time).has_value(); };
    if (!check_exposure(seconds) || !std::all_of(times.begin(), times.end(), can_be_written))
        return invalid_parameter();
    const auto lines = timing_table();
    if (!lines)
        return not_supported();

    // The camera goes to count mode first, and on to time mode if the longest channel needs too many steps.
    if (const int acquire = commands[cmd::AMD]; acquire == 'N' || acquire == 'E') {
        const command regime = acquire == 'N' ? cmd::NMD : cmd::EMD;
        const auto count = [&](double time) {
            return firmware_.exposure_to_count(*lines, time, largest(times));
        };
        if (!commands.set_if_changed(regime, acquire == 'N' ? 'S' : 'E'))
            return false;
        if (count(largest(times)) > max_count_) {
            if (!commands.set(regime, timed) || !send_times(times))
                return false;
        } else {
            const auto whole = [&](double time) { return to_int(count(time)).value_or(max_count_); };
            if (!send_counts({whole(times[0]), whole(times[1]), whole(times[2])}))
                return false;
        }
    }
    open_exposure_ = seconds;
    return true;
}

double camera_k5561::getexposuretime() const {
    const auto lines = timing_table();
    if (!lines)
        return 0;
    const auto master_time = [&](std::size_t channel, double count) {
        const double time = firmware_.count_to_exposure(*lines, count, count);
        return exposure_ratio_[channel] > 0 ? time / exposure_ratio_[channel] : time;
    };

    if (is_in_count_mode()) {
        const auto* longest = std::max_element(mst_count_.begin(), mst_count_.end());
        return master_time(static_cast<std::size_t>(longest - mst_count_.begin()), *longest);
    }
    const int acquire = commands[cmd::AMD];
    if ((acquire == 'N' && commands[cmd::NMD] == timed) || (acquire == 'E' && commands[cmd::EMD] == timed)) {
        per_channel<double> counts{};
        std::size_t longest = 0; // of equals, the last
        for (std::size_t channel = 0; channel < counts.size(); ++channel) {
            counts[channel] =
                firmware_.exposure_to_count(*lines, channel_time_[channel], largest(channel_time_));
            if (counts[channel] >= counts[longest])
                longest = channel;
        }
        return master_time(longest, counts[longest]);
    }
    return acquire == 'N' && commands[cmd::NMD] == 'N' ? lines->total_time() : 0;
}

bool camera_k5561::send_counts(const per_channel<int>& counts) {
    if (!send_int_triple("MST", counts))
        return false;
    mst_count_ = counts;
    return true;
}

bool camera_k5561::send_times(const per_channel<double>& times) {
    if (are_equal(times))
        return send_channel_exposure(all_channels, times[0]);
    for (std::size_t channel = 0; channel < times.size(); ++channel)
        if (!send_channel_exposure(channel_letters[channel], times[channel]))
            return false;
    return true;
}

bool camera_k5561::send_channel_exposure(char channel, double seconds) {
    const auto text = channel_time_text(seconds);
    if (!text)
        return invalid_parameter();
    if (!link.send_command_text(cmd::AET.name, *text + '/' + channel, single_attempt))
        return false;
    if (channel == all_channels)
        channel_time_.fill(seconds);
    else
        channel_time_[channel_letters.find(channel)] = seconds;
    return true;
}

// ---- Gain and white balance ----

feature camera_k5561::gain_feature() {
    feature gain = command_feature(commands, cmd::CEG, {.max = max_gain});
    gain.get_value = [this] { return gain_value_; };
    gain.set_value = [this](double value) {
        const int level = static_cast<int>(value);
        if (!(has_channel_gains_ ? send_channel_gains(level, gain_ratio_) : commands.send(cmd::CEG, level)))
            return false;
        gain_value_ = level;
        return true;
    };
    return gain;
}

bool camera_k5561::send_channel_gains(int gain, const per_channel<double>& ratios) {
    const auto level = [gain](double ratio) {
        return static_cast<int>(std::ceil(std::clamp<double>(gain * ratio, 0, max_gain)));
    };
    return send_int_triple("MCG", {level(ratios[0]), level(ratios[1]), level(ratios[2])});
}

feature camera_k5561::white_balance_feature() {
    const auto set_mode = [this](feature_mode mode) {
        const bool on = mode == feature_mode::manual;
        if (!send_white_balance('L', on ? white_balance_on : 0))
            return outcome::failed;
        is_white_balance_on_ = on;
        return outcome::done;
    };
    return {set_mode, [this] { return is_white_balance_on_ ? feature_mode::manual : feature_mode::off; }};
}

// ---- Commands with several values ----

bool camera_k5561::send_white_balance(char letter, int value) {
    return link.send_command_text("WBL", std::string{letter, ','} + std::to_string(value), single_attempt);
}

bool camera_k5561::send_int_triple(std::string_view name, const per_channel<int>& values) {
    return link.send_command_text(name, comma_separated(values), single_attempt);
}

// A value that is missing or not properly ended reads as 0; the values after it are still read.
std::optional<camera_k5561::per_channel<int>> camera_k5561::query_int_triple(std::string_view name) {
    const auto reply = link.query_value(name, single_attempt);
    if (!reply)
        return std::nullopt;
    per_channel<int> values{};
    std::string_view rest = *reply;
    for (int& value : values) {
        const std::size_t end = std::min(rest.find_first_of(",;\r\n"), rest.size());
        const std::string_view ending = rest.substr(end, 1);
        if (&value == &values.back() ? ending != ";" : ending == ",")
            value = leading_int(rest.substr(0, end));
        rest.remove_prefix(end + ending.size());
    }
    return values;
}

std::string camera_k5561::of_channel(std::string_view name, std::size_t channel) {
    return std::string{name} + '/' + channel_letters[channel];
}

namespace {

struct camera_k5561_fw_pre12 : camera_k5561 {
    explicit camera_k5561_fw_pre12(std::string_view model) : camera_k5561{model, k5561_fw_pre12} {}
};

struct camera_k5561_fw12 : camera_k5561 {
    explicit camera_k5561_fw12(std::string_view model) : camera_k5561{model, k5561_fw12} {}
};

} // namespace

camera_pointer make_k5561_fw_pre12(std::string_view model) {
    return std::make_unique<camera_k5561_fw_pre12>(model);
}

camera_pointer make_k5561_fw12(std::string_view model) {
    return std::make_unique<camera_k5561_fw12>(model);
}

} // namespace svpcdig
