/* The parameter blocks of the K2315-31 line, to which the K6652, K6917 and K5138 belong. */
#ifndef SIVO_MODELS_K2315_31_H
#define SIVO_MODELS_K2315_31_H

#include "../blocks.h"

#pragma pack(push, 4)

/* The whole line, and the K5561 for the settings it has. It must not be cut short. */
#define SIVO_ID_K2315_31 0xC00181E1u
typedef struct k2315_31_param_block {
    sivo_param_header header;
    sivo_letter amd; /* N internal, E external */
    sivo_letter nmd; /* N one frame, S shutter, F frame blanking */
    sivo_letter emd; /* E edge, L level, F fast repeat */
    sivo_letter atp; /* N negative, P positive */
    int32_t sht;     /* shutter count */
    int32_t fbl;     /* frame-blanking count */
    int32_t est;     /* external shutter count */
    sivo_letter sfd;
    sivo_letter smd; /* N normal, S binned, A sub-array */
    int32_t spx;     /* binning factor */
    int32_t ads;     /* bits per sample */
    int32_t ceo;     /* offset */
    int32_t ceg;     /* gain */
    sivo_letter esc; /* trigger source */
    sivo_letter sha; /* width: K 1024, F 1280, M 1344 */
} k2315_31_param_block;
SIVO_ASSERT_SIZE(k2315_31_param_block, 76);
SIVO_ASSERT_OFFSET(k2315_31_param_block, sha, 72);

#define SIVO_K2315_31_AMD 0x1u
#define SIVO_K2315_31_NMD 0x2u
#define SIVO_K2315_31_EMD 0x4u
#define SIVO_K2315_31_ATP 0x8u
#define SIVO_K2315_31_SHT 0x100u
#define SIVO_K2315_31_FBL 0x200u
#define SIVO_K2315_31_EST 0x400u
#define SIVO_K2315_31_SFD 0x1000u
#define SIVO_K2315_31_SMD 0x2000u
#define SIVO_K2315_31_SPX 0x4000u
#define SIVO_K2315_31_ADS 0x8000u
#define SIVO_K2315_31_CEO 0x10000u
#define SIVO_K2315_31_CEG 0x20000u
#define SIVO_K2315_31_ESC 0x40000u
#define SIVO_K2315_31_SHA 0x80000u

/* The window and light mode of the WX. The W07 takes only the light mode. */
#define SIVO_ID_K2315_31WX 0xC00181E2u
typedef struct k2315_31wx_param_block {
    sivo_param_header header;
    int32_t sho;
    int32_t shw;
    int32_t svo;
    int32_t svw;
    sivo_letter lmd; /* H high, L low */
} k2315_31wx_param_block;
SIVO_ASSERT_SIZE(k2315_31wx_param_block, 36);
SIVO_ASSERT_OFFSET(k2315_31wx_param_block, lmd, 32);

#define SIVO_K2315_31WX_SHO 0x10u
#define SIVO_K2315_31WX_SHW 0x20u
#define SIVO_K2315_31WX_SVO 0x8000u
#define SIVO_K2315_31WX_SVW 0x10000u
#define SIVO_K2315_31WX_LMD 0x20000u

/* The W07's exposure window after an edge trigger, in seconds. */
#define SIVO_ID_TIMING_WINDOW 0xC00001E5u
typedef struct timing_window_block {
    sivo_param_header header;
    int32_t window_mode; /* SIVO_TIMING_WINDOW_OFF or _ON */
    int32_t reserved[3];
    double window_offset;
    double window_width;
} timing_window_block;
SIVO_ASSERT_SIZE(timing_window_block, 48);
SIVO_ASSERT_OFFSET(timing_window_block, window_offset, 32);
SIVO_ASSERT_OFFSET(timing_window_block, window_width, 40);

#define SIVO_TIMING_WINDOW_MODE   0x1u
#define SIVO_TIMING_WINDOW_OFFSET 0x4u
#define SIVO_TIMING_WINDOW_WIDTH  0x8u

#define SIVO_TIMING_WINDOW_OFF 1
#define SIVO_TIMING_WINDOW_ON  4

/* The limits of that window. */
#define SIVO_ID_TIMING_WINDOW_INQUIRY 0x800001A5u
typedef struct timing_window_inquiry_block {
    sivo_param_header header;
    int32_t trigger_mode; /* the mode asked about. 0 asks which one has a window */
    int32_t window_mode;
    int32_t reserved[6];
    double offset_min;
    double offset_max;
    double offset_step;
    double width_min;
    double width_max;
    double width_step;
} timing_window_inquiry_block;
SIVO_ASSERT_SIZE(timing_window_inquiry_block, 96);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, offset_min, 48);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, offset_max, 56);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, offset_step, 64);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, width_min, 72);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, width_max, 80);
SIVO_ASSERT_OFFSET(timing_window_inquiry_block, width_step, 88);

#define SIVO_WINDOW_INQUIRY_TRIGGER_MODE 0x2u
#define SIVO_WINDOW_INQUIRY_WINDOW_MODE  0x1u
#define SIVO_WINDOW_INQUIRY_OFFSET_MIN   0x20u
#define SIVO_WINDOW_INQUIRY_OFFSET_MAX   0x40u
#define SIVO_WINDOW_INQUIRY_OFFSET_STEP  0x80u
#define SIVO_WINDOW_INQUIRY_WIDTH_MIN    0x100u
#define SIVO_WINDOW_INQUIRY_WIDTH_MAX    0x200u
#define SIVO_WINDOW_INQUIRY_WIDTH_STEP   0x400u

/* The exposure and window of the YZ. */
#define SIVO_ID_K2315_31YZ 0xC00181E9u
typedef struct k2315_31yz_param_block {
    sivo_param_header header;
    double aet; /* seconds */
    int32_t sho;
    int32_t shw;
    int32_t svo;
    int32_t svw;
} k2315_31yz_param_block;
SIVO_ASSERT_SIZE(k2315_31yz_param_block, 40);
SIVO_ASSERT_OFFSET(k2315_31yz_param_block, aet, 16);
SIVO_ASSERT_OFFSET(k2315_31yz_param_block, svw, 36);

#define SIVO_K2315_31YZ_AET 0x1u
#define SIVO_K2315_31YZ_SHO 0x10u
#define SIVO_K2315_31YZ_SHW 0x20u
#define SIVO_K2315_31YZ_SVO 0x40u
#define SIVO_K2315_31YZ_SVW 0x80u

/* The window and light mode of the K6652. */
#define SIVO_ID_K6652 0xC00181E7u
typedef struct k6652_param_block {
    sivo_param_header header;
    int32_t sho;
    int32_t shw;
    int32_t svo;
    int32_t svw;
    sivo_letter lmd;
} k6652_param_block;
SIVO_ASSERT_SIZE(k6652_param_block, 36);
SIVO_ASSERT_OFFSET(k6652_param_block, lmd, 32);

#define SIVO_K6652_SHO 0x1u
#define SIVO_K6652_SHW 0x2u
#define SIVO_K6652_SVO 0x4u
#define SIVO_K6652_SVW 0x8u
#define SIVO_K6652_LMD 0x10u

/* The K5138's settings. */
#define SIVO_ID_K5138 0xC00181E3u
typedef struct k5138_param_block {
    sivo_param_header header;
    sivo_letter amd;
    sivo_letter nmd; /* not sent until the next capture */
    sivo_letter emd;
    sivo_letter smd;
    int32_t ads;
    int32_t sht;
    int32_t fbl;
    sivo_letter esc; /* no K5138 has it */
    int32_t spx;
    int32_t svo;
    int32_t svw;
    int32_t est; /* 1 to 93600 */
    sivo_letter sha;
    sivo_letter sfd;
    sivo_letter atp;
    int32_t ceo;
    int32_t ceg;
} k5138_param_block;
SIVO_ASSERT_SIZE(k5138_param_block, 84);
SIVO_ASSERT_OFFSET(k5138_param_block, ceg, 80);

#define SIVO_K5138_AMD 0x1u
#define SIVO_K5138_NMD 0x2u
#define SIVO_K5138_EMD 0x4u
#define SIVO_K5138_SMD 0x8u
#define SIVO_K5138_ADS 0x10u
#define SIVO_K5138_SHT 0x20u
#define SIVO_K5138_FBL 0x40u
#define SIVO_K5138_ESC 0x80u
#define SIVO_K5138_SPX 0x400u
#define SIVO_K5138_SVO 0x100u
#define SIVO_K5138_SVW 0x200u
#define SIVO_K5138_EST 0x800u
#define SIVO_K5138_SHA 0x1000u
#define SIVO_K5138_SFD 0x2000u
#define SIVO_K5138_ATP 0x4000u
#define SIVO_K5138_CEO 0x8000u
#define SIVO_K5138_CEG 0x10000u

#pragma pack(pop)

#endif
