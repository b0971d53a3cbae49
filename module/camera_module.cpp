#include "module/camera_module.h"

#include "module/core/option_list.h"
#include "module/core/registry_path.h"

#include <optional>

namespace svpcdig {
namespace {

// Room for the registry's texts, with their NULs.
constexpr std::size_t cmdline_size = 256;
constexpr std::size_t text_size = 64;

// The module's settings lie in the key itself, and a slot's in its sub-key, where they default to the
// module's.
camera_settings read_settings(const registry_path* registry, std::string_view key,
                              const camera_settings& base) {
    if (!registry)
        return base;
    camera_settings settings{
        .apiver = registry->read_dword(key, "apiver", base.apiver),
        .cmdline = registry->read_string(key, "cmdline", cmdline_size),
        .registry = registry,
        .trigger_source_software =
            registry->read_string(key, "trigger.source.software", text_size, base.trigger_source_software),
        .trigger_source_external =
            registry->read_string(key, "trigger.source.external", text_size, base.trigger_source_external),
    };
    if (!base.cmdline.empty())
        settings.cmdline += (settings.cmdline.empty() ? "" : "|") + base.cmdline;
    return settings;
}

std::string read_camera_id(const registry_path* registry, int index) {
    const std::string key = registry_path::numbered_key(index);
    std::string default_id = default_port_name(index);
    if (!registry || registry->read_dword(key, "disable", 0) != 0) // all that "disable" has ever disabled
        return default_id;
    return registry->read_string(key, "camera.id", text_size, default_id);
}

// Gives a wrong reply a second chance, as it may be left over from before. Silence means there is no camera.
std::optional<std::string> query_camera_identity(commport& port, const std::string& name) {
    constexpr int attempts = 2;
    const std::string echo = name + ' ';
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::string reply = port.write('?' + name + '\r') ? port.read_line(text_size - 1) : "";
        if (reply.empty())
            break;
        if (reply.starts_with(echo)) // the text ends at a NUL, as the camera's firmware ends it
            return reply.substr(echo.size(), reply.find('\0', echo.size()) - echo.size());
    }
    return std::nullopt;
}

// Keeps an open port only until the end of a scope.
class port_closer {
public:
    explicit port_closer(commport& port) : port_{port} {}
    ~port_closer() { port_.close(); }

private:
    commport& port_;
};

} // namespace

camera_module::~camera_module() {
    if (has_open_camera())
        camera_slots_.front().close();
    // Both outlive the slots' error tables.
    port_.report_errors_to(nullptr);
    grabber_.report_errors_to(nullptr);
}

int camera_module::init(const char* options) {
    const auto regpath = option_list{options ? options : ""}.value_of("regpath");
    std::optional<registry_path> registry;
    if (regpath)
        registry.emplace(*regpath);
    const camera_settings shared = read_settings(registry ? &*registry : nullptr, "", {});

    // An open camera has the port, and is left in peace.
    if (!has_open_camera()) {
        grabber_.init(0, shared);
        if (set_up_slot(0, shared, regpath && !regpath->empty() ? shared.registry : nullptr))
            return 1;
    }
    set_module_error(SIVO_ERR_DRIVER_NOT_INSTALLED);
    return 0;
}

bool camera_module::set_up_slot(int index, const camera_settings& shared,
                                const registry_path* port_registry) {
    camera_slot& slot = camera_slots_.at(static_cast<std::size_t>(index));
    camera_settings settings = read_settings(shared.registry, registry_path::numbered_key(index), shared);

    port_.configure(index, port_registry);
    if (!port_.open())
        return false;
    const port_closer until_sivo_open{port_};
    slot.connect(port_, grabber_);

    const auto model = query_camera_identity(port_, "CAI T");
    const auto version = model ? query_camera_identity(port_, "VER") : std::nullopt;
    if (!model || !version)
        return false;
    settings.model = *model;
    settings.version = *version;

    return slot.create_camera(settings) && slot.with_camera([&](serial_camera& camera) {
        camera.set_camera_id(read_camera_id(shared.registry, index));
        return true;
    });
}

camera_slot* camera_module::slot_named(sivo_camera_handle handle) {
    for (camera_slot& slot : camera_slots_)
        if (handle_of(slot) == handle)
            return &slot;
    set_module_error(SIVO_ERR_INVALID_HANDLE);
    return nullptr;
}

camera_slot* camera_module::ready_slot(int index) {
    const auto position = static_cast<std::size_t>(index);
    if (position < camera_slots_.size() && camera_slots_[position].is_ready())
        return &camera_slots_[position];
    set_module_error(SIVO_ERR_SUBMODULE_MISSING);
    return nullptr;
}

bool camera_module::set_module_error(std::int32_t code) {
    const std::scoped_lock guard{error_lock_};
    module_error_ = failure::now(code);
    return false;
}

std::int32_t camera_module::last_error(const camera_slot* slot) const {
    const failure in_slot = slot ? slot->get_error() : failure{};
    const std::scoped_lock guard{error_lock_};
    return in_slot.serial > module_error_.serial ? in_slot.code : module_error_.code;
}

} // namespace svpcdig
