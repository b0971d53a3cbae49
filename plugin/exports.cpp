// The functions that the host calls. Each forwards to the one driver, and none lets an exception out.
#include "platform/library.h"
#include "plugin/dialog/desktop.h"
#include "plugin/driver.h"
#include "plugin/texts.h"

#include <sivo/host.h>

#include <functional>
#include <type_traits>

using namespace imbsivo;

namespace {

class TSystemLibrary final : public TSharedLibrary {
public:
    bool Load(const std::string& Name) override { return FLibrary.load(Name); }
    void Unload() override { FLibrary.unload(); }
    TEntryPoint Find(const char* Name) const override { return FLibrary.find<TEntryPoint>(Name); }

private:
    platform::library FLibrary;
};

TSivoDriver& Driver() {
    static TSystemLibrary Library;
    static TSivoDriver Instance{Library, SystemDesktop()};
    return Instance;
}

// After an exception the answer is that of a driver without a camera: 0, false or an empty text.
template <class TFunction, class... TArguments>
auto Guarded(TFunction Function, TArguments... Arguments) noexcept {
    using TResult = std::invoke_result_t<TFunction, TArguments...>;
    try {
        return Function(Arguments...);
    } catch (...) {
        return TResult();
    }
}

template <class TOperation, class... TArguments>
auto Call(TOperation Operation, TArguments... Arguments) noexcept {
    return Guarded([&] { return std::invoke(Operation, Driver(), Arguments...); });
}

std::string GetDriverFileVersion() {
    return platform::own_file_version().value_or("??");
}

void Store(int32_t* Target, int32_t Value) {
    if (Target)
        *Target = Value;
}

} // namespace

void SIVO_CALL OpenDriver() {
    Call(&TSivoDriver::OpenDriver);
}

void SIVO_CALL CloseDriver() {
    Call(&TSivoDriver::CloseDriver);
}

char* SIVO_CALL GetDriverName(char* Buffer, int32_t MaxLen) {
    return CopyText(Buffer, MaxLen, Guarded(LoadText, TText::DriverName));
}

char* SIVO_CALL GetDriverProvider(char* Buffer, int32_t MaxLen) {
    return CopyText(Buffer, MaxLen, "Corvane");
}

char* SIVO_CALL GetDriverVersion(char* Buffer, int32_t MaxLen) {
    return CopyText(Buffer, MaxLen, Guarded(GetDriverFileVersion));
}

int32_t SIVO_CALL GetMinTimeout() {
    return Call(&TSivoDriver::GetMinTimeout);
}

int32_t SIVO_CALL GetMaxFrameRate() {
    return Call(&TSivoDriver::GetMaxFrameRate);
}

int32_t SIVO_CALL GetDeviceCount() {
    return Call(&TSivoDriver::GetDeviceCount);
}

int32_t SIVO_CALL SelectDevice(int32_t Index) {
    Call(&TSivoDriver::SelectDevice, Index);
    return Index;
}

int32_t SIVO_CALL SelectedDevice() {
    return Call(&TSivoDriver::SelectedDevice);
}

char* SIVO_CALL DeviceMessage(char* Buffer, int32_t MaxLen, int32_t Code) {
    return CopyText(Buffer, MaxLen, ErrorText(Code));
}

char* SIVO_CALL GetDeviceName(char* Buffer, int32_t MaxLen) {
    return CopyText(Buffer, MaxLen, Call(&TSivoDriver::GetDeviceName));
}

THostBoolean SIVO_CALL DeviceReady() {
    return Call(&TSivoDriver::DeviceReady);
}

int32_t SIVO_CALL DeviceError() {
    return Call(&TSivoDriver::DeviceError);
}

void SIVO_CALL GetFrameInfo(int32_t* Width, int32_t* Height, int32_t* BitsPerSample,
                            int32_t* SamplesPerPixel) {
    const TFrameInfo Frame = Call(&TSivoDriver::GetFrameInfo);
    Store(Width, Frame.Width);
    Store(Height, Frame.Height);
    Store(BitsPerSample, Frame.BitsPerSample());
    Store(SamplesPerPixel, Frame.SamplesPerPixel());
}

int32_t SIVO_CALL GetSampleFormat() {
    return Call(&TSivoDriver::GetSampleFormat);
}

THostBoolean SIVO_CALL Snapshot() {
    return Call(&TSivoDriver::Snapshot);
}

THostBoolean SIVO_CALL ASyncCapture() {
    return Call(&TSivoDriver::ASyncCapture);
}

int32_t SIVO_CALL ASyncStatus() {
    return Call(&TSivoDriver::ASyncStatus);
}

void SIVO_CALL ASyncAbort() {
    Call(&TSivoDriver::ASyncAbort);
}

void SIVO_CALL SetContinuous(THostBoolean Continuous) {
    Call(&TSivoDriver::SetContinuous, Continuous != 0);
}

THostBoolean SIVO_CALL GetContinuous() {
    return Call(&TSivoDriver::GetContinuous);
}

void SIVO_CALL ReadFrame(void* Buffer) {
    Call(&TSivoDriver::ReadBuffer, THostRect{}, Buffer);
}

void SIVO_CALL ReadBuffer(THostRect Rect, void* Buffer) {
    Call(&TSivoDriver::ReadBuffer, Rect, Buffer);
}

int32_t SIVO_CALL SetExposureTime(int32_t Milliseconds) {
    return Call(&TSivoDriver::SetExposureTime, Milliseconds);
}

int32_t SIVO_CALL GetExposureTime() {
    return Call(&TSivoDriver::GetExposureTime);
}

int32_t SIVO_CALL SetExposureMode(int32_t Mode) {
    return Call(&TSivoDriver::SetExposureMode, Mode);
}

int32_t SIVO_CALL GetExposureMode() {
    return Call(&TSivoDriver::GetExposureMode);
}

void SIVO_CALL SetTriggerTimeout(int32_t Milliseconds) {
    Call(&TSivoDriver::SetTriggerTimeout, Milliseconds);
}

int32_t SIVO_CALL GetTriggerTimeout() {
    return Call(&TSivoDriver::GetTriggerTimeout);
}

int32_t SIVO_CALL ShowConfigForm(void* ParentWindow) {
    return Call(&TSivoDriver::ShowConfigForm, ParentWindow);
}

int32_t SIVO_CALL Execute(const char* Command, int32_t Param) {
    return Call(&TSivoDriver::Execute, Command ? Command : "", Param);
}
