// The program host: does with the plug-in what the imaging host does, from the command line.
#include "standins/host/options.h"
#include "standins/host/picture.h"
#include "standins/host/plugin.h"

#include <iostream>

namespace standin {
namespace {

// Differs from EXIT_FAILURE, so a script can tell a wrong command line from a camera that failed.
constexpr int exit_usage = 2;

// The plug-in with its driver open. Closing it is what saves the camera's settings.
class open_driver : public plugin {
public:
    // The result of opening is not looked at here; a device error it leaves behind surfaces at the
    // first expect(). From then on every way out of run(), exceptions included, closes the driver.
    open_driver() { OpenDriver(); }
    ~open_driver() { CloseDriver(); }

    // Throws with the driver's own message, if it has one.
    void expect(bool done, const std::string& failure) const {
        // The device error is asked for even when done is true. That catches failures of earlier
        // calls whose results were ignored, as long as the driver still reports them.
        if (const std::int32_t code = DeviceError())
            throw std::runtime_error(failure + ": " + text_of(DeviceMessage, code));
        if (!done)
            throw std::runtime_error(failure);
    }
};

void set_up(const open_driver& driver, const host_options& options) {
    // Binning first, because it changes the exposure times that a camera can make.
    if (options.binning) {
        // The setting's own result is ignored. What counts is the binning read back, which must
        // equal the one asked for.
        driver.Execute("setbinning", *options.binning);
        driver.expect(driver.Execute("getbinning", 0) == *options.binning,
                      "the camera did not take that binning");
    }
    if (options.exposure_ms)
        driver.expect(driver.SetExposureTime(*options.exposure_ms),
                      "the camera did not take that exposure time");
    if (options.configure) {
        const bool accepted = driver.ShowConfigForm(nullptr) == HOST_DIALOG_OK;
        std::cout << "Dialog:   " << (accepted ? "OK" : "cancelled") << std::endl;
        // Cancelling the dialog is no failure. Passing true leaves only the device error to be
        // checked.
        driver.expect(true, "the camera is not ready after the dialog");
    }
}

picture describe_frame(const open_driver& driver) {
    picture frame;
    // Runs after set_up(), because binning and the dialog can change the frame size. The picture
    // filled here later decides the size of the buffer.
    driver.GetFrameInfo(&frame.width, &frame.height, &frame.bits_per_sample, &frame.samples_per_pixel);
    driver.expect(frame.width > 0 && frame.height > 0, "the camera has no frame size");
    std::cout << "Frame:    " << frame.width << " x " << frame.height << ", " << frame.bits_per_sample
              << " bits, " << (frame.samples_per_pixel == 1 ? "grey" : "colour") << '\n'
              << "Binning:  " << driver.Execute("getbinning", 0) << '\n'
              << "Exposure: " << driver.GetExposureTime() << " ms" << std::endl;
    return frame;
}

void take_frame(const open_driver& driver, picture& frame) {
    driver.expect(driver.Snapshot(), "the camera delivered no frame");
    // ReadFrame gets a bare pointer and no length, so the buffer must have its full size before
    // the call.
    frame.bytes.resize(frame.byte_count());
    driver.ReadFrame(frame.bytes.data());
}

// Every frame is read into the same picture, so the last one is what run() saves. If a frame
// fails, the exception skips the switch back to single frames and the driver is closed while
// unwinding.
void stream_frames(const open_driver& driver, std::int32_t count, picture& frame) {
    driver.SetContinuous(true);
    driver.expect(driver.GetContinuous(), "the camera does not stream");
    for (std::int32_t taken = 0; taken < count; ++taken)
        take_frame(driver, frame);
    driver.SetContinuous(false);
    std::cout << "Streamed: " << count << " frames" << std::endl;
}

// Opens the driver, applies the options, reads the frame's shape, takes the frames and saves one
// picture, in that order.
void run(const host_options& options) {
    // Opening the driver changes the current directory.
    const std::filesystem::path start = std::filesystem::current_path();

    const open_driver driver;
    std::cout << "Driver:   " << text_of(driver.GetDriverName) << ' ' << text_of(driver.GetDriverVersion)
              << " by " << text_of(driver.GetDriverProvider) << std::endl;
    driver.expect(driver.GetDeviceCount() > 0, "no camera is available");
    std::cout << "Camera:   " << text_of(driver.GetDeviceName) << std::endl;

    set_up(driver, options);
    picture frame = describe_frame(driver);
    if (options.frames)
        stream_frames(driver, *options.frames, frame);
    else
        take_frame(driver, frame);

    // An extension in the given name is kept; "shot" gets the one that suits the frame.
    const std::string file =
        options.output + (std::filesystem::path(options.output).has_extension() ? "" : frame.extension());
    // A relative name is resolved against the directory the program was started in. An absolute
    // one replaces start altogether.
    save_picture(frame, start / file);
    std::cout << "Picture:  " << file << std::endl;
}

} // namespace
} // namespace standin

// The try covers the whole body, so errors from parsing and from the camera end up in the same
// handlers. std::invalid_argument must be caught first, because it is also a std::exception and
// would otherwise never lead to the usage text.
int main(int argc, char** argv) try {
    const standin::host_options options = standin::parse_host_options({argv + 1, argv + argc});
    if (options.help)
        std::cout << standin::host_usage;
    else
        standin::run(options);
    return EXIT_SUCCESS;
} catch (const std::invalid_argument& error) {
    std::cerr << "host: " << error.what() << "\n\n" << standin::host_usage;
    return standin::exit_usage;
} catch (const std::exception& error) {
    std::cerr << "host: " << error.what() << '\n';
    return EXIT_FAILURE;
}
