// The four parameter blocks of the K5561.
#include "models/common/block_members.h"
#include "models/k5561.h"
#include "module/core/text.h"

#include <sivo/models/k2315_31.h>
#include <sivo/models/k5561.h>

#include <algorithm>
#include <utility>

namespace svpcdig {
namespace {

// A red field's bit, and those of green and blue after it.
constexpr std::uint32_t all_three(std::uint32_t red_bit) {
    return red_bit | red_bit << 1 | red_bit << 2;
}

} // namespace

bool camera_k5561::send_ads(int bits, int second) {
    if (bits == commands[cmd::ADS] && second == ads_second_)
        return true;
    if (!link.send_command_text(cmd::ADS.name, comma_separated(std::array{bits, second}), single_attempt))
        return false;
    commands.assume(cmd::ADS, bits);
    ads_second_ = second;
    note(depth_changed);
    return true;
}

model_block camera_k5561::mode_block() {
    using block = k2315_31_param_block;
    const auto set_common_gain = [this](int gain) {
        if (!commands.send(cmd::CEG, gain))
            return false;
        gain_value_ = gain;
        gain_ratio_ = equal_shares;
        return true;
    };
    model_block table = unsettling({
        field{offsetof(block, amd), SIVO_K2315_31_AMD, cmd::AMD, update::trigger},
        field{offsetof(block, nmd), SIVO_K2315_31_NMD, cmd::NMD, update::trigger},
        field{offsetof(block, emd), SIVO_K2315_31_EMD, cmd::EMD, update::trigger},
        field{offsetof(block, atp), SIVO_K2315_31_ATP, cmd::ATP, update::trigger},
        field{offsetof(block, sfd), SIVO_K2315_31_SFD, cmd::SFD, window_changed},
        field{offsetof(block, smd), SIVO_K2315_31_SMD, cmd::SMD, binning_changed},
        field{offsetof(block, spx), SIVO_K2315_31_SPX, cmd::SPX, binning_changed},
        value_member<int>(SIVO_K2315_31_CEG, offsetof(block, ceg), set_common_gain,
                          [this] { return gain_value_; }),
        field{offsetof(block, sha), SIVO_K2315_31_SHA, cmd::SHA, window_changed},
        value_member<int>(
            SIVO_K2315_31_ADS, offsetof(block, ads), [this](int bits) { return send_ads(bits, ads_second_); },
            [this] { return commands[cmd::ADS]; }),
    });
    table.min_size = sizeof(block);
    return table;
}

model_block camera_k5561::param_block() {
    using block = k5561_param_block;
    using two_ints = std::array<int, 2>;
    const auto get_times = [this](block_view view) {
        const bool are_times_alike = are_equal(channel_time_);
        get_channel_times(view, "AET", SIVO_K5561_AET_RED, offsetof(block, aet), are_times_alike);
        get_channel_times(view, "RAT", SIVO_K5561_RAT_RED, offsetof(block, rat),
                          are_times_alike && are_equal(mst_count_));
    };
    const auto white_balance_value = [this](std::uint32_t bit, char letter) {
        return value_member<int>(bit, offsetof(block, wbl), [this, letter](int value) {
            if (!send_white_balance(letter, value))
                return false;
            note(update::exposure);
            return true;
        });
    };
    return {{
        value_member<two_ints>(
            SIVO_K5561_ADS, offsetof(block, ads),
            [this](const two_ints& ads) { return send_ads(ads[0], ads[1]); },
            [this] {
                return two_ints{commands[cmd::ADS], ads_second_};
            }),
        custom_member{[this](block_view view) { set_counts(view); },
                      [this](block_view view) { get_counts(view); }},
        custom_member{[this](block_view view) { set_times(view); }, get_times},
        field{offsetof(block, lmd), SIVO_K5561_LMD, cmd::LMD},
        value_member<int>(
            SIVO_K5561_OMD, offsetof(block, omd), [this](int letter) { return select_output_mode(letter); },
            [this] { return commands[cmd::OMD]; }),
        window_pair{
            .offset = {offsetof(block, sho), SIVO_K5561_SHO, cmd::SHO, window_changed, always_sent | queried},
            .size = {offsetof(block, shw), SIVO_K5561_SHW, cmd::SHW, window_changed, always_sent | queried},
            .room = {cmd::SHW, 8},
            .size_read_first = true},
        window_pair{.offset = {offsetof(block, svo), SIVO_K5561_SVO, cmd::SVO, window_changed},
                    .size = {offsetof(block, svw), SIVO_K5561_SVW, cmd::SVW, window_changed},
                    .room = {cmd::SVW, 8},
                    .rules = both_sent | unchanged_ignored},
        action(*this, SIVO_K5561_WBL_B, "WBL", "B", update::exposure),
        action(*this, SIVO_K5561_WBL_E, "WBL", "E", update::exposure),
        action(*this, SIVO_K5561_WBL_P, "WBL", "P", update::exposure),
        action(*this, SIVO_K5561_WBL_T, "WBL", "T", update::exposure),
        action(*this, SIVO_K5561_WBL_M, "WBL", "M", update::exposure),
        white_balance_value(SIVO_K5561_WBL_S, 'S'),
        white_balance_value(SIVO_K5561_WBL_L, 'L'),
        field{offsetof(block, mtx), SIVO_K5561_MTX, cmd::MTX},
    }};
}

void camera_k5561::set_counts(block_view block) {
    constexpr std::size_t offset = offsetof(k5561_param_block, mst);
    std::uint32_t asked = 0;
    for (const std::uint32_t bit : {SIVO_K5561_MST_ALL_SET, SIVO_K5561_MST_ALL})
        if (block.asks<per_channel<int>>(bit, offset))
            asked |= bit | all_three(SIVO_K5561_MST_RED);

    per_channel<int> counts = mst_count_;
    for (std::size_t channel = 0; channel < channel_count; ++channel) {
        const std::uint32_t bit = SIVO_K5561_MST_RED << channel;
        const std::size_t at = offset + channel * sizeof(int);
        if ((asked & bit) || block.asks<int>(bit, at)) {
            counts[channel] = block.read<int>(at);
            asked |= bit;
        }
    }
    if (counts != mst_count_) {
        if (!send_counts(counts))
            return;
        note(update::exposure);
    }
    block.report(asked);
}

void camera_k5561::get_counts(block_view block) const {
    constexpr std::size_t offset = offsetof(k5561_param_block, mst);
    for (std::size_t channel = 0; channel < channel_count; ++channel)
        block.fill(SIVO_K5561_MST_RED << channel, offset + channel * sizeof(int), mst_count_[channel]);
    if (block.asks<per_channel<int>>(SIVO_K5561_MST_ALL, offset)) {
        block.write(offset, mst_count_);
        block.report(SIVO_K5561_MST_ALL | all_three(SIVO_K5561_MST_RED));
    }
}

void camera_k5561::set_times(block_view block) {
    constexpr std::size_t offset = offsetof(k5561_param_block, aet);
    constexpr std::uint32_t each = all_three(SIVO_K5561_AET_RED);
    const auto send = [&](char channel, std::size_t at, std::uint32_t bits) {
        if (send_channel_exposure(channel, block.read<double>(at))) {
            note(update::exposure);
            block.report(bits);
        }
    };

    const bool asks_for_equal_times = (block.input_mask() & each) == each &&
                                      block.holds<per_channel<double>>(offset) &&
                                      are_equal(block.read<per_channel<double>>(offset));
    if (asks_for_equal_times || block.asks<double>(SIVO_K5561_AET_ALL, offset)) {
        send(all_channels, offset, each | SIVO_K5561_AET_ALL);
        return;
    }
    for (std::size_t channel = 0; channel < channel_count; ++channel) {
        const std::uint32_t bit = SIVO_K5561_AET_RED << channel;
        if (const std::size_t at = offset + channel * sizeof(double); block.asks<double>(bit, at))
            send(channel_letters[channel], at, bit);
    }
}

// When all three are wanted and known to be alike, the red answer serves for them all.
void camera_k5561::get_channel_times(block_view block, std::string_view name, std::uint32_t red_bit,
                                     std::size_t offset, bool are_alike) {
    const bool shares_red = are_alike && (block.input_mask() & all_three(red_bit)) == all_three(red_bit);
    std::optional<double> shared;
    for (std::size_t channel = 0; channel < channel_count; ++channel) {
        const std::uint32_t bit = red_bit << channel;
        const std::size_t at = offset + channel * sizeof(double);
        if (!block.asks<double>(bit, at))
            continue;
        const auto time = shared ? shared : link.query_time(of_channel(name, channel), single_attempt);
        if (time)
            block.fill(bit, at, *time);
        if (channel == 0 && shares_red)
            shared = time;
    }
}

model_block camera_k5561::ratio_block() {
    using block = k5561_ratio_block;
    using ratios = per_channel<double>;
    const auto are_valid = [](const ratios& values) {
        return std::all_of(values.begin(), values.end(),
                           [](double ratio) { return ratio >= 0 && std::isfinite(ratio); });
    };
    const auto set_exposure_ratios = [=, this](const ratios& values) {
        if (!are_valid(values))
            return false;
        const ratios before = std::exchange(exposure_ratio_, values);
        if (setexposuretime(open_exposure_))
            return true;
        exposure_ratio_ = before;
        return false;
    };
    const auto set_gain_ratios = [=, this](const ratios& values) {
        if (!has_channel_gains_ || !are_valid(values) || !send_channel_gains(gain_value_, values))
            return false;
        gain_ratio_ = values;
        return true;
    };
    return {{
        value_member<ratios>(SIVO_K5561_RATIO_EXPOSURE, offsetof(block, exposure), set_exposure_ratios,
                             [this] { return exposure_ratio_; }),
        value_member<ratios>(
            SIVO_K5561_RATIO_GAIN, offsetof(block, gain), set_gain_ratios,
            [this] { return has_channel_gains_ ? std::optional{gain_ratio_} : std::nullopt; }),
    }};
}

model_block camera_k5561::adjust_block() {
    using block = k5561_adjust_block;
    using triple = per_channel<int>;
    const auto group = [this](std::uint32_t bit, std::size_t offset, std::string_view name) {
        const auto set = [this, name](const triple& values) {
            for (std::size_t channel = 0; channel < channel_count; ++channel)
                if (!link.send_command_text(name, of_channel(std::to_string(values[channel]), channel)))
                    return false;
            return true;
        };
        // The channels read before a failure still reach the block, though the group is not reported.
        const auto get = [this, bit, offset, name](block_view view) {
            if (!view.asks<triple>(bit, offset))
                return;
            for (std::size_t channel = 0; channel < channel_count; ++channel) {
                const auto value = link.query_int(of_channel(name, channel));
                if (!value)
                    return;
                view.write(offset + channel * sizeof(int), *value);
            }
            view.report(bit);
        };
        return custom_member{value_member<triple>(bit, offset, set).set, get};
    };
    return {{
        group(SIVO_K5561_ADJUST_YGN, offsetof(block, ygn), "YGN"),
        group(SIVO_K5561_ADJUST_YOF, offsetof(block, yof), "YOF"),
        group(SIVO_K5561_ADJUST_YOP, offsetof(block, yop), "YOP"),
        group(SIVO_K5561_ADJUST_YGW, offsetof(block, ygw), "YGW"),
        value_member<int>(SIVO_K5561_ADJUST_ADJ, offsetof(block, adj),
                          [this](int value) { return link.send_command_int("ADJ ST", value); }),
    }};
}

} // namespace svpcdig
