// The rig's life, and the calls that change something.
#include "tests/support/rig/rig.h"

#include "module/camera_module.h"
#include "module/grabber/grabber_pcdig.h"
#include "platform/registry.h"
#include "standins/board/control.h"
#include "tests/support/private_registry.h"
#include "tests/support/rig/direct_port.h"

#include <algorithm>
#include <bit>
#include <sstream>

namespace {

// Set and cleared by current_module_scope: null between two rigs, otherwise pointing into the
// parts of the living one.
svpcdig::camera_module* current_module = nullptr;

} // namespace

svpcdig::camera_module& svpcdig::module_instance() {
    if (!current_module)
        throw std::logic_error("a sivo_* function was called without a rig");
    return *current_module;
}

namespace support {
namespace {

// The constructor writes the settings below this key and init() names the same key in "regpath",
// so the two must agree.
const std::string settings_key = "Software\\Rig";
constexpr int frame_patience_ms = 60'000;

// The last backslash parts the key from the value's name:
// "Software\Rig\01\trigger.source.software" stores "trigger.source.software" in the key
// "Software\Rig\01". The path needs a backslash, which the prefix settings_key gives it.
void store_setting(const std::string& path, const std::variant<std::int32_t, std::string>& value) {
    const auto last = path.rfind('\\');
    const auto key =
        platform::registry_key::create(platform::registry_root::current_user, path.substr(0, last));
    if (const auto* number = std::get_if<std::int32_t>(&value))
        key.value().write_dword(path.substr(last + 1), *number);
    else
        key.value().write_string(path.substr(last + 1), std::get<std::string>(value));
}

void require(const outcome& seen) {
    if (seen.ok)
        return;
    std::ostringstream text;
    text << "the rig did not start: " << seen;
    throw std::runtime_error(text.str());
}

// A second rig throws before it touches the pointer. A constructor that throws gets no destructor
// call, so the first rig's module stays current.
struct current_module_scope {
    explicit current_module_scope(svpcdig::camera_module& module) {
        if (current_module)
            throw std::logic_error("there can be only one rig at a time");
        current_module = &module;
        standin::board::reset();
        standin::board::record_calls(false);
    }
    ~current_module_scope() { current_module = nullptr; }
};

} // namespace

// The order of the members matters: port takes the camera, module refers to port and grabber, and
// scope publishes the finished module. Destruction runs the other way, so the exports lose the
// module before it and the things it refers to are destroyed.
struct rig::parts {
    parts(std::string_view model, const rig_options& options)
        : camera(model, options.version, options.values),
          port(options.make_port ? options.make_port(camera) : std::make_unique<direct_port>(camera)) {}

    // Filled by the rig's constructor when there are settings. As the first member it is destroyed
    // last, which keeps the roots redirected until the module is gone.
    std::optional<private_registry> registry;
    standin::camera camera;
    std::unique_ptr<direct_port> port;
    svpcdig::grabber_pcdig grabber;
    svpcdig::camera_module module{*port, grabber};
    current_module_scope scope{module};
};

rig::rig(std::string_view model, const rig_options& options)
    : parts_(std::make_unique<parts>(model, options)) {
    // Must come before the first store_setting, which would otherwise write to the user's real
    // registry.
    if (!options.registry.empty())
        parts_->registry.emplace();
    for (const auto& [name, value] : options.registry)
        store_setting(settings_key + '\\' + name, value);

    if (options.start >= stage::initialised)
        require(init());
    if (options.start >= stage::opened)
        require(open());
}

rig::~rig() {
    // This body runs before parts_ is destroyed, so the module is still there to close the camera.
    if (handle_)
        sivo_close(handle_);
}

standin::camera& rig::camera() {
    return parts_->camera;
}

// Joins equal neighbours only: A, A, B, A becomes "A (2x); B; A". The mark "(rejected)" goes by
// the text of a line, so it appears wherever an equal line is among the rejected ones.
std::string rig::sent() {
    const auto lines = camera().take_traffic();
    const auto rejected = camera().take_rejected();
    std::string text;
    for (auto line = lines.begin(); line != lines.end();) {
        const auto next = std::find_if(line, lines.end(), [&](const auto& other) { return other != *line; });
        text += (line == lines.begin() ? "" : "; ") + *line;
        if (next - line > 1)
            text += " (" + std::to_string(next - line) + "x)";
        if (std::ranges::count(rejected, *line) > 0)
            text += " (rejected)";
        line = next;
    }
    return text;
}

std::uint32_t rig::updates() {
    std::int32_t flags = 0;
    if (handle_)
        sivo_queryupdate(handle_, &flags, nullptr);
    return static_cast<std::uint32_t>(flags);
}

std::uint32_t rig::error() const {
    return static_cast<std::uint32_t>(sivo_getlasterror(handle_, nullptr, 0));
}

// What earlier calls left behind is discarded first, so the outcome tells of this call alone.
// Whether there was a handle is noted before the call, because open() sets it during the call. The
// error is read on failure only; a success reports 0.
outcome rig::attempt(const std::function<bool()>& call) {
    const bool had_handle = handle_ != nullptr;
    sent();
    updates();
    parts_->port->set_error(0); // clears this thread's code in the slot
    const bool ok = call();
    // The flags that a new camera starts with are not the doing of its first open.
    return {.ok = ok, .sent = sent(), .updates = had_handle ? updates() : 0, .error = ok ? 0 : error()};
}

outcome rig::init() {
    const auto options = "regpath=" + settings_key;
    return attempt([&] { return sivo_init(nullptr, nullptr, parts_->registry ? options.c_str() : nullptr); });
}

outcome rig::open() {
    return attempt([&] { return sivo_open(&handle_, 0, nullptr); });
}

outcome rig::close() {
    return attempt([&] { return sivo_close(handle_); });
}

outcome rig::set_binning(int binning) {
    return attempt([&] { return sivo_setbinning(handle_, binning); });
}

outcome rig::set_trigger(int mode) {
    return attempt([&] { return sivo_settriggermode(handle_, mode); });
}

outcome rig::set_polarity(int polarity) {
    return attempt([&] { return sivo_settriggerpolarity(handle_, polarity); });
}

outcome rig::set_exposure(double seconds) {
    return attempt([&] { return sivo_setexposuretime(handle_, seconds); });
}

outcome rig::set_data_type(int type) {
    return attempt([&] { return sivo_setdatatype(handle_, type); });
}

outcome rig::set_scan_mode(int mode) {
    auto block = raw_block(0xC00001E4, 20).put(16, 0x1, mode);
    return attempt([&] { return extended(SIVO_EXT_SET_PARAMS, block); });
}

outcome rig::set_subarray(int hpos, int vpos, int hsize, int vsize) {
    return set_block(raw_block(0xC00001E2, 32)
                         .put(16, 0x1, hpos)
                         .put(20, 0x2, vpos)
                         .put(24, 0x4, hsize)
                         .put(28, 0x8, vsize));
}

// The float travels as its bit pattern, so 1.0f is stored as 0x3F800000 and not as the integer 1.
// set_feature_mode uses the same block but puts nothing at offset 24, where the value goes.
outcome rig::set_feature(int id, float value, std::uint32_t mode) {
    return set_block(raw_block(0xC00001E1, 28)
                         .put(16, 0, id)
                         .put(20, 0, static_cast<std::int32_t>(mode))
                         .put(24, 0, std::bit_cast<std::int32_t>(value)));
}

outcome rig::set_feature_mode(int id, std::uint32_t mode) {
    return set_block(
        raw_block(0xC00001E1, 28).put(16, 0x1, id).put(20, 0x2, static_cast<std::int32_t>(mode)));
}

// Takes a copy, so the caller's block stays as it was; get_block takes a reference because the
// caller wants the answer in it.
outcome rig::set_block(raw_block block) {
    return exchange_block(SIVO_EXT_SET_PARAMS, block);
}

outcome rig::get_block(raw_block& block) {
    return exchange_block(SIVO_EXT_GET_PARAMS, block);
}

bool rig::extended(int command, raw_block& block) const {
    return sivo_extended(handle_, command, block.data(), block.size()) == 1;
}

// The block is asked for what it reports after the attempt, once the call has had its chance to
// write into it.
outcome rig::exchange_block(int command, raw_block& block) {
    auto seen = attempt([&] { return extended(command, block); });
    seen.reported = block.reported();
    return seen;
}

// An empty remark means success all the way through, so a frame with wrong contents fails even
// when each sivo_* call succeeded. The frames are freed after a bad comparison too, and a failure
// to free them is added behind the earlier remark.
outcome rig::snap(const expected_frame& expected, int mode) {
    std::string remark;
    auto seen = attempt([&] {
        remark = capture(mode);
        if (remark.empty())
            remark = compare_newest_frame(expected);
        if (status() == SIVO_STATUS_READY && !sivo_freeframe(handle_))
            remark += "the frames were not freed";
        return remark.empty();
    });
    seen.remark = remark;
    return seen;
}

std::string rig::capture(int mode) {
    if (!sivo_precapture(handle_, mode) || !sivo_allocframe(handle_, mode == SIVO_CAPTURE_SNAP ? 1 : 3) ||
        !sivo_capture(handle_))
        return "no capture";
    std::int32_t events = SIVO_EVENT_FRAME_READY;
    // In software mode nobody else fires, so the rig does. If that fails, the wait is skipped and
    // "no frame" comes at once instead of after a minute. The result is kept rather than returned,
    // because the capture has to be stopped either way.
    const bool arrived = (trigger() != SIVO_TRIGGER_SOFTWARE || sivo_firetrigger(handle_)) &&
                         sivo_wait(handle_, &events, frame_patience_ms, nullptr);
    if (!sivo_idle(handle_))
        return "no idle";
    return arrived ? "" : "no frame";
}

std::string rig::compare_newest_frame(const expected_frame& expected) {
    // Checked before the comparison, which relies on the expected size to find its way through the
    // locked memory.
    if (const auto size = data_size(); size != std::array{expected.width, expected.height})
        return "the frame is " + std::to_string(size[0]) + " x " + std::to_string(size[1]);
    std::int32_t newest = 0;
    std::int32_t count = 0;
    std::int32_t row_bytes = 0;
    void* top = nullptr;
    if (!sivo_gettransferinfo(handle_, &newest, &count) || !sivo_lockdata(handle_, &top, &row_bytes, newest))
        return "no lock";
    // Two numbers are in play: newest picks the buffer to lock, while count - 1 is the frame's
    // number in the capture, starting at 0. After three frames the pattern of number 2 is
    // expected.
    auto remark = compare_frame(expected, count - 1, data_type(), top, row_bytes);
    sivo_unlockdata(handle_);
    return remark;
}

} // namespace support
