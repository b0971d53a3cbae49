// The export and import tables of a built DLL, read without running it.
#pragma once

#include <map>
#include <set>
#include <string>

namespace support {

struct dll_tables {
    // Throws std::runtime_error when the file is no DLL.
    explicit dll_tables(const std::string& file);

    std::map<unsigned, std::string> exports; // by ordinal; one without a name has an empty text
    std::set<std::string> imports;           // the libraries, in lower case
};

} // namespace support
