/*
 * Maps a DLL as an image and walks the tables that its headers point to. The image class turns
 * offsets from the start of the mapping into typed pointers, and the constructor copies the names
 * it finds into the exports and imports. The mapping lives only as long as the constructor, so
 * nothing in the result may point into it.
 */
#include "tests/support/win32/dll_tables.h"

#include <memory>
#include <stdexcept>
#include <windows.h>

namespace support {
namespace {

class image {
public:
    // The flag keeps the loader from calling DllMain and from loading the libraries that the file
    // imports.
    explicit image(const std::string& file)
        : module_(LoadLibraryExA(file.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES), FreeLibrary) {
        if (!module_)
            throw std::runtime_error{"cannot map " + file};
    }

    template <class T>
    const T* at(DWORD offset) const {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(module_.get()) + offset);
    }

    // Null when the image has no such table.
    template <class T>
    const T* table(int kind) const {
        const auto* headers = at<IMAGE_NT_HEADERS>(static_cast<DWORD>(at<IMAGE_DOS_HEADER>(0)->e_lfanew));
        const DWORD offset = headers->OptionalHeader.DataDirectory[kind].VirtualAddress;
        return offset ? at<T>(offset) : nullptr;
    }

private:
    std::shared_ptr<HINSTANCE__> module_;
};

} // namespace

dll_tables::dll_tables(const std::string& file) {
    const image dll{file};
    if (const auto* table = dll.table<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT)) {
        // A zero address is a gap in the ordinals and gets no entry. With a Base of 1, index 4 is
        // ordinal 5; the bare lookup creates it with an empty name.
        for (DWORD i = 0; i < table->NumberOfFunctions; ++i)
            if (dll.at<DWORD>(table->AddressOfFunctions)[i])
                exports[table->Base + i];
        // Appended, so that a second name for one ordinal shows.
        for (DWORD i = 0; i < table->NumberOfNames; ++i)
            exports[table->Base + dll.at<WORD>(table->AddressOfNameOrdinals)[i]] +=
                dll.at<char>(dll.at<DWORD>(table->AddressOfNames)[i]);
    }
    // The descriptors have no count; one without a name ends them.
    for (const auto* entry = dll.table<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT);
         entry && entry->Name; ++entry) {
        std::string name = dll.at<char>(entry->Name);
        imports.insert(CharLowerA(name.data()));
    }
}

} // namespace support
