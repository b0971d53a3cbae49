/* The SIVO camera API.
 *
 * Every function answers 1 for success and 0 for failure, unless it says otherwise, and
 * sivo_getlasterror then tells the calling thread why. The way to a picture is
 *
 *     sivo_init, sivo_open, (settings), sivo_precapture, sivo_allocframe, sivo_capture, sivo_wait,
 *     sivo_lockdata, sivo_unlockdata, sivo_idle, sivo_freeframe, sivo_close.
 *
 * Any thread may call any function, except that nothing else may run during sivo_init. */
#ifndef SIVO_SIVO_H
#define SIVO_SIVO_H

#include "abi.h"
#include "blocks.h"
#include "constants.h"
#include "errors.h"
#include "extended.h"

typedef struct sivo_camera* sivo_camera_handle;

/* Laid out like the SIZE of Win32. */
typedef struct sivo_size {
    int32_t width, height;
} sivo_size;
SIVO_ASSERT_SIZE(sivo_size, 8);

/* ---- Finding and opening a camera ---- */

/* Looks for cameras. `options` is null or "name=value|name=value"; its "regpath" names the registry key
 * that holds the module's settings. Fails while a camera is open. */
SIVO_API int32_t SIVO_CALL sivo_init(void* reserved, int32_t* count, const char* options);
/* Does nothing. */
SIVO_API int32_t SIVO_CALL sivo_uninit(void* reserved1, void* reserved2);
/* sivo_getstring for a camera that need not be open. */
SIVO_API int32_t SIVO_CALL sivo_getmodelinfo(int32_t index, int32_t string_id, char* text, int32_t length);
SIVO_API int32_t SIVO_CALL sivo_open(sivo_camera_handle* camera, int32_t index, void* reserved);
/* Ends any capture and frees the frames, locked or not. */
SIVO_API int32_t SIVO_CALL sivo_close(sivo_camera_handle camera);
/* Answers the code of the latest failure, 0 if there was none. `text`, if given, is emptied. */
SIVO_API int32_t SIVO_CALL sivo_getlasterror(sivo_camera_handle camera, char* text, int32_t length);

/* ---- What the camera is and can do ---- */

/* Copies a SIVO_STRING_* text, cut to `length` bytes with its NUL. */
SIVO_API int32_t SIVO_CALL sivo_getstring(sivo_camera_handle camera, int32_t string_id, char* text,
                                          int32_t length);
/* `kind` is a SIVO_QUERY_*. */
SIVO_API int32_t SIVO_CALL sivo_getcapability(sivo_camera_handle camera, int32_t* capability, int32_t kind);
/* Gives a SIVO_STATUS_*. */
SIVO_API int32_t SIVO_CALL sivo_getstatus(sivo_camera_handle camera, int32_t* status);
/* Gives the SIVO_UPDATE_* bits raised since the last call or sivo_precapture, and clears them. */
SIVO_API int32_t SIVO_CALL sivo_queryupdate(sivo_camera_handle camera, int32_t* flags, void* reserved);
/* Always fails: the module has no panel. */
SIVO_API int32_t SIVO_CALL sivo_showpanel(sivo_camera_handle camera, void* parent_window, void* reserved);

/* ---- Settings. Data type, bits type and binning cannot change while frames are allocated. ---- */

SIVO_API int32_t SIVO_CALL sivo_getdatatype(sivo_camera_handle camera, int32_t* type);
SIVO_API int32_t SIVO_CALL sivo_setdatatype(sivo_camera_handle camera, int32_t type);
SIVO_API int32_t SIVO_CALL sivo_getbitstype(sivo_camera_handle camera, int32_t* type);
SIVO_API int32_t SIVO_CALL sivo_setbitstype(sivo_camera_handle camera, int32_t type);
SIVO_API int32_t SIVO_CALL sivo_getbinning(sivo_camera_handle camera, int32_t* binning);
SIVO_API int32_t SIVO_CALL sivo_setbinning(sivo_camera_handle camera, int32_t binning);
/* The time the camera really exposes for, which is the request on the camera's own grid. */
SIVO_API int32_t SIVO_CALL sivo_getexposuretime(sivo_camera_handle camera, double* seconds);
SIVO_API int32_t SIVO_CALL sivo_setexposuretime(sivo_camera_handle camera, double seconds);
SIVO_API int32_t SIVO_CALL sivo_gettriggermode(sivo_camera_handle camera, int32_t* mode);
SIVO_API int32_t SIVO_CALL sivo_settriggermode(sivo_camera_handle camera, int32_t mode);
SIVO_API int32_t SIVO_CALL sivo_gettriggerpolarity(sivo_camera_handle camera, int32_t* polarity);
SIVO_API int32_t SIVO_CALL sivo_settriggerpolarity(sivo_camera_handle camera, int32_t polarity);
/* Carries out a SIVO_EXT_* command. */
SIVO_API int32_t SIVO_CALL sivo_extended(sivo_camera_handle camera, int32_t command, void* param,
                                         int32_t size);

/* ---- Frames ---- */

SIVO_API int32_t SIVO_CALL sivo_getdatasize(sivo_camera_handle camera, sivo_size* size);
SIVO_API int32_t SIVO_CALL sivo_getbitssize(sivo_camera_handle camera, sivo_size* size);
SIVO_API int32_t SIVO_CALL sivo_getdatarange(sivo_camera_handle camera, int32_t* max, int32_t* min);
/* The size of a frame as the board stores it, rows padded to a multiple of 8 pixels. */
SIVO_API int32_t SIVO_CALL sivo_getdataframebytes(sivo_camera_handle camera, int32_t* bytes);
/* Applies the pending settings, and chooses the SIVO_CAPTURE_* mode of sivo_capture. */
SIVO_API int32_t SIVO_CALL sivo_precapture(sivo_camera_handle camera, int32_t mode);
SIVO_API int32_t SIVO_CALL sivo_allocframe(sivo_camera_handle camera, int32_t count);
SIVO_API int32_t SIVO_CALL sivo_freeframe(sivo_camera_handle camera);
/* Captures into the caller's own frames, each of sivo_getdataframebytes. `bytes` is the size of the table.
 * Such frames cannot be locked: the caller reads them directly. */
SIVO_API int32_t SIVO_CALL sivo_attachbuffer(sivo_camera_handle camera, void** table, int32_t bytes);
SIVO_API int32_t SIVO_CALL sivo_releasebuffer(sivo_camera_handle camera);
SIVO_API int32_t SIVO_CALL sivo_getframecount(sivo_camera_handle camera, int32_t* count);

/* ---- Capturing ---- */

SIVO_API int32_t SIVO_CALL sivo_capture(sivo_camera_handle camera);
SIVO_API int32_t SIVO_CALL sivo_idle(sivo_camera_handle camera);
/* Starts an exposure in SIVO_TRIGGER_SOFTWARE. */
SIVO_API int32_t SIVO_CALL sivo_firetrigger(sivo_camera_handle camera);
/* Waits for one of the SIVO_EVENT_* in `events` and leaves there the one that came. A time-out of 0 waits
 * 200 ms. `abort` is null or a waitable handle that ends the wait. */
SIVO_API int32_t SIVO_CALL sivo_wait(sivo_camera_handle camera, int32_t* events, int32_t timeout_ms,
                                     void* abort);
/* Gives the index of the newest frame (-1 before the first) and the number captured since sivo_capture. */
SIVO_API int32_t SIVO_CALL sivo_gettransferinfo(sivo_camera_handle camera, int32_t* newest, int32_t* count);

/* ---- Reading a frame ---- */

/* Gives the top row of a frame and the positive distance to the next, valid until sivo_unlockdata. */
SIVO_API int32_t SIVO_CALL sivo_lockdata(sivo_camera_handle camera, void** top, int32_t* rowbytes,
                                         int32_t frame);
SIVO_API int32_t SIVO_CALL sivo_unlockdata(sivo_camera_handle camera);
/* Gives the display image of a frame, which is stored bottom-up like a Windows bitmap.
 * Take care: `top` receives the START of that buffer, which holds the LAST image row, and `rowbytes` the
 * row length negated. Step by -rowbytes from `top`; stepping by rowbytes leaves the buffer. */
SIVO_API int32_t SIVO_CALL sivo_lockbits(sivo_camera_handle camera, void** top, int32_t* rowbytes,
                                         int32_t frame);
SIVO_API int32_t SIVO_CALL sivo_unlockbits(sivo_camera_handle camera);
/* The display image maps the input range of samples linearly onto the output range of bytes. */
SIVO_API int32_t SIVO_CALL sivo_setbitsinputlutrange(sivo_camera_handle camera, int32_t max, int32_t min);
SIVO_API int32_t SIVO_CALL sivo_setbitsoutputlutrange(sivo_camera_handle camera, int32_t max, int32_t min);

#endif
