/* The values that the sivo_* functions take and give. */
#ifndef SIVO_CONSTANTS_H
#define SIVO_CONSTANTS_H

/* Texts of sivo_getstring and sivo_getmodelinfo. */
#define SIVO_STRING_BUS            0x04000101
#define SIVO_STRING_CAMERA_ID      0x04000102
#define SIVO_STRING_VENDOR         0x04000103
#define SIVO_STRING_MODEL          0x04000104
#define SIVO_STRING_CAMERA_VERSION 0x04000105
#define SIVO_STRING_DRIVER_VERSION 0x04000106
#define SIVO_STRING_MODULE_VERSION 0x04000107
#define SIVO_STRING_API_VERSION    0x04000108

/* Data types: the pixels of sivo_lockdata. Each is one bit, so that they combine into masks. */
#define SIVO_DATA_UINT8  0x1
#define SIVO_DATA_UINT16 0x2
#define SIVO_DATA_INT8   0x10
#define SIVO_DATA_INT16  0x20
#define SIVO_DATA_BGR24  0x400
#define SIVO_DATA_BGR48  0x1000
#define SIVO_DATA_RGB24  0x40000
#define SIVO_DATA_RGB48  0x100000

/* Bits types: the display image of sivo_lockbits. */
#define SIVO_BITS_INDEX8 0x1
#define SIVO_BITS_BGR24  0x4

/* sivo_getstatus */
#define SIVO_STATUS_BUSY     1 /* capturing */
#define SIVO_STATUS_READY    2 /* frames are allocated or attached */
#define SIVO_STATUS_STABLE   3 /* prepared by sivo_precapture */
#define SIVO_STATUS_UNSTABLE 4 /* settings have changed since */

/* sivo_precapture */
#define SIVO_CAPTURE_SNAP     0 /* fill the frames once */
#define SIVO_CAPTURE_SEQUENCE 1 /* fill them round and round until sivo_idle */

/* sivo_wait */
#define SIVO_EVENT_FRAME_START 0x1 /* advertised, but this module never signals it */
#define SIVO_EVENT_FRAME_READY 0x2
#define SIVO_EVENT_CYCLE_END   0x4
#define SIVO_WAIT_FOREVER      (-1)

/* The frame argument of sivo_lockdata and sivo_lockbits. */
#define SIVO_NEWEST_FRAME (-1)

#define SIVO_TRIGGER_INTERNAL     1
#define SIVO_TRIGGER_EDGE         2
#define SIVO_TRIGGER_LEVEL        4
#define SIVO_TRIGGER_MULTISHOT    8
#define SIVO_TRIGGER_CYCLE_DELAY  16
#define SIVO_TRIGGER_SOFTWARE     32
#define SIVO_TRIGGER_FAST_REPEAT  64
#define SIVO_TRIGGER_TDI          128 /* time-delay integration */
#define SIVO_TRIGGER_TDI_INTERNAL 256 /* the same, with the camera's own line clock */

#define SIVO_POLARITY_NEGATIVE 0
#define SIVO_POLARITY_POSITIVE 1

/* The kinds of sivo_getcapability. */
#define SIVO_QUERY_GENERAL    0 /* SIVO_CAP_* */
#define SIVO_QUERY_DATA_TYPES 1
#define SIVO_QUERY_BITS_TYPES 2
#define SIVO_QUERY_EVENTS     3

#define SIVO_CAP_BINNING_2            0x2
#define SIVO_CAP_BINNING_4            0x4
#define SIVO_CAP_BINNING_8            0x8
#define SIVO_CAP_BINNING_16           0x10
#define SIVO_CAP_BINNING_32           0x20
#define SIVO_CAP_TRIGGER_EDGE         0x100
#define SIVO_CAP_TRIGGER_LEVEL        0x200
#define SIVO_CAP_TRIGGER_SOFTWARE     0x1000
#define SIVO_CAP_TRIGGER_FAST_REPEAT  0x2000
#define SIVO_CAP_TRIGGER_TDI          0x4000
#define SIVO_CAP_TRIGGER_TDI_INTERNAL 0x8000
#define SIVO_CAP_POLARITIES           0x30000

/* sivo_queryupdate: what has changed. */
#define SIVO_UPDATE_BINNING      0x01
#define SIVO_UPDATE_AREA         0x02 /* some models raise it for the trigger mode too */
#define SIVO_UPDATE_DATA_TYPE    0x04
#define SIVO_UPDATE_BITS_TYPE    0x08
#define SIVO_UPDATE_EXPOSURE     0x10
#define SIVO_UPDATE_TRIGGER      0x20
#define SIVO_UPDATE_PIXEL_FORMAT 0x40
#define SIVO_UPDATE_IMAGE_SIZE   0x80
#define SIVO_UPDATE_ALL          0xFF

#endif
