// The folder of the own module, which both systems cut from its file name.
#include "platform/library.h"

namespace platform {

std::string own_folder() {
    const std::string file = own_file_name();
    return file.substr(0, file.find_last_of("\\/") + 1);
}

} // namespace platform
