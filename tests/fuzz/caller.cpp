/*
 * Plays a program that uses the camera library in any order: fuzz input decides which call comes
 * next and with what arguments, on a simulated camera and board. The constructor builds the rig,
 * run() opens the camera and makes one call a round until the input is used up, then puts a fixed
 * set of questions to whatever state is left. A refused call is no failure; what must hold is
 * passed to require(), which ends the process if it does not. The destructor closes the rig before
 * it counts the open boards.
 */
#include "tests/fuzz/caller.h"

#include "platform/registry.h"
#include "standins/board/control.h"
#include "tests/fuzz/lazy_threads.h"
#include "tests/support/private_registry.h"

#include <climits>
#include <cmath>

namespace fuzz {
namespace {

// Larger frames reach no other code, and drawing them would take most of the time.
constexpr std::int64_t most_pixels = 256 * 128;
constexpr int frame_patience_ms = 60'000;

// Once for the process, since a registry is a file here.
void store_settings() {
    // Constructed before `stored`, so the key below is written to the private registry. Both are
    // static: calls after the first change nothing.
    static const support::private_registry registry;
    [[maybe_unused]] static const bool stored = [] {
        const auto key =
            platform::registry_key::create(platform::registry_root::current_user, "Fuzz").value();
        key.write_dword("apiver", support::api_2_1_3);
        key.write_string("trigger.source.software", "I");
        key.write_string("trigger.source.external", "D");
        return true;
    }();
}

// The exports catch every exception, and leave this code for the whole module.
void require_nothing_thrown() {
    require(sivo_getlasterror(nullptr, nullptr, 0) != SIVO_ERR_UNREACH, "nothing is thrown");
}

int pixel_bytes(int data_type) {
    switch (data_type) {
    case SIVO_DATA_UINT16:
    case SIVO_DATA_INT16: return 2;
    case SIVO_DATA_BGR24:
    case SIVO_DATA_RGB24: return 3;
    case SIVO_DATA_BGR48:
    case SIVO_DATA_RGB48: return 6;
    default: return 1;
    }
}

// Reads an image's first and last byte, for the sanitizer to judge.
void touch_image(const void* top, std::int64_t row_step, std::array<int, 2> size, int bytes_per_pixel) {
    const std::int64_t row_bytes = std::int64_t{size[0]} * bytes_per_pixel;
    require(top && size[0] >= 1 && size[1] >= 1 && row_step >= row_bytes, "a locked frame has whole rows");
    const auto* image = static_cast<const volatile char*>(top);
    // For 16 by 8 pixels of 2 bytes with rows 40 bytes apart, the last byte is at 7 * 40 + 32 - 1
    // = 311; the padding after the last row is not touched.
    [[maybe_unused]] const int ends = image[0] + image[(size[1] - 1) * row_step + row_bytes - 1];
}

} // namespace

caller::caller(input& choices, const reply_filter& filter) : in_{choices} {
    static constexpr const char* versions[] = {"", "", "1.1a", "1.1c", "1.1B", "1.2", "1.03.40", "2.00"};
    store_settings();
    const auto& model = in_.pick(standin::camera_models());
    const auto make_port = [&](standin::camera& wired) { return std::make_unique<fuzz_port>(wired, filter); };
    rig_.emplace(model.text, support::rig_options{.version = in_.pick(versions),
                                                  .start = support::stage::powered,
                                                  .make_port = make_port});
    standin::board::set_pace(standin::board::pace::stepped);
}

caller::~caller() {
    // Members are destroyed only after this body, so without the reset the rig would still hold
    // the board at the check. The attached frames outlive the rig in either case.
    rig_.reset();
    require(standin::board::current_status().open_boards == 0, "the board is given back");
}

void caller::run(const std::string& options) {
    // A heap block that ends with the terminator, 13 bytes for "regpath=Fuzz", so that the
    // sanitizer sees a read past the string.
    const std::vector<char> exact(options.c_str(), options.c_str() + std::strlen(options.c_str()) + 1);
    sivo_init(nullptr, nullptr, exact.data());
    rig_->open();
    while (!in_.empty()) {
        // Looks back at the call before, so an exception is noticed one round later; the check
        // after the probe covers the last.
        require_nothing_thrown();
        make_call();
    }
    probe_final_state();
    require_nothing_thrown();
}

// A strange state shows only when something is computed from it, which chance alone would seldom ask for.
void caller::probe_final_state() {
    read_everything();
    get_every_block();
    for (const double seconds : {0.0, 3e-4, 0.004, 0.03, 0.11, 0.7, 45.0, 3e6, 1e300}) {
        double read_back = 0;
        if (sivo_setexposuretime(camera(), seconds) && sivo_getexposuretime(camera(), &read_back))
            require(!std::isnan(read_back), "an exposure is a number");
    }
    set_small_area();
    sivo_precapture(camera(), SIVO_CAPTURE_SNAP);
}

// Cases 0 to 26 are named, and the other 5 draws of 32 go to exchange_blocks. No case asks whether
// the camera is open or the last call worked, so calls out of order are tried too.
void caller::make_call() {
    switch (in_.below(32)) {
    case 0: read_everything(); break;
    case 1: sivo_setbinning(camera(), in_.number()); break;
    case 2: sivo_settriggermode(camera(), in_.number()); break;
    case 3: sivo_settriggerpolarity(camera(), in_.number()); break;
    case 4:
    case 5: sivo_setexposuretime(camera(), in_.real()); break;
    case 6: sivo_setdatatype(camera(), static_cast<std::int32_t>(in_.mask())); break;
    case 7: sivo_setbitstype(camera(), in_.number()); break;
    case 8: sivo_precapture(camera(), in_.below(3)); break;
    case 9: allocate_frames(); break;
    case 10: attach_frames(); break;
    case 11: in_.one_in(2) ? sivo_releasebuffer(camera()) : sivo_freeframe(camera()); break;
    case 12: capture(); break;
    case 13: sivo_idle(camera()); break;
    case 14: deliver_frame(); break;
    case 15: lock_data(in_.number()); break;
    case 16: lock_bits(in_.number()); break;
    case 17: in_.one_in(2) ? sivo_unlockbits(camera()) : sivo_unlockdata(camera()); break;
    case 18: {
        const auto set_range = in_.one_in(2) ? sivo_setbitsoutputlutrange : sivo_setbitsinputlutrange;
        // Drawn in a statement of its own: C++ leaves the order of a call's arguments open, and
        // the same input must give the same call with every compiler.
        const int max = in_.number();
        set_range(camera(), max, in_.number());
        break;
    }
    case 19: sivo_close(camera()); break;
    case 20: in_.one_in(4) ? rig_->init() : rig_->open(); break;
    case 21: take_picture(); break;
    case 22: set_small_area(); break;
    case 23: exchange_numbers(); break;
    case 24: exchange_pointers(); break;
    case 25:
    case 26: exchange_feature(); break;
    default: exchange_blocks();
    }
}

void caller::read_everything() {
    std::int32_t first = 0;
    std::int32_t second = 0;
    for (const auto getter :
         {sivo_getstatus, sivo_getdatatype, sivo_getbitstype, sivo_getbinning, sivo_gettriggermode,
          sivo_gettriggerpolarity, sivo_getdataframebytes, sivo_getframecount})
        getter(camera(), &first);
    double seconds = 0;
    sivo_getexposuretime(camera(), &seconds);
    sivo_getdatarange(camera(), &first, &second);
    sivo_gettransferinfo(camera(), &first, &second);
    sivo_getcapability(camera(), &first, in_.below(5));

    std::vector<char> text(static_cast<std::size_t>(in_.below(40)));
    sivo_getmodelinfo(0, SIVO_STRING_BUS + in_.below(9), text.data(), static_cast<std::int32_t>(text.size()));
}

// A call that leaves `size` untouched gives 0 by 0, which counts as small, so a camera without a
// size does not hold back the calls that depend on this.
bool caller::frames_are_small() const {
    sivo_size size{};
    sivo_getdatasize(camera(), &size);
    return std::int64_t{size.width} * size.height <= most_pixels;
}

void caller::allocate_frames() {
    // More than 6 are copied off the board, and no memory holds the last two.
    static constexpr int counts[] = {1, 2, 3, 6, 7, 0, -1, INT_MIN, INT_MAX - 1, INT_MAX};
    const int count = in_.pick(counts);
    if (frames_are_small())
        sivo_allocframe(camera(), count);
}

void caller::attach_frames() {
    std::vector<void*> table(static_cast<std::size_t>(in_.below(10)));
    std::int32_t frame_bytes = 0;
    if (!frames_are_small() || !sivo_getdataframebytes(camera(), &frame_bytes))
        return;
    // These addresses stay good when attached_frames_ grows, since a vector that is moved keeps
    // its heap block.
    for (void*& frame : table)
        frame = attached_frames_.emplace_back(static_cast<std::size_t>(frame_bytes)).data();
    sivo_attachbuffer(camera(), table.data(), static_cast<std::int32_t>(table.size() * sizeof(void*)));
}

void caller::capture() {
    std::int32_t frames = 0;
    if (sivo_getframecount(camera(), &frames) && frames > 0)
        begin_threads();
    sivo_capture(camera());
}

void caller::deliver_frame() {
    std::int32_t events = SIVO_EVENT_FRAME_READY;
    // Only a step that delivered a frame obliges sivo_wait to succeed; otherwise a trigger is
    // fired, which may let a later step deliver one.
    if (standin::board::step())
        require(sivo_wait(camera(), &events, frame_patience_ms, nullptr), "a delivered frame is announced");
    else
        sivo_firetrigger(camera());
}

void caller::lock_data(int frame) {
    void* top = nullptr;
    std::int32_t row_step = 0;
    // The frame is not unlocked here, so later calls can meet a locked frame until case 17 or
    // take_picture unlocks it.
    if (sivo_lockdata(camera(), &top, &row_step, frame))
        touch_image(top, row_step, rig_->data_size(), pixel_bytes(rig_->data_type()));
}

void caller::lock_bits(int frame) {
    void* top = nullptr;
    std::int32_t row_step = 0;
    std::int32_t type = 0;
    // touch_image wants a positive step, so the one from sivo_lockbits must be negative: -640
    // becomes 640, while a positive one breaks the promise of whole rows.
    if (sivo_lockbits(camera(), &top, &row_step, frame) && sivo_getbitstype(camera(), &type))
        touch_image(top, -row_step, rig_->data_size(), type == SIVO_BITS_BGR24 ? 3 : 1);
}

// The whole way in one step, which single calls would seldom find.
void caller::take_picture() {
    if (!frames_are_small())
        set_small_area();
    sivo_precapture(camera(), in_.below(2));
    allocate_frames();
    capture();
    deliver_frame();
    lock_data(SIVO_NEWEST_FRAME);
    lock_bits(SIVO_NEWEST_FRAME);
    sivo_unlockbits(camera());
    sivo_unlockdata(camera());
}

} // namespace fuzz
