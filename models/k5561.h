// The K5561: a 1344 x 1024 colour camera whose three channels each have their own exposure and gain.
#pragma once

#include "models/common/model_camera.h"
#include "models/timing/k5561_timing.h"

#include <array>

namespace svpcdig {

class camera_k5561 : public model_camera {
public:
    bool open() override;
    std::span<const int> supported_pixel_formats() const override;
    int pixel_format() const override;
    bool setdatatype(int type) override;
    bool setexposuretime(double seconds) override;
    double getexposuretime() const override;

protected:
    camera_k5561(std::string_view model, const k5561_firmware& firmware);

private:
    static constexpr std::size_t channel_count = 3;
    template <class T>
    using per_channel = std::array<T, channel_count>;
    template <class T>
    static bool are_equal(const per_channel<T>& values) {
        return values[0] == values[1] && values[1] == values[2];
    }
    static constexpr std::string_view channel_letters = "RGB";
    static constexpr char all_channels = 'A';
    static constexpr per_channel<double> equal_shares{1, 1, 1};

    // Letters of OMD.
    static constexpr char packed = 'P';
    static constexpr char sequential = 'S';

    // k5561.cpp
    bool read_camera_state() override;
    bool read_settings();
    bool read_gain();
    bool read_exposure();
    bool read_ranges();
    void prepare_open() override;
    bool select_output_mode(int letter);

    bool send_binning(int binning) override;
    bool enter_subarray_mode() override;
    frame_geometry get_framearea() const override;
    image_size_record image_size(int hbin, int vbin) const override;

    std::optional<line_table> timing_table() const;
    feature_attr_record exposure_attributes() const;
    bool is_in_count_mode() const;
    bool send_counts(const per_channel<int>& counts);
    bool send_channel_exposure(char channel, double seconds);
    bool send_times(const per_channel<double>& times);
    void refresh_exposure() override { commands.resend(cmd::AMD); }

    feature gain_feature();
    feature white_balance_feature();
    bool send_channel_gains(int gain, const per_channel<double>& ratios);
    bool send_white_balance(char letter, int value);
    bool send_int_triple(std::string_view name, const per_channel<int>& values);
    std::optional<per_channel<int>> query_int_triple(std::string_view name);
    // "AET/R" and the like.
    static std::string of_channel(std::string_view name, std::size_t channel);

    // k5561_blocks.cpp
    model_block mode_block();
    model_block param_block();
    model_block ratio_block();
    model_block adjust_block();
    bool send_ads(int bits, int second);
    void set_counts(block_view block);
    void get_counts(block_view block) const;
    void set_times(block_view block);
    void get_channel_times(block_view block, std::string_view name, std::uint32_t red_bit, std::size_t offset,
                           bool are_alike);

    const k5561_firmware& firmware_;
    bool has_channel_gains_ = false;
    int ads_second_ = 0;
    bool is_white_balance_on_ = false;

    double open_exposure_ = 0; // the master time, of which each channel gets its share
    per_channel<double> exposure_ratio_ = equal_shares;
    per_channel<int> mst_count_{};
    per_channel<double> channel_time_{};
    double max_exposure_ = 10;
    int max_count_ = 0;

    int gain_value_ = 0;
    per_channel<double> gain_ratio_ = equal_shares;
};

} // namespace svpcdig
