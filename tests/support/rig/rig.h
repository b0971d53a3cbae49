// The module's real exports, run in this process against a simulated camera and the simulated board.
//
//     rig rig{"K2315-31-12QT"};
//     EXPECT_EQ(rig.set_exposure(0.5), done("NMD F; FBL 5"));
//     rig.refuse("FBL");
//     EXPECT_EQ(rig.set_exposure(0.7), failed(SIVO_ERR_READ_CAMERA_FAILED, "FBL 7 (3x)"));
//     rig.heal();
//     EXPECT_EQ(rig.snap({1280, 1024}), done("FBL 5"));
#pragma once

#include "standins/camera/camera.h"
#include "tests/support/rig/expected_frame.h"
#include "tests/support/rig/outcome.h"
#include "tests/support/rig/raw_block.h"

#include <sivo/sivo.h>

#include <array>
#include <memory>

namespace support {

// The "apiver" from which some models reset their horizontal preset.
constexpr std::int32_t api_2_1_3 = 0x02010300;

enum class stage { powered, initialised, opened };

class direct_port;

struct rig_options {
    std::string version{};           // empty for the model's usual one
    standin::camera_values values{}; // at power-on; "CAI T" is the model text
    // The module's settings: {{"apiver", api_2_1_3}, {"01\\trigger.source.software", "I"}}.
    std::map<std::string, std::variant<std::int32_t, std::string>> registry{};
    stage start = stage::opened; // how far the constructor goes; it throws when it cannot
    // For a test that stands between the module and the camera.
    std::function<std::unique_ptr<direct_port>(standin::camera&)> make_port{};
};

struct feature_state {
    std::uint32_t mode;         // SIVO_MODE_*, 0 when the feature names none
    std::optional<float> value; // there in manual mode only

    bool operator==(const feature_state&) const = default;
};

struct feature_range {
    std::uint32_t capability;
    float min, max, step;
    std::optional<float> default_value;

    bool operator==(const feature_range&) const = default;
};

std::ostream& operator<<(std::ostream& out, const feature_state& state);
std::ostream& operator<<(std::ostream& out, const feature_range& range);

// There can be only one at a time: the sivo_* functions reach its module, which is fresh, as is the board.
class rig {
public:
    explicit rig(std::string_view model, const rig_options& options = {});
    ~rig();

    // For calling the exports directly. Null until the first open.
    sivo_camera_handle handle() const { return handle_; }
    standin::camera& camera();
    // Until `heal`, the camera refuses the lines that begin so.
    void refuse(std::string command) { camera().inject({.command = std::move(command)}); }
    void heal() { camera().heal(); }

    // ---- Since the last look. Every call that gives an outcome looks before and after. ----

    std::string sent(); // written as in an outcome
    std::uint32_t updates();
    std::uint32_t error() const;

    // ---- Calls ----

    outcome attempt(const std::function<bool()>& call);

    outcome init();
    outcome open();
    outcome close();
    outcome set_binning(int binning);
    outcome set_trigger(int mode);
    outcome set_polarity(int polarity);
    outcome set_exposure(double seconds);
    outcome set_data_type(int type);
    outcome set_scan_mode(int mode);
    outcome set_subarray(int hpos, int vpos, int hsize, int vsize); // in binned pixels
    // A feature that fails leaves SIVO_ERR_NOT_IMPLEMENTED, and so do the two above.
    outcome set_feature(int id, float value, std::uint32_t mode = 0);
    outcome set_feature_mode(int id, std::uint32_t mode);
    outcome set_block(raw_block block);
    outcome get_block(raw_block& block);

    // Captures, idles and frees the frames again. Fails with a remark unless the newest frame was the
    // expected one; `sent` then ends with whatever sivo_idle sends.
    outcome snap(const expected_frame& expected, int mode = SIVO_CAPTURE_SNAP);

    // ---- Readings. Those that are not optional throw when their call fails. ----

    int binning() const;
    int trigger() const;
    int polarity() const;
    double exposure() const;
    int status() const;
    int data_type() const;
    int data_max() const;
    std::array<int, 2> data_size() const;
    std::uint32_t capability(int kind = SIVO_QUERY_GENERAL) const;
    std::vector<std::uint32_t> parameter_ids() const;
    std::array<int, 4> subarray() const;                       // hpos, vpos, hsize, vsize
    std::array<int, 6> subarray_limits(int binning = 0) const; // the two largest sizes, then the four steps
    std::array<int, 5> area_steps() const;                     // the mask, then the four values
    std::optional<int> scan_mode() const;
    std::optional<int> scan_mode_max() const;
    std::optional<feature_state> feature(int id) const;
    std::optional<feature_range> inquire(int id) const;

private:
    struct parts;

    bool extended(int command, raw_block& block) const;
    outcome exchange_block(int command, raw_block& block);
    std::string capture(int mode);
    std::string compare_newest_frame(const expected_frame& expected);

    std::unique_ptr<parts> parts_;
    sivo_camera_handle handle_ = nullptr;
};

} // namespace support
