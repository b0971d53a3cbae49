// The program camera_server: a simulated camera on a pseudo-terminal, until it is interrupted.
#include "standins/camera/linux/terminal_server.h"

#include <csignal>
#include <filesystem>
#include <iomanip>
#include <iostream>

namespace {

constexpr std::string_view usage = R"(Usage: camera_server [--model TEXT] [--version TEXT] [--link PATH]
       camera_server --list | --help

Serves a simulated camera on a pseudo-terminal, prints the terminal's path, and runs until interrupted.

  --model TEXT    the camera model (default: the first of --list)
  --version TEXT  its firmware version (default: as in --list)
  --link PATH     a symbolic link to the terminal, there while the server runs
  --list          show the models
)";

constexpr int exit_usage = 2;

void list_models() {
    for (const auto& model : standin::camera_models())
        std::cout << std::left << std::setw(18) << model.text << std::setw(9) << model.version << model.width
                  << " x " << model.height << ", " << model.depth << " bits"
                  << (model.channels > 1 ? ", colour\n" : "\n");
}

void serve(const std::string& model, const std::string& version, const std::filesystem::path& link) {
    // Blocked before the server's thread starts, so that only sigwait sees them.
    sigset_t endings;
    sigemptyset(&endings);
    for (const int ending : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endings, ending);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    standin::camera camera(model, version);
    // Declared after the camera, so it is destroyed before it.
    const standin::terminal_server server(camera);
    if (!link.empty()) {
        // Replaces a link left behind, even one whose target is gone. Anything else at that path
        // stays, and create_symlink throws.
        if (std::filesystem::is_symlink(link))
            std::filesystem::remove(link);
        std::filesystem::create_symlink(server.path(), link);
    }
    // The link already exists when the path appears, and std::endl flushes, so a program reading
    // through a pipe gets the path before the wait begins.
    std::cout << server.path() << std::endl;

    int received = 0;
    sigwait(&endings, &received);
    if (!link.empty())
        std::filesystem::remove(link);
}

} // namespace

// The handler covers the whole body, so an unknown model ends as a message and EXIT_FAILURE.
int main(int argc, char** argv) try {
    // The keys double as the list of options that take a value. An empty version selects the
    // model's own, and an empty link means none.
    std::map<std::string_view, std::string> options{
        {"--model", std::string(standin::camera_models().front().text)}, {"--version", ""}, {"--link", ""}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help") {
            std::cout << usage;
            return EXIT_SUCCESS;
        }
        if (word == "--list") {
            list_models();
            return EXIT_SUCCESS;
        }
        // `++i` runs only for a known option and steps to its value; a final "--link" without one
        // reaches argc and prints the usage. The next word is taken whatever it is, so "--model
        // --list" asks for a model called "--list".
        if (!options.contains(word) || ++i == argc) {
            std::cerr << usage;
            return exit_usage;
        }
        options[word] = argv[i];
    }
    serve(options["--model"], options["--version"], options["--link"]);
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "camera_server: " << error.what() << '\n';
    return EXIT_FAILURE;
}
