// The plug-in as the imaging host has it: loaded by name, and known only by its exports.
#pragma once

#include "platform/library.h"

#include <sivo/host.h>

#include <stdexcept>
#include <string>

namespace standin {

// Making one throws std::runtime_error when the plug-in or one of its exports is missing.
class plugin {
    // These stand first because the members below are initialised with them.
    struct loaded_library : platform::library {
        loaded_library() {
            if (!load("ImbSivo"))
                throw std::runtime_error("cannot load the plug-in ImbSivo");
        }
    } library_;

    template <class FunctionPointer>
    FunctionPointer require(const char* name) const {
        if (const auto function = library_.find<FunctionPointer>(name))
            return function;
        throw std::runtime_error(std::string("the plug-in does not export ") + name);
    }

public:
#define PLUGIN_EXPORT(name) decltype(&::name) const name = require<decltype(&::name)>(#name)
    PLUGIN_EXPORT(OpenDriver);
    PLUGIN_EXPORT(CloseDriver);
    PLUGIN_EXPORT(GetDriverName);
    PLUGIN_EXPORT(GetDriverProvider);
    PLUGIN_EXPORT(GetDriverVersion);
    PLUGIN_EXPORT(GetMinTimeout);
    PLUGIN_EXPORT(GetMaxFrameRate);
    PLUGIN_EXPORT(GetDeviceCount);
    PLUGIN_EXPORT(SelectDevice);
    PLUGIN_EXPORT(SelectedDevice);
    PLUGIN_EXPORT(DeviceMessage);
    PLUGIN_EXPORT(GetDeviceName);
    PLUGIN_EXPORT(DeviceReady);
    PLUGIN_EXPORT(DeviceError);
    PLUGIN_EXPORT(GetFrameInfo);
    PLUGIN_EXPORT(GetSampleFormat);
    PLUGIN_EXPORT(Snapshot);
    PLUGIN_EXPORT(ASyncCapture);
    PLUGIN_EXPORT(ASyncStatus);
    PLUGIN_EXPORT(ASyncAbort);
    PLUGIN_EXPORT(SetContinuous);
    PLUGIN_EXPORT(GetContinuous);
    PLUGIN_EXPORT(ReadFrame);
    PLUGIN_EXPORT(ReadBuffer);
    PLUGIN_EXPORT(SetExposureTime);
    PLUGIN_EXPORT(GetExposureTime);
    PLUGIN_EXPORT(SetExposureMode);
    PLUGIN_EXPORT(GetExposureMode);
    PLUGIN_EXPORT(SetTriggerTimeout);
    PLUGIN_EXPORT(GetTriggerTimeout);
    PLUGIN_EXPORT(ShowConfigForm);
    PLUGIN_EXPORT(Execute);
#undef PLUGIN_EXPORT
};

// The answer of an export that gives a text.
template <class Function, class... Arguments>
std::string text_of(Function function, Arguments... arguments) {
    constexpr std::int32_t max_length = 255;
    char buffer[max_length + 1] = "";
    return function(buffer, max_length, arguments...);
}

} // namespace standin
