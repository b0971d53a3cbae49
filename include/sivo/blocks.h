/* The parameter blocks that all cameras share. Each model's own blocks are in models/.
 *
 * Blocks lie end to end, at any alignment. A field is handled when its bit is in the input mask, and
 * reported in the output mask once that has succeeded. */
#ifndef SIVO_BLOCKS_H
#define SIVO_BLOCKS_H

#include "abi.h"

#pragma pack(push, 4)

typedef struct sivo_param_header {
    uint32_t size; /* of the whole block */
    uint32_t id;
    uint32_t input_mask;
    uint32_t output_mask;
} sivo_param_header;
SIVO_ASSERT_SIZE(sivo_param_header, 16);

/* A model block's fields are named after the camera's commands. One that takes a letter holds its code. */
typedef int32_t sivo_letter;

#define SIVO_ID_FEATURE           0xC00001E1u
#define SIVO_ID_FEATURE_INQUIRY   0x800001A1u
#define SIVO_ID_SUBARRAY          0xC00001E2u
#define SIVO_ID_SUBARRAY_INQUIRY  0x800001A2u
#define SIVO_ID_RESERVED_INQUIRY  0x800001A3u /* standard, but no camera of this module has it */
#define SIVO_ID_SCAN_MODE         0xC00001E4u
#define SIVO_ID_SCAN_MODE_INQUIRY 0x800001A4u
#define SIVO_ID_BOARD_TIMING      0xC00381E4u

#define SIVO_FEATURE_BRIGHTNESS         1
#define SIVO_FEATURE_CONTRAST           2 /* the gain or the second gain, as the readout has it */
#define SIVO_FEATURE_WHITE_BALANCE      7
#define SIVO_FEATURE_EXPOSURE           14
#define SIVO_FEATURE_TEMPERATURE        15 /* its mode switches the cooler */
#define SIVO_FEATURE_SHUTTER            16
#define SIVO_FEATURE_LIGHT_MODE         17
#define SIVO_FEATURE_OFFSET             18
#define SIVO_FEATURE_GAIN               19
#define SIVO_FEATURE_SECOND_GAIN        20
#define SIVO_FEATURE_TARGET_TEMPERATURE 21
#define SIVO_FEATURE_HIGH_VOLTAGE       22
#define SIVO_FEATURE_MGS                23

/* A feature's modes. In an inquiry they are the modes it has, together with the last two flags. */
#define SIVO_MODE_AUTO        0x1u
#define SIVO_MODE_MANUAL      0x2u /* the value applies */
#define SIVO_MODE_FOURTH      0x100000u
#define SIVO_MODE_ON          0x1000000u
#define SIVO_MODE_OFF         0x2000000u
#define SIVO_FEATURE_READABLE 0x10000u
#define SIVO_FEATURE_ABSOLUTE 0x40000u /* the value is a physical quantity */

/* An input mask of 0 selects the value, and the mode too unless a set leaves mode_flags 0. */
typedef struct feature_value_block {
    sivo_param_header header;
    int32_t feature_id;
    uint32_t mode_flags;
    float value;
} feature_value_block;
SIVO_ASSERT_SIZE(feature_value_block, 28);
SIVO_ASSERT_OFFSET(feature_value_block, value, 24);

#define SIVO_FEATURE_FIELD_ID    0x1u
#define SIVO_FEATURE_FIELD_MODE  0x2u
#define SIVO_FEATURE_FIELD_VALUE 0x4u
#define SIVO_FEATURE_FIELD_ALL   0x7u

/* An input mask of 0 selects everything. */
typedef struct feature_inquiry_block {
    sivo_param_header header;
    int32_t feature_id;
    uint32_t capability_flags;
    float min, max, step, default_value;
    char units[16];
} feature_inquiry_block;
SIVO_ASSERT_SIZE(feature_inquiry_block, 56);
SIVO_ASSERT_OFFSET(feature_inquiry_block, units, 40);

#define SIVO_FEATURE_INQUIRY_CAPABILITY 0x2u
#define SIVO_FEATURE_INQUIRY_MIN        0x4u
#define SIVO_FEATURE_INQUIRY_MAX        0x8u
#define SIVO_FEATURE_INQUIRY_STEP       0x10u
#define SIVO_FEATURE_INQUIRY_DEFAULT    0x20u
#define SIVO_FEATURE_INQUIRY_UNITS      0x40u
#define SIVO_FEATURE_INQUIRY_ALL        0x7Fu

/* In binned pixels. An input mask of 0 selects everything. A set takes the two positions together and
 * the two sizes together, and leaves the output mask 0 even when it succeeds. */
typedef struct subarray_block {
    sivo_param_header header;
    int32_t hpos, vpos, hsize, vsize;
} subarray_block;
SIVO_ASSERT_SIZE(subarray_block, 32);
SIVO_ASSERT_OFFSET(subarray_block, hsize, 24);

#define SIVO_SUBARRAY_HPOS  0x1u
#define SIVO_SUBARRAY_VPOS  0x2u
#define SIVO_SUBARRAY_HSIZE 0x4u
#define SIVO_SUBARRAY_VSIZE 0x8u
#define SIVO_SUBARRAY_ALL   0xFu

/* In binned pixels. An input mask of 0 selects everything. */
typedef struct subarray_inquiry_block {
    sivo_param_header header;
    int32_t binning; /* in; 0 stands for the current binning */
    int32_t width_max, height_max;
    int32_t hpos_step, vpos_step, hsize_step, vsize_step;
} subarray_inquiry_block;
SIVO_ASSERT_SIZE(subarray_inquiry_block, 44);
SIVO_ASSERT_OFFSET(subarray_inquiry_block, hpos_step, 28);

#define SIVO_SUBARRAY_INQUIRY_BINNING    0x1u
#define SIVO_SUBARRAY_INQUIRY_WIDTH_MAX  0x2u
#define SIVO_SUBARRAY_INQUIRY_HEIGHT_MAX 0x4u
#define SIVO_SUBARRAY_INQUIRY_HPOS_STEP  0x8u
#define SIVO_SUBARRAY_INQUIRY_VPOS_STEP  0x10u
#define SIVO_SUBARRAY_INQUIRY_HSIZE_STEP 0x20u
#define SIVO_SUBARRAY_INQUIRY_VSIZE_STEP 0x40u
#define SIVO_SUBARRAY_INQUIRY_ALL        0x7Fu

/* The readout speed, from 1 upwards. */
typedef struct scan_mode_block {
    sivo_param_header header;
    int32_t scan_mode;
} scan_mode_block;
SIVO_ASSERT_SIZE(scan_mode_block, 20);

typedef struct scan_mode_inquiry_block {
    sivo_param_header header;
    int32_t scan_mode_max;
} scan_mode_inquiry_block;
SIVO_ASSERT_SIZE(scan_mode_inquiry_block, 20);

#define SIVO_SCAN_MODE_FIELD   0x1u /* required in both blocks */
#define SIVO_SCAN_MODE_SLOWEST 1
#define SIVO_SCAN_MODE_FASTEST 255

/* The exposure timer and trigger output of a PC-DIG board. Times are in microseconds. */
typedef struct timing_params {
    sivo_param_header header;
    int32_t sync_enable;
    int32_t timing_group;
    int32_t exposure_mode;
    int32_t split_exposure;
    double time;
    double midpoint_time;
    int32_t trigger_enable;
    int32_t trigger_select;
} timing_params;
SIVO_ASSERT_SIZE(timing_params, 56);
SIVO_ASSERT_OFFSET(timing_params, time, 32);
SIVO_ASSERT_OFFSET(timing_params, trigger_enable, 48);

#define SIVO_TIMING_SYNC_ENABLE    0x1u
#define SIVO_TIMING_GROUP          0x2u
#define SIVO_TIMING_EXPOSURE_MODE  0x4u
#define SIVO_TIMING_SPLIT_EXPOSURE 0x8u
#define SIVO_TIMING_TIME           0x10u
#define SIVO_TIMING_MIDPOINT_TIME  0x20u
#define SIVO_TIMING_TRIGGER_SELECT 0x40u
#define SIVO_TIMING_TRIGGER_ENABLE 0x80u
#define SIVO_TIMING_APPLY          0x100u /* write all values to the board and read them back */

#pragma pack(pop)

#endif
