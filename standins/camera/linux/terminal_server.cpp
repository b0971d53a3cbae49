/*
 * Runs one thread that waits on two pseudo-terminals and an eventfd, gathers input into lines
 * ended by a carriage return, and answers each line on the terminal it came from. Plain lines go
 * to the camera, whose reply chunks are sent after their pauses; lines with '!' are handled here
 * or by answer_control_line. The destructor writes to the eventfd and then joins the thread.
 * Nothing reads that eventfd, so once written it stays readable and cuts short every later wait.
 */
#include "standins/camera/linux/terminal_server.h"

#include "standins/camera/remote_control.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace standin {
namespace {

constexpr int open_flags = O_RDWR | O_NOCTTY | O_CLOEXEC;
// A serial line does not wait for its listener: what finds no room for this long is lost.
constexpr int send_patience_ms = 5000;

// Must wrap the system call directly, because the exception is built from errno and another call
// in between could change it.
int checked(int result) {
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), "pseudo-terminal");
    return result;
}

std::string unlock_far_end(int near_end) {
    std::array<char, 64> path{};
    checked(grantpt(near_end));
    checked(unlockpt(near_end));
    // ptsname_r reports failure as a positive error number, so the sign is flipped to make
    // checked() throw.
    checked(-ptsname_r(near_end, path.data(), path.size()));
    return path.data();
}

} // namespace

terminal_server::descriptor::descriptor(int number) : number_(checked(number)) {}

terminal_server::descriptor::~descriptor() {
    close();
}

// The exchange leaves -1 behind, so closing twice, or destroying after an early close, does
// nothing.
void terminal_server::descriptor::close() {
    if (number_ >= 0)
        ::close(std::exchange(number_, -1));
}

// Each initializer needs the one before it, so the member order in the class matters. The near end
// is non-blocking because take_input() reads both terminals whichever of them woke the thread.
terminal_server::terminal::terminal()
    : near_end(posix_openpt(open_flags | O_NONBLOCK)), path(unlock_far_end(near_end.get())),
      far_end(open(path.c_str(), open_flags)) {
    termios settings{};
    // Raw mode stops echo, line editing and the translation of '\r', which would otherwise alter
    // the bytes on their way.
    checked(tcgetattr(far_end.get(), &settings));
    cfmakeraw(&settings);
    checked(tcsetattr(far_end.get(), TCSANOW, &settings));
}

// The thread uses all the other members, so thread_ has to stay the last one declared.
terminal_server::terminal_server(camera& served)
    : camera_(served), stop_(eventfd(0, EFD_CLOEXEC)), thread_([this] { serve(); }) {}

terminal_server::~terminal_server() {
    eventfd_write(stop_.get(), 1);
    thread_.join();
}

void terminal_server::serve() {
    while (!stopped_within({})) {
        std::array<pollfd, 3> sources{{{port_.near_end.get(), POLLIN, 0},
                                       {control_.near_end.get(), POLLIN, 0},
                                       {stop_.get(), POLLIN, 0}}};
        poll(sources.data(), sources.size(), -1);
        take_input(port_);
        take_input(control_);
    }
}

void terminal_server::take_input(terminal& from) {
    std::array<char, 1024> bytes{};
    const auto count = read(from.near_end.get(), bytes.data(), bytes.size());
    if (count <= 0)
        return;
    // A read may end in mid-line: "!con" waits in unfinished_line until "trol\r" completes it.
    for (const char c : std::string_view(bytes.data(), static_cast<std::size_t>(count))) {
        if (c == '\r')
            answer(from, std::exchange(from.unfinished_line, {}));
        else
            from.unfinished_line += c;
    }
}

void terminal_server::answer(const terminal& to, const std::string& line) {
    if (line == "!control")
        return send(to, control_.path + '\r');
    if (line == "!unplug") {
        // Closing the near end hangs up the line for whoever has the far end open.
        port_.near_end.close();
        return send(to, "ok\r");
    }
    if (line.starts_with('!'))
        return send(to, answer_control_line(camera_, line) + '\r');
    // After a stop, the chunks still left are skipped without their pauses.
    for (const auto& chunk : camera_.receive(line + '\r'))
        if (!stopped_within(chunk.pause))
            send(to, chunk.bytes);
}

void terminal_server::send(const terminal& to, std::string_view bytes) const {
    while (!bytes.empty()) {
        std::array<pollfd, 2> waits{{{to.near_end.get(), POLLOUT, 0}, {stop_.get(), POLLIN, 0}}};
        poll(waits.data(), waits.size(), send_patience_ms);
        // A write may take only part of the bytes, and the loop sends the rest. If the wait ran
        // out with no room, the non-blocking write fails and the remainder is dropped.
        const auto count = write(to.near_end.get(), bytes.data(), bytes.size());
        if (count <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

bool terminal_server::stopped_within(std::chrono::milliseconds time) const {
    pollfd stop{stop_.get(), POLLIN, 0};
    // A negative timeout would make poll wait forever, so it is raised to 0, which only looks at
    // the signal.
    return poll(&stop, 1, std::max(0, static_cast<int>(time.count()))) > 0;
}

} // namespace standin
