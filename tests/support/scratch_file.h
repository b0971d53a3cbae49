// A file name that no other test uses, and the file's removal afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace support {

class scratch_file {
public:
    scratch_file() = default;
    ~scratch_file() {
        // With an error code the removal does not throw from the destructor, and a file that was
        // never written is no problem.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    const std::string& path() const { return path_; }

    // Empty when the file cannot be opened; binary, so line ends arrive unchanged.
    std::string contents() const {
        std::ifstream file{path_, std::ios::binary};
        return {std::istreambuf_iterator<char>{file}, {}};
    }

private:
    // Only a name is drawn here; the file is created by whoever writes to it.
    std::string path_ =
        (std::filesystem::temp_directory_path() / ("sivo-" + std::to_string(std::random_device{}())))
            .string();
};

} // namespace support
