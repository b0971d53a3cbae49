/* The video-driver interface that ImbSivo shows the imaging host.
 *
 * The host loads the plug-in by name and looks the functions up. It calls OpenDriver first, CloseDriver
 * last, and one function at a time.
 *
 * A function that gives a text copies at most MaxLen characters and a NUL into Buffer, and answers Buffer.
 * A null pointer or a negative MaxLen is never written through.
 *
 * Windows' multimedia header has an OpenDriver and a CloseDriver of its own: define WIN32_LEAN_AND_MEAN
 * before including <windows.h> beside this file. */
#ifndef SIVO_HOST_H
#define SIVO_HOST_H

#include "abi.h"

/* One byte: 0 or 1 as a result, and true unless 0 as an argument. */
typedef uint8_t THostBoolean;

/* Laid out like the RECT of Win32: Right and Bottom lie just outside the rectangle. */
typedef struct THostRect {
    int32_t Left, Top, Right, Bottom;
} THostRect;
SIVO_ASSERT_SIZE(THostRect, 16);

/* ASyncStatus */
#define HOST_CAPTURE_DONE    0
#define HOST_CAPTURE_PENDING 2

/* GetSampleFormat */
#define HOST_SAMPLES_UNSIGNED 0
#define HOST_SAMPLES_INTEGER  2 /* signed, or 32 bits wide */
#define HOST_SAMPLES_REAL     3

/* SetExposureMode and GetExposureMode */
#define HOST_TRIGGER_INTERNAL 0
#define HOST_TRIGGER_EXTERNAL 1

/* ShowConfigForm */
#define HOST_DIALOG_OK     1
#define HOST_DIALOG_CANCEL 2

/* ---- The driver ---- */

/* Loads the camera API, opens every camera, restores its settings and prepares it for snapshots. Trouble
 * with the API library is shown to the user in message boxes. Makes the plug-in's folder the current
 * directory. */
SIVO_API void SIVO_CALL OpenDriver(void);
/* Saves the settings and closes the cameras. */
SIVO_API void SIVO_CALL CloseDriver(void);
SIVO_API char* SIVO_CALL GetDriverName(char* Buffer, int32_t MaxLen);
SIVO_API char* SIVO_CALL GetDriverProvider(char* Buffer, int32_t MaxLen);
SIVO_API char* SIVO_CALL GetDriverVersion(char* Buffer, int32_t MaxLen);
/* How long Snapshot waits for a frame, in milliseconds. */
SIVO_API int32_t SIVO_CALL GetMinTimeout(void);
/* Advice to the host; the plug-in does not enforce it. */
SIVO_API int32_t SIVO_CALL GetMaxFrameRate(void);
/* Counts the cameras that failed to open, too. */
SIVO_API int32_t SIVO_CALL GetDeviceCount(void);
/* Answers Index even when there is no such camera and the selection stays. */
SIVO_API int32_t SIVO_CALL SelectDevice(int32_t Index);
SIVO_API int32_t SIVO_CALL SelectedDevice(void);
/* Words a code of DeviceError. */
SIVO_API char* SIVO_CALL DeviceMessage(char* Buffer, int32_t MaxLen, int32_t Code);

/* ---- The selected camera. Without one, these answer 0, false or an empty text. ---- */

SIVO_API char* SIVO_CALL GetDeviceName(char* Buffer, int32_t MaxLen);
SIVO_API THostBoolean SIVO_CALL DeviceReady(void);
/* Once after the camera failed to open or to change its capture mode: the SIVO_ERR_* code. Otherwise 0. */
SIVO_API int32_t SIVO_CALL DeviceError(void);
/* Without a camera: 0, 0, 16, 1. */
SIVO_API void SIVO_CALL GetFrameInfo(int32_t* Width, int32_t* Height, int32_t* BitsPerSample,
                                     int32_t* SamplesPerPixel);
/* Answers a HOST_SAMPLES_*. */
SIVO_API int32_t SIVO_CALL GetSampleFormat(void);

/* Takes a frame, or waits for the next one of a running stream. False when none came. */
SIVO_API THostBoolean SIVO_CALL Snapshot(void);
/* Starts a frame without waiting for it. True while streaming. */
SIVO_API THostBoolean SIVO_CALL ASyncCapture(void);
/* Answers a HOST_CAPTURE_*. */
SIVO_API int32_t SIVO_CALL ASyncStatus(void);
/* Abandons a single frame; a stream runs on. */
SIVO_API void SIVO_CALL ASyncAbort(void);
/* Starts or ends a stream, unless the user has switched streaming off. */
SIVO_API void SIVO_CALL SetContinuous(THostBoolean Continuous);
SIVO_API THostBoolean SIVO_CALL GetContinuous(void);

/* Copies the newest frame: rows packed, top row first, colours in the order red, green, blue. Buffer stays
 * as it is when there is no frame. */
SIVO_API void SIVO_CALL ReadFrame(void* Buffer);
/* Likewise for a part. An empty rectangle stands for the whole frame; one that is not inside the frame
 * copies nothing. */
SIVO_API void SIVO_CALL ReadBuffer(THostRect Rect, void* Buffer);

/* Ignores the sign. Answers 1 when done, else 0. */
SIVO_API int32_t SIVO_CALL SetExposureTime(int32_t Milliseconds);
/* In whole milliseconds, rounded down. */
SIVO_API int32_t SIVO_CALL GetExposureTime(void);
/* Takes a HOST_TRIGGER_*. Answers 1 when done or already so, else 0. */
SIVO_API int32_t SIVO_CALL SetExposureMode(int32_t Mode);
SIVO_API int32_t SIVO_CALL GetExposureMode(void);
/* How much longer Snapshot waits while the trigger is external. */
SIVO_API void SIVO_CALL SetTriggerTimeout(int32_t Milliseconds);
SIVO_API int32_t SIVO_CALL GetTriggerTimeout(void);

/* Shows the configuration dialog, modal over the HWND ParentWindow, and answers a HOST_DIALOG_*. The frames
 * taken so far are gone afterwards, and the frame's size and depth may have changed. */
SIVO_API int32_t SIVO_CALL ShowConfigForm(void* ParentWindow);

/* Commands, in any letter case. Any other answers 0.
 *     "getbinning"   answers the binning factor
 *     "setbinning"   sets it to Param; answers Param if that changed it, else 0
 *     "cooler"       switches the cooler off when Param is 0, else on; answers 0 */
SIVO_API int32_t SIVO_CALL Execute(const char* Command, int32_t Param);

#endif
