/* The commands of sivo_extended and their records. Parameter blocks are in blocks.h. */
#ifndef SIVO_EXTENDED_H
#define SIVO_EXTENDED_H

#include "abi.h"

#define SIVO_EXT_PARAM_COUNT      0x200  /* int32: the number of block ids the camera lists */
#define SIVO_EXT_SET_PARAMS       0x201  /* parameter blocks, end to end */
#define SIVO_EXT_GET_PARAMS       0x202  /* likewise */
#define SIVO_EXT_SET_GET_PARAMS   0x203  /* likewise; the output masks are those of the get */
#define SIVO_EXT_PARAM_IDS        0x204  /* uint32[]: the ids, then a 0 if there is room */
#define SIVO_EXT_PORT_WRITE       0x300  /* port_write_record */
#define SIVO_EXT_ADD_CALLBACKS    0x301  /* port_callback[] */
#define SIVO_EXT_REMOVE_CALLBACKS 0x302  /* port_callback[] */
#define SIVO_EXT_FIRE_TRIGGER     0x400  /* no record */
#define SIVO_EXT_LOAD_LUT         0x4C0  /* lut_load_record */
#define SIVO_EXT_AREA_INQUIRY     0x1410 /* area_inquiry_record */
#define SIVO_EXT_GET_AREA         0x1420 /* area_record */
#define SIVO_EXT_CHECK_AREA       0x1430 /* area_record; the groups it lacks are filled in */
#define SIVO_EXT_SET_AREA         0x1440 /* area_record */
#define SIVO_EXT_AREA_STEPS       0x1450 /* sivo_area_steps */

#define SIVO_READOUT_LINE 1 /* time-delay integration */
#define SIVO_READOUT_AREA 4

/* The groups of an area_record that are valid. */
#define SIVO_AREA_KIND    0x1u
#define SIVO_AREA_OFFSETS 0x2u
#define SIVO_AREA_SIZES   0x4u
#define SIVO_AREA_BINNING 0x8u
#define SIVO_AREA_ALL     0xFu

/* A region in unbinned sensor pixels. A caller may pass just its first 8, 16 or 24 bytes. */
typedef struct area_record {
    uint32_t flags;
    int32_t kind; /* SIVO_READOUT_* */
    int32_t hoffset, voffset;
    int32_t width, height;
    int32_t hbin, vbin;
} area_record;
SIVO_ASSERT_SIZE(area_record, 32);
SIVO_ASSERT_OFFSET(area_record, width, 16);

/* The limits of an area_record at a binning. */
typedef struct area_inquiry_record {
    int32_t kind;       /* in */
    int32_t hbin, vbin; /* in; 0 stands for the current binning */
    int32_t reserved;
    int32_t max_width, max_height;
    int32_t hoffset_step, voffset_step;
    int32_t width_step, height_step;
} area_inquiry_record;
SIVO_ASSERT_SIZE(area_inquiry_record, 40);
SIVO_ASSERT_OFFSET(area_inquiry_record, max_width, 16);

/* Constants of the camera model. */
typedef struct sivo_area_steps {
    int32_t reserved; /* left as given */
    int32_t mask;
    int32_t h_first, h_second;
    int32_t v_first, v_second;
} sivo_area_steps;
SIVO_ASSERT_SIZE(sivo_area_steps, 24);
SIVO_ASSERT_OFFSET(sivo_area_steps, h_first, 8);

/* Bytes to send to the camera as they are. */
typedef struct port_write_record {
    const void* bytes;
    int32_t count;
} port_write_record;
SIVO_ASSERT_32BIT(sizeof(port_write_record) == 8 && offsetof(port_write_record, count) == 4);

#define SIVO_PORT_DESTROYED 1
#define SIVO_PORT_CLOSED    2
#define SIVO_PORT_RECEIVED  4 /* on the port's reader thread */
#define SIVO_PORT_SENT      8

/* Runs in the middle of an exchange with the camera, so it must not call a sivo_* function that
 * reads or changes a camera setting. It may add and remove callbacks, itself included.
 * `data` is null for the first two events. Once its removal has succeeded it runs on no other thread. */
typedef void(SIVO_CALL* port_callback_function)(int32_t port_event, const void* data, int32_t length,
                                                void* user);

/* A watcher of the serial traffic. */
typedef struct port_callback {
    int32_t reserved;
    void* gate;                      /* a waitable handle: the function runs only while it is signalled */
    port_callback_function function; /* identifies the entry */
    void* user;
} port_callback;
SIVO_ASSERT_32BIT(sizeof(port_callback) == 16 && offsetof(port_callback, function) == 8);

/* A display table: `count` bytes, stretched over the entries `first` to `last`. */
typedef struct lut_load_record {
    uint32_t reserved[2];
    const uint8_t* source;
    int32_t count;
    int32_t first, last;
} lut_load_record;
SIVO_ASSERT_32BIT(sizeof(lut_load_record) == 24 && offsetof(lut_load_record, count) == 12);

#endif
