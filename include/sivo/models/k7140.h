/* The parameter block of the K7140 and the K6652-03F. */
#ifndef SIVO_MODELS_K7140_H
#define SIVO_MODELS_K7140_H

#include "../blocks.h"

#pragma pack(push, 4)

/* Every field that is asked for is sent, changed or not. */
#define SIVO_ID_K7140 0xC00281E7u
typedef struct k7140_param_block {
    sivo_param_header header;
    sivo_letter amd; /* N area, T time-delay integration */
    sivo_letter nmd; /* K6652-03F only */
    sivo_letter tmd; /* line clock: E external, I internal */
    int32_t fbl;     /* frames */
    int32_t svb;
    int32_t hln; /* line length in periods of 36 MHz */
    int32_t ceg;
    int32_t tps;
    sivo_letter atp; /* K7140 only, like the next two */
    sivo_letter esc;
    char unq[8];
} k7140_param_block;
SIVO_ASSERT_SIZE(k7140_param_block, 64);
SIVO_ASSERT_OFFSET(k7140_param_block, unq, 56);

#define SIVO_K7140_AMD 0x1u
#define SIVO_K7140_NMD 0x2u
#define SIVO_K7140_TMD 0x4u
#define SIVO_K7140_FBL 0x20u
#define SIVO_K7140_SVB 0x8u
#define SIVO_K7140_HLN 0x10u
#define SIVO_K7140_CEG 0x40u
#define SIVO_K7140_TPS 0x80u
#define SIVO_K7140_ATP 0x400u
#define SIVO_K7140_ESC 0x800u
#define SIVO_K7140_UNQ 0x1000u
#define SIVO_K7140_TSC 0x200u /* an action without a field */

#pragma pack(pop)

#endif
