// What a test can see of the simulated board and do to it. There is one such state per process.
#pragma once

#include "ifc18_export.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace standin::board {

// Takes back every fault and setting made here, forgets the calls so far and starts to record calls.
IFC_API void reset();

// The calls since the last `take_calls`, such as "WriteRegister(117, 0)" or "Grab(5, -1)". Addresses,
// handles and reserved arguments are left out, and so is GrabWaitFrame.
IFC_API std::vector<std::string> take_calls();
// Recording takes memory, so it is off until asked for.
IFC_API void record_calls(bool on);

enum class fault {
    creation,    // IfxCreateCaptureModule
    memory_lock, // EnableJitGrabMemLock
    camera_port,
    grab,
    delivery, // no frame comes
};
IFC_API void set_fault(fault which, bool on = true);
// Refuses a buffer while `buffers` are registered.
IFC_API void limit_registration(int buffers);
// The register reads as `value`, whatever is written.
IFC_API void stick_register(int number, std::uint32_t value);

// While the board trigger is enabled, each frame also needs a trigger.
enum class pace {
    patient,   // the default: a frame that is due waits for the driver, so a loaded machine loses none
    real_time, // a frame that is due and finds no free buffer is lost
    stepped,   // frames come from `step` alone
};
IFC_API void set_pace(pace how);
// Holds over the configuration file's line "frame_period_us = N", and over the default of 10 ms.
IFC_API void set_frame_period(std::chrono::microseconds period);
// Delivers frames, and returns when the driver has asked for one more or has stopped the grab. It stops a
// snap just before it records the last frame, so wait for that one. False if not all were delivered.
IFC_API bool step(int frames = 1);

struct status {
    int open_boards = 0;
    int registered_buffers = 0;
    bool grabbing = false;
    std::int64_t lost_frames = 0; // since `reset`
};
IFC_API status current_status();

// Of the board that was opened last, without recording a call; 0 when none is open.
IFC_API std::uint32_t register_value(int number);
IFC_API double parameter_value(int number);

} // namespace standin::board
