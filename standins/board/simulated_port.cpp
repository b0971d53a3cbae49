/*
 * Plays a camera port: a thread of its own draws numbered test frames into the driver's buffers,
 * and the driver collects them with GrabWaitFrame. Grab checks the buffers, creates the grab's
 * state and starts the thread if need be; run then waits until may_deliver agrees and the frame is
 * due, and deliver draws it. All state is guarded by the rack's lock, and every change that a
 * waiter may depend on is announced through the rack's one condition variable. Only the drawing
 * itself happens unlocked, with drawing_ telling the others which buffer is in use.
 */
#include "standins/board/simulated_port.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace standin::board {
namespace {

using clock = std::chrono::steady_clock;

constexpr int depth_parameter = 1;
constexpr int left_parameter = 22, width_parameter = 23;
constexpr int top_parameter = 24, height_parameter = 25;
constexpr int trigger_enable_register = 116;
constexpr int trigger_fire_register = 178;

// Bounds the wait in step, so that a driver that never collects its frames fails a test instead of
// hanging it.
constexpr std::chrono::seconds longest_step{60};

template <class Value>
Value value_or_zero(const std::map<int, Value>& values, int number) {
    const auto found = values.find(number);
    return found == values.end() ? Value{} : found->second;
}

} // namespace

struct simulated_port::grab_state {
    struct buffer {
        void* address = nullptr;
        int locks = 0;
        // Set once a frame is complete, and cleared when GrabWaitFrame hands it out.
        std::optional<std::int64_t> unreported_frame{};
    };

    // An index out of range throws, and so does a negative one, which becomes a huge unsigned
    // number.
    buffer& at(int index) { return buffers.at(static_cast<std::size_t>(index)); }

    // The buffer whose turn it is, unless the driver has yet to take a frame from it.
    buffer* next_free() {
        // Only locked buffers are skipped; the first unlocked one decides. With three buffers,
        // turn 1 and buffer 1 locked, a buffer 2 that is still unreported gives null even if
        // buffer 0 is free, which keeps the buffers in turn.
        for (std::size_t tried = 0; tried < buffers.size(); ++tried) {
            const std::size_t index = (turn + tried) % buffers.size();
            buffer& candidate = buffers[index];
            if (candidate.locks == 0)
                return candidate.unreported_frame || &candidate == with_driver ? nullptr : &candidate;
        }
        return nullptr;
    }

    buffer* oldest_unreported() {
        // Frame numbers tell the age, not positions, since the turn wraps round and passes over
        // locked buffers.
        buffer* oldest = nullptr;
        for (buffer& candidate : buffers)
            if (candidate.unreported_frame &&
                (!oldest || candidate.unreported_frame < oldest->unreported_frame))
                oldest = &candidate;
        return oldest;
    }

    // True while the driver is inside GrabWaitFrame with nothing to collect. Outside real time,
    // this keeps the board from running ahead of the driver.
    bool driver_is_ready() { return driver_waits && !oldest_unreported(); }

    IfcGrab id;
    std::shared_ptr<const test_image> image;
    // IFC_ENDLESS is -1, which next_frame never equals, so such a grab has no last frame.
    int total;
    // The first frame is thus due one period after the start of the grab.
    clock::time_point last_due = clock::now();
    std::vector<buffer> buffers{};
    std::size_t turn = 0;
    std::int64_t next_frame = 0;
    // Counts what the driver has collected, not what was drawn; step measures its progress by it.
    std::int64_t reported = 0;
    int permits = 0; // triggers and steps that have not become frames yet
    // Tells those who still hold this state that the port has let go of it.
    bool stopped = false;
    bool driver_waits = false;
    // The buffer last handed out, which the board must not overwrite until the driver asks again.
    const buffer* with_driver = nullptr;
};

simulated_port::simulated_port(std::chrono::microseconds frame_period) : configured_period_{frame_period} {
    const std::scoped_lock guard{rack_.lock};
    rack_.ports.push_back(this);
}

simulated_port::~simulated_port() {
    {
        const std::scoped_lock guard{rack_.lock};
        std::erase(rack_.ports, this);
        rack_.ports.shrink_to_fit(); // or unloading the library would leak the rack's memory
        closing_ = true;
        rack_.changed.notify_all();
    }
    // Joined without the lock, which the thread needs in order to see closing_ and end.
    thread_.join();
}

IfcGrab simulated_port::Grab(int, void* const* buffers, int count, int total, int, int, int, int) {
    const auto guard = rack_.enter("Grab", count, total);
    const window area = current_window();
    // A grab that has delivered all its frames still counts as running, so GrabStop must come
    // before the next Grab.
    if (rack_.fails(fault::grab) || grab_ || !area.is_valid() || count < 1)
        return 0;

    if (!image_ || image_->area() != area)
        image_ = std::make_shared<test_image>(area, input_tables_[0]);
    auto grab =
        std::make_shared<grab_state>(grab_state{.id = ++rack_.last_handle, .image = image_, .total = total});
    for (void* address : std::span{buffers, static_cast<std::size_t>(count)}) {
        const auto holds_a_frame = [&](const auto& entry) {
            return entry.second.address == address && entry.second.bytes >= area.frame_bytes();
        };
        // Each buffer must begin exactly where a registered one does, and that one must have room
        // for a whole frame.
        if (std::ranges::none_of(registered_, holds_a_frame))
            return 0;
        grab->buffers.push_back({.address = address});
    }
    grab_ = grab;
    // The new thread cannot look at the grab before this call returns and releases the lock.
    if (!thread_.joinable())
        thread_.start([this] { run(); });
    rack_.changed.notify_all();
    return grab->id;
}

int simulated_port::GrabWaitFrame(IfcGrab id, void** address, int, int timeout_ms, int, int, int, int) {
    std::unique_lock guard{rack_.lock};
    const auto grab = running(id);
    if (!grab)
        return -1;

    // Asking for the next frame gives the previous buffer back to the board.
    grab->with_driver = nullptr;
    grab->driver_waits = true;
    rack_.changed.notify_all();
    rack_.changed.wait_for(guard, std::chrono::milliseconds{timeout_ms},
                           [&] { return grab->stopped || grab->oldest_unreported(); });
    grab->driver_waits = false;

    grab_state::buffer* filled = grab->oldest_unreported();
    // A stopped grab reports nothing more, even if a filled buffer is left.
    if (grab->stopped || !filled)
        return -1;
    filled->unreported_frame.reset();
    grab->with_driver = filled;
    ++grab->reported;
    *address = filled->address;
    return static_cast<int>(filled - grab->buffers.data());
}

void simulated_port::GrabLock(IfcGrab id, int index) {
    auto guard = rack_.enter("GrabLock", index);
    if (const auto grab = running(id)) {
        // The lock is counted before the wait, so that the thread cannot choose this buffer again
        // meanwhile.
        ++grab->at(index).locks;
        rack_.changed.wait(guard, [&] { return drawing_ != grab->at(index).address; });
        // Locking can also let a frame through: the turn may now pass over a buffer that held it
        // up.
        rack_.changed.notify_all();
    } else {
        // Another thread may be in the middle of stopping this grab.
        rack_.changed.wait(guard, [&] { return grab_ || !drawing_; });
    }
}

void simulated_port::GrabRelease(IfcGrab id, int index) {
    const auto guard = rack_.enter("GrabRelease", index);
    if (const auto grab = running(id)) {
        --grab->at(index).locks;
        rack_.changed.notify_all();
    }
}

void simulated_port::GrabStop(IfcGrab id) {
    auto guard = rack_.enter("GrabStop");
    // With grab_ empty the thread begins no further frame of this grab. One that it is drawing
    // keeps the state alive through its own pointer, and the wait below lets it finish.
    if (running(id))
        std::exchange(grab_, nullptr)->stopped = true;
    rack_.changed.notify_all();
    rack_.changed.wait(guard, [&] { return grab_ || !drawing_; });
}

void simulated_port::WriteParameter(int number, double value, int) {
    const auto guard = rack_.enter("WriteParameter", number, value);
    // Nobody is woken, because a running grab keeps the window that it started with.
    parameters_[number] = value;
}

double simulated_port::ReadParameter(int number, int) {
    const auto guard = rack_.enter("ReadParameter", number);
    return parameter_value(number);
}

void simulated_port::WriteRegister(int number, std::uint32_t value) {
    const auto guard = rack_.enter("WriteRegister", number, value);
    registers_[number] = value;
    // The value written does not matter. A trigger without a running grab, or while triggering is
    // off, is dropped rather than saved up.
    if (number == trigger_fire_register && grab_ && register_value(trigger_enable_register) == 1)
        ++grab_->permits;
    rack_.changed.notify_all();
}

std::uint32_t simulated_port::ReadRegister(int number) {
    const auto guard = rack_.enter("ReadRegister", number);
    return register_value(number);
}

void simulated_port::DescribeAcquisition(IfcAcquisition* description, int refresh) {
    const auto guard = rack_.enter("DescribeAcquisition", refresh);
    const window area = current_window();
    *description = {.width = area.width, .height = area.height, .bytes_per_pixel = area.bytes_per_pixel()};
}

void simulated_port::SetUpInputTable(int table, int depth, bool wide) {
    const auto guard = rack_.enter("SetUpInputTable", table, depth, wide);
    // The kept image was made with the old table, so the next Grab must make another.
    image_.reset();
    auto& entries = input_tables_.at(static_cast<std::size_t>(table));
    entries.resize(std::size_t{1} << depth);
    // A depth of 12 gives 4096 entries, 0 to 4095, each mapping to itself.
    std::iota(entries.begin(), entries.end(), std::uint16_t{0});
}

void simulated_port::FillInputTable(int table, IfcTableEntry entry, void* user) {
    const auto guard = rack_.enter("FillInputTable", table);
    image_.reset();
    std::uint32_t value = 0;
    // Called in rising order under the rack's lock, so the callback must not call the library. A
    // table that was never set up has no entries to fill.
    for (std::uint16_t& output : input_tables_.at(static_cast<std::size_t>(table)))
        output = static_cast<std::uint16_t>(entry(value++, user));
}

void simulated_port::SetInputTableMode(int table, int mode) {
    const auto guard = rack_.enter("SetInputTableMode", table, mode);
}

IfcBuffer simulated_port::register_buffer(void* address, int bytes) {
    // Buffers and grabs are numbered by one counter, which is raised first, so the first handle is
    // 1 and not 0.
    registered_[++rack_.last_handle] = {.address = address, .bytes = bytes};
    return rack_.last_handle;
}

std::uint32_t simulated_port::register_value(int number) const {
    const auto& stuck = rack_.settings.stuck_registers;
    return value_or_zero(stuck.contains(number) ? stuck : registers_, number);
}

double simulated_port::parameter_value(int number) const {
    return value_or_zero(parameters_, number);
}

bool simulated_port::step(std::unique_lock<std::mutex>& guard, int frames) {
    const auto grab = grab_;
    if (!grab)
        return false;
    // With 4 frames collected, a step of 2 waits for a count of 6.
    const std::int64_t goal = grab->reported + frames;
    grab->permits += frames;
    rack_.changed.notify_all();
    // The board may be closed meanwhile, so only the rack and the grab are looked at.
    rack_.changed.wait_for(guard, longest_step, [&] {
        return grab->stopped || (grab->reported >= goal && grab->driver_is_ready());
    });
    return grab->reported >= goal;
}

window simulated_port::current_window() const {
    const auto whole = [&](int number) {
        // Converting a double that an int cannot hold is undefined, hence the limits. Fractions
        // are cut off: 639.9 becomes 639.
        return static_cast<int>(std::clamp(parameter_value(number), -1e9, 1e9));
    };
    return {.depth = whole(depth_parameter),
            .left = whole(left_parameter),
            .top = whole(top_parameter),
            .width = whole(width_parameter),
            .height = whole(height_parameter)};
}

std::shared_ptr<simulated_port::grab_state> simulated_port::running(IfcGrab grab) const {
    return grab_ && grab_->id == grab ? grab_ : nullptr;
}

std::chrono::microseconds simulated_port::frame_period() const {
    // Without a period a stepped frame is due at once, and its permit alone decides when it comes.
    if (rack_.settings.pacing == pace::stepped)
        return {};
    return rack_.settings.frame_period.value_or(configured_period_);
}

bool simulated_port::needs_permit() const {
    return rack_.settings.pacing == pace::stepped || register_value(trigger_enable_register) == 1;
}

// Whether the next frame waits for nothing but its time.
bool simulated_port::may_deliver() const {
    if (!grab_ || grab_->next_frame == grab_->total || rack_.settings.faults.contains(fault::delivery))
        return false;
    if (needs_permit() && grab_->permits == 0)
        return false;
    // In real time a frame goes ahead even without a free buffer, and deliver counts it as lost.
    return rack_.settings.pacing == pace::real_time || (grab_->driver_is_ready() && grab_->next_free());
}

void simulated_port::run() {
    std::unique_lock guard{rack_.lock};
    while (!closing_) {
        if (!may_deliver()) {
            // After any wait the loop starts afresh, as the grab, the settings or closing_ may
            // have changed.
            rack_.changed.wait(guard);
            continue;
        }
        const auto now = clock::now();
        // With a period of 10 ms and the last frame due at 100, this one is due at 110. Sent at
        // 113, it leaves the next due at 120; sent at 125, it moves that to 135.
        const auto due = grab_->last_due + frame_period();
        if (now < due) {
            rack_.changed.wait_until(guard, due);
            continue;
        }
        // A little lateness is made up for. After a hold-up no camera would send a burst of frames.
        grab_->last_due = now - due < frame_period() ? due : now;
        deliver(guard);
    }
}

void simulated_port::deliver(std::unique_lock<std::mutex>& guard) {
    const auto grab = grab_;
    // A lost frame uses up its number too, so the pictures show the gap.
    const std::int64_t frame = grab->next_frame++;
    if (needs_permit())
        --grab->permits;
    grab_state::buffer* target = grab->next_free();
    if (!target) {
        ++rack_.lost_frames;
        return;
    }
    // May equal the number of buffers; next_free wraps it round.
    grab->turn = static_cast<std::size_t>(target - grab->buffers.data()) + 1;

    // Must be set before the lock is released, because GrabLock and GrabStop rely on it to wait
    // for the drawing.
    drawing_ = target->address;
    guard.unlock();
    grab->image->draw(target->address, frame);
    guard.lock();
    drawing_ = nullptr;

    target->unreported_frame = frame;
    rack_.changed.notify_all();
}

} // namespace standin::board
