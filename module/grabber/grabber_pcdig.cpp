// Choosing and taking the board, and grabbing. Its timer and trigger are in grabber_pcdig_timing.cpp.
#include "module/grabber/grabber_pcdig.h"

#include "module/core/text.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "standins/board/ifc18.h"

#include <algorithm>

namespace svpcdig {
namespace {

constexpr const char* pcdig_type = "PCD";
constexpr const char* camlink_type = "LNK";
constexpr const char* configuration_file = "IFC-KLD.txt";
constexpr std::size_t slot_text_bytes = 32;
// Compared as a value, so a stored slot of 0 is still a real slot and only -1 means none.
constexpr int no_slot = -1;

constexpr int board_time_limit_ms = 15000;
constexpr int frame_wait_ms = 300;
constexpr std::uint32_t start_pause_ms = 5;
constexpr std::uint32_t stop_pause_ms = 10;
// A request for a single frame is passed to the board as two.
constexpr int shortest_finite_grab = 2;

namespace parameter {
constexpr int pixel_depth = 1;
constexpr int area_scan = 20;
constexpr int left = 22, width = 23;
constexpr int top = 24, height = 25;
constexpr int pixel_colour = 57;
constexpr int pcdig_alignment = 20498;
constexpr int camlink_alignment = 36877;
} // namespace parameter

constexpr int packed_high_alignment = 8;
constexpr int packed8_depth = 24;
constexpr int packed8_colour = 5;
constexpr int widest_table = 16;
constexpr int deep_pixel_table_mode = 2;

// Rounds up to the next depth in the list: 10 stored bits give 12, packed 8-bit colour has 24 and
// stays 24, and packed 10-bit colour has 30 and gets 32.
int board_depth(int stored_bits) {
    for (const int depth : {8, 12, 16, 24})
        if (stored_bits <= depth)
            return depth;
    return 32;
}

// The lines above the camera's depth are not driven, so the input tables mask them off.
void set_up_input_tables(CICamera& port, const pixel_format& format) {
    const int depth = board_depth(format.stored_bits);
    // 10 stored bits give the mask 0x3FF. The shift needs fewer than 32 bits, which holds for the
    // formats of pixel_format_of, whose largest is 30.
    std::uint32_t mask = (std::uint32_t{1} << format.stored_bits) - 1;
    const auto set_up = [&](int table) {
        // One table takes at most 16 bits, so depths 24 and 32 are cut to 16 here and need the
        // second table below.
        port.SetUpInputTable(table, std::min(depth, widest_table), depth >= widest_table);
    };
    const auto fill = [&](int table) {
        // The function captures nothing, so the mask reaches it through the pointer.
        port.FillInputTable(
            table, [](std::uint32_t value, void* bits) { return value & *static_cast<std::uint32_t*>(bits); },
            &mask);
    };

    set_up(0);
    fill(0);
    if (format.packed_high) {
        set_up(1);
        fill(1);
    }
    // Only packed colour gets this far, with depth 24 or 32. Table 0 is already set up, and table
    // 1 joins it in its own mode.
    if (depth > widest_table) {
        set_up(1);
        port.SetInputTableMode(1, deep_pixel_table_mode);
    }
}

} // namespace

grabber_pcdig::grabber_pcdig() : module_type_{pcdig_type} {
    // The same value that switch_trigger writes. That method is not run for a CamLink board, which
    // therefore has its value from here.
    timing_.split_exposure = 1;
}

grabber_pcdig::~grabber_pcdig() {
    // Called here because virtual calls made while this destructor runs still reach the overrides
    // of this class. In the destructor of the base class they would not.
    stop();
}

// ---- The board ----

void grabber_pcdig::init(int probe_index, const camera_settings& settings) {
    const std::scoped_lock guard{board_lock_};
    // These defaults stand when there are no registry settings: a PC-DIG board whose index is the
    // probe index.
    module_type_ = pcdig_type;
    board_index_ = probe_index;
    // The current directory may be another one by the time the board is opened, so it is
    // remembered now. create_capture_module and prepare_dmabuffer go back to it for their calls
    // into the library.
    saved_directory_ = platform::current_directory();
    if (!settings.registry)
        return;

    const registry_path& registry = *settings.registry;
    const std::string key = registry_path::numbered_key(probe_index);
    const std::string slot = registry.read_string(key, "slot", slot_text_bytes);
    // A text such as "LNK:1" sets both values, type LNK and index 1, and wins over the two
    // separate entries. A text without a colon is ignored.
    if (const auto colon = slot.find(':'); colon != std::string::npos) {
        module_type_ = slot.substr(0, colon);
        board_index_ = leading_int(slot.substr(colon + 1));
    } else if (const int camlink = registry.read_dword(key, "pccamlink.slot", no_slot); camlink != no_slot) {
        module_type_ = camlink_type;
        board_index_ = camlink;
    } else {
        board_index_ = registry.read_dword(key, "pcdig.slot", probe_index);
    }
}

bool grabber_pcdig::is_camlink() const {
    // Any other type, even an unknown one taken from the registry text, is handled as a PC-DIG
    // board.
    return module_type_ == camlink_type;
}

std::optional<std::string_view> grabber_pcdig::get_string(int id) const {
    // The lock covers the look at module_type_. The views returned point to string literals, so
    // they stay valid after it is released.
    const std::scoped_lock guard{board_lock_};
    switch (id) {
    case SIVO_STRING_BUS: return is_camlink() ? "CORECO PC-CamLink" : "CORECO PC-DIG";
    case SIVO_STRING_VENDOR: return "Keldara";
    case SIVO_STRING_DRIVER_VERSION: return "5.5";
    case SIVO_STRING_MODULE_VERSION: return "2.1.3.37";
    case SIVO_STRING_API_VERSION: return "2.1.3";
    default: return std::nullopt;
    }
}

std::uint32_t grabber_pcdig::get_capability() const {
    const std::scoped_lock guard{board_lock_};
    // The 0 also makes extended pass the trigger command on to the base class for a CamLink board.
    return is_camlink() ? 0 : SIVO_CAP_TRIGGER_SOFTWARE;
}

bool grabber_pcdig::create_capture_module() {
    const std::scoped_lock guard{board_lock_};
    const platform::scoped_directory directory{saved_directory_};
    const auto fail = [this](std::int32_t code) {
        IfxGetLastError(); // the library's number has no place in the API
        // Each failure below comes before a new port has been accepted, so only the module has to
        // be given up.
        module_.reset();
        return set_error(code);
    };

    IfxSetConsoleHandler([](const char*) {}); // the host's console is not ours to write to
    module_.reset(IfxCreateCaptureModule(module_type_.c_str(), board_index_, configuration_file));
    if (!module_)
        return fail(SIVO_ERR_SUBMODULE_MISSING);
    if (!module_->EnableJitGrabMemLock())
        return fail(SIVO_ERR_BUSY);
    port_ = module_->CameraPort(0);
    if (!port_)
        return fail(SIVO_ERR_SUBMODULE_MISSING);
    module_->SetTimeLimit(board_time_limit_ms);

    // Switches the trigger output on, fires it once and switches it off again. The unlocked
    // helpers are used because board_lock_ is already held: set_board_trigger and fire_trigger
    // would lock the same mutex again. port_ must be set by now, since pulse_trigger does not test
    // it.
    if (!is_camlink()) {
        switch_trigger(true);
        pulse_trigger();
        switch_trigger(false);
    }
    // For a CamLink board this is the first reading of the timer. For a PC-DIG board it also
    // covers a switch_trigger whose values were refused, as that skips its own reading.
    read_back_timing();
    return true;
}

void grabber_pcdig::release_capture_module() {
    const std::scoped_lock guard{board_lock_};
    grab_id_ = 0;
    // The port is only borrowed from the module, so the pointer is cleared along with it.
    // fire_trigger and set_param_block recognise a closed board by this null.
    port_ = nullptr;
    module_.reset();
}

void grabber_pcdig::delete_module::operator()(CICapMod* module) const {
    // The library created the module and has its own call to delete it. The header has only a
    // forward declaration of the class, so the deleter is defined here.
    IfxDeleteCaptureModule(module);
}

// ---- Buffers ----

board_limits grabber_pcdig::dma_limits() const {
    return {.buffers = 8, .bytes = 41'984'000};
}

// Registers buffers in order up to the first refusal and returns how many the board took, so the
// usable ones are the first of the span. Handles are appended: release_dmabuffer must run before
// the next call, or old handles would be counted too.
int grabber_pcdig::prepare_dmabuffer(std::span<void* const> buffers, const frame_layout& layout,
                                     int readout_kind) {
    const std::scoped_lock guard{board_lock_};
    const platform::scoped_directory directory{saved_directory_};
    buffer_handles_.reserve(buffers.size());
    for (void* buffer : buffers) {
        const IfcBuffer handle = module_->RegisterBuffer(buffer, static_cast<int>(layout.frame_bytes()));
        if (handle == 0)
            break;
        buffer_handles_.push_back(handle);
    }
    if (!buffer_handles_.empty()) {
        describe_acquisition(layout, readout_kind);
        apply_timing(); // values that the board cannot take were reported when they were set
    }
    return static_cast<int>(buffer_handles_.size());
}

void grabber_pcdig::describe_acquisition(const frame_layout& layout, int readout_kind) {
    const auto write = [this](int number, double value) { port_->WriteParameter(number, value, 0); };
    const pixel_format& format = layout.format;
    const int depth = board_depth(format.stored_bits);

    write(is_camlink() ? parameter::camlink_alignment : parameter::pcdig_alignment,
          format.packed_high ? packed_high_alignment : 0);
    write(parameter::pixel_depth, depth);
    // Only depth 24, packed 8-bit colour, gets a colour code. Packed 10-bit colour has depth 32
    // and is written as 0.
    write(parameter::pixel_colour, depth == packed8_depth ? packed8_colour : 0);
    write(parameter::left, static_cast<double>(layout.hoffset) + layout.line_skip);
    write(parameter::width, layout.padded_width());
    // The board counts stored rows. A planar image of 480 rows at offset 10 is described as 1440
    // rows starting at row 30.
    write(parameter::top, layout.voffset * format.channel_count);
    write(parameter::height, layout.height * format.channel_count);
    IfcAcquisition description;
    port_->DescribeAcquisition(&description, 1);
    set_up_input_tables(*port_, format);
    write(parameter::area_scan, readout_kind == SIVO_READOUT_LINE ? 0 : 1);
}

void grabber_pcdig::release_dmabuffer() {
    // Needs the module while there are handles, so this comes before release_capture_module.
    for (const IfcBuffer handle : buffer_handles_)
        module_->UnregisterBuffer(handle);
    buffer_handles_.clear();
}

// ---- Grabbing ----

bool grabber_pcdig::start_grab(std::span<void* const> buffers, std::optional<int> frames) {
    const int count = static_cast<int>(buffers.size());
    // A grab is finite only when each frame can have a buffer of its own. With 8 buffers, 5 frames
    // are grabbed as 5 and 1 as 2, while 12 frames, or no number at all, run endlessly until
    // stop_grab.
    finite_grab_ = frames && *frames <= count;
    const int total = finite_grab_ ? std::max(*frames, shortest_finite_grab) : IFC_ENDLESS;
    const IfcGrab grab = port_->Grab(0, buffers.data(), count, total, 0, 0, 0, 0);
    if (grab == 0)
        return set_error(SIVO_ERR_NO_RESOURCES);
    grab_id_ = grab;
    // Set only after the board has accepted the grab, so a failed start costs no pause in
    // stop_grab.
    board_runs_ = true;
    return true;
}

void grabber_pcdig::settle_grab() {
    if (finite_grab_)
        platform::sleep_ms(start_pause_ms);
}

void grabber_pcdig::stop_grab() {
    if (grab_id_ != 0)
        port_->GrabStop(grab_id_);
    // The exchange lets one caller alone see true, so repeated stops pause once per started grab.
    if (board_runs_.exchange(false))
        platform::sleep_ms(stop_pause_ms);
}

std::optional<int> grabber_pcdig::wait_buffer_filled() {
    void* address = nullptr;
    const int buffer = port_->GrabWaitFrame(grab_id_, &address, IFC_NEXT_FRAME, frame_wait_ms, 0, 0, 0, 0);
    // Buffer 0 is a valid answer, so only negative numbers become nothing. Each call waits 300 ms
    // at most, which lets the caller's loop turn even when no frame arrives.
    return buffer < 0 ? std::nullopt : std::optional{buffer};
}

void grabber_pcdig::hold_buffer(int buffer) {
    port_->GrabLock(grab_id_, buffer);
}

void grabber_pcdig::release_buffer(int buffer) {
    port_->GrabRelease(grab_id_, buffer);
}

} // namespace svpcdig
