// A registry in one file, read afresh for every access so that all libraries and processes see the same.
#include "platform/registry.h"

#include "platform/linux/descriptor.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <map>
#include <sys/file.h>

namespace platform {
namespace {

std::string file_name() {
    if (const char* chosen = std::getenv("SIVO_REGISTRY"))
        return chosen;
    const char* home = std::getenv("HOME");
    return std::string{home ? home : "."} + "/.sivo-registry";
}

std::string lower_case(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Every name in it ends in one backslash, so a key's full name begins with those of the keys above it.
std::string full_name(registry_root root, const std::string& path) {
    // Indexed by registry_root, so the order must follow that enumeration.
    constexpr const char* root_names[] = {"hkcr", "hkcu", "hklm", "hku", "hkcc"};
    std::string name = root_names[static_cast<int>(root)] + ('\\' + lower_case(path) + '\\');
    name.erase(std::unique(name.begin(), name.end(), [](char a, char b) { return a == '\\' && b == '\\'; }),
               name.end());
    return name;
}

enum class intent { read, change };

// The file's contents, locked for as long as this lives. Each key is its quoted name and its number of
// values, and each value its quoted name, its type and its quoted bytes.
class store {
public:
    // Reading does not create the file: when it is missing, nothing can be parsed and `keys` stays
    // empty, which callers see as an empty registry.
    explicit store(intent wanted)
        : lock_(::open(file_.c_str(), O_CLOEXEC | (wanted == intent::change ? O_RDWR | O_CREAT : O_RDONLY),
                       S_IRUSR | S_IWUSR)) {
        // Readers share the lock, while a change excludes everyone from before its read until the
        // store is destroyed. The lock belongs to this one opening of the file, so it also works
        // between threads, but a thread that holds a changing store must not make a second store:
        // it would wait for itself.
        flock(lock_.get(), wanted == intent::change ? LOCK_EX : LOCK_SH);
        std::ifstream in{file_};
        // The host may have set a global locale that groups digits, and a size such as 1,234 would
        // not read back. Reading and writing therefore both use the classic one.
        in.imbue(std::locale::classic());
        std::string key, name, bytes;
        std::uint32_t type = 0;
        // Parsing stops at the first entry that does not fit the format. Taking keys[key] before
        // the values are read keeps a key whose count is 0.
        for (std::size_t count = 0; in >> std::quoted(key) >> count;)
            for (auto& values = keys[key]; count > 0 && in >> std::quoted(name) >> type >> std::quoted(bytes);
                 --count)
                values[name] = {static_cast<registry_type>(type), bytes};
    }

    // Rewrites the same file in place. A new file renamed over it would not carry the lock that
    // other stores are waiting for.
    bool save() const {
        std::ofstream out{file_};
        out.imbue(std::locale::classic());
        for (const auto& [key, values] : keys) {
            out << std::quoted(key) << ' ' << values.size() << '\n';
            for (const auto& [name, value] : values)
                out << "  " << std::quoted(name) << ' ' << static_cast<std::uint32_t>(value.type) << ' '
                    << std::quoted(value.bytes) << '\n';
        }
        // Flushing first lets an error in the last buffered bytes show in the result.
        return out.flush().good();
    }

    std::map<std::string, std::map<std::string, registry_value>> keys;

private:
    // Must stay declared before lock_, whose initialiser opens this name: members are initialised
    // in order of declaration.
    std::string file_ = file_name();
    descriptor lock_;
};

} // namespace

// Only the name is kept, no file or lock, so an open key blocks nobody and each access sees the
// current contents.
struct registry_key::native {
    std::string name;
    bool writable;
};

std::optional<registry_key> registry_key::open(registry_root root, const std::string& path) {
    const std::string name = full_name(root, path);
    const store stored{intent::read};
    const auto at_or_below = stored.keys.lower_bound(name);
    const bool exists =
        path.empty() || (at_or_below != stored.keys.end() && at_or_below->first.starts_with(name));
    if (!exists || path.starts_with('\\'))
        return std::nullopt;
    return registry_key{std::make_shared<native>(native{name, false})};
}

std::optional<registry_key> registry_key::create(registry_root root, const std::string& path) {
    if (path.starts_with('\\'))
        return std::nullopt;
    const std::string name = full_name(root, path);
    store stored{intent::change};
    // The file is rewritten only if the key was new.
    if (stored.keys.try_emplace(name).second && !stored.save())
        return std::nullopt;
    return registry_key{std::make_shared<native>(native{name, true})};
}

std::optional<registry_value> registry_key::read(const std::string& name) const {
    store stored{intent::read};
    // Indexing may add an empty key, but only to this copy, which is never saved.
    const auto& values = stored.keys[native_->name];
    const auto found = values.find(lower_case(name));
    return found != values.end() ? std::optional{found->second} : std::nullopt;
}

bool registry_key::write(const std::string& name, const registry_value& value) const {
    if (!native_->writable)
        return false;
    // One exclusive lock spans reading, changing and saving, so that two writers cannot undo each
    // other's values.
    store stored{intent::change};
    stored.keys[native_->name][lower_case(name)] = value;
    return stored.save();
}

} // namespace platform
