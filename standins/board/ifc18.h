// The board library as the camera module uses it. Any thread may make any call.
#pragma once

#include "ifc18_export.h"

#include <cstdint>

using IfcBuffer = std::uint32_t; // 0 is none
using IfcGrab = std::uint32_t;   // 0 is none
using IfcConsoleHandler = void (*)(const char* message);
using IfcTableEntry = std::uint32_t (*)(std::uint32_t value, void* user);

constexpr int IFC_ENDLESS = -1;
constexpr int IFC_NEXT_FRAME = -1;

struct IfcAcquisition {
    int width = 0, height = 0;
    int bytes_per_pixel = 0;
};

// One camera connector of a board. Arguments named `reserved` are 0.
class CICamera {
public:
    // Starts to fill registered buffers in turn with `total` frames, or IFC_ENDLESS. 0 on failure.
    virtual IfcGrab Grab(int reserved0, void* const* buffers, int count, int total, int reserved1,
                         int reserved2, int reserved3, int reserved4) = 0;
    // The index of the next filled buffer, oldest first. The board leaves that buffer alone until the next
    // call. Negative when none came in time, and at once when the grab is stopped.
    virtual int GrabWaitFrame(IfcGrab grab, void** address, int frame, int timeout_ms, int reserved0,
                              int reserved1, int reserved2, int reserved3) = 0;
    // The board passes over a locked buffer, and finishes a frame it has begun there first. Locks nest.
    virtual void GrabLock(IfcGrab grab, int index) = 0;
    virtual void GrabRelease(IfcGrab grab, int index) = 0;
    // No buffer is written once this returns. A grab may be stopped again.
    virtual void GrabStop(IfcGrab grab) = 0;

    virtual void WriteParameter(int number, double value, int index) = 0;
    virtual double ReadParameter(int number, int index) = 0;
    virtual void WriteRegister(int number, std::uint32_t value) = 0;
    virtual std::uint32_t ReadRegister(int number) = 0;
    virtual void DescribeAcquisition(IfcAcquisition* description, int refresh) = 0;

    // Input look-up tables 0 and 1. Setting one up gives it 2^depth entries that change nothing.
    virtual void SetUpInputTable(int table, int depth, bool wide) = 0;
    virtual void FillInputTable(int table, IfcTableEntry entry, void* user) = 0;
    virtual void SetInputTableMode(int table, int mode) = 0;

protected:
    ~CICamera() = default;
};

// One board.
class CICapMod {
public:
    virtual int EnableJitGrabMemLock() = 0; // non-zero on success
    virtual CICamera* CameraPort(int port) = 0;
    virtual void SetTimeLimit(int milliseconds) = 0;
    virtual IfcBuffer RegisterBuffer(void* address, int bytes) = 0;
    virtual void UnregisterBuffer(IfcBuffer buffer) = 0;

protected:
    ~CICapMod() = default;
};

extern "C" {
IFC_API void IfxSetConsoleHandler(IfcConsoleHandler handler);
// `type` is "PCD" or "LNK". The configuration file is looked for in the current directory. Null on failure.
IFC_API CICapMod* IfxCreateCaptureModule(const char* type, int index, const char* configuration_file);
IFC_API void IfxDeleteCaptureModule(CICapMod* module);
IFC_API int IfxGetLastError();
}
