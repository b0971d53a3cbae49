/* The parameter blocks of the cameras without exposure control. */
#ifndef SIVO_MODELS_K5027_H
#define SIVO_MODELS_K5027_H

#include "../blocks.h"

#pragma pack(push, 4)

/* The K5027, and the K7083-9 for the settings it has. */
#define SIVO_ID_K5027 0xC00181EAu
typedef struct k5027_param_block {
    sivo_param_header header;
    int32_t ceg;     /* gain */
    int32_t ceo;     /* offset */
    sivo_letter hvc; /* high voltage: O on, F off */
    int32_t hvn;     /* its level */
    sivo_letter rec;
    int32_t rcn;
    sivo_letter bgc;
    int32_t bgo;
    int32_t cai_h; /* get only: width, */
    int32_t cai_v; /* height */
    int32_t cai_a; /* and bits per pixel */
} k5027_param_block;
SIVO_ASSERT_SIZE(k5027_param_block, 60);
SIVO_ASSERT_OFFSET(k5027_param_block, cai_a, 56);

#define SIVO_K5027_CEG   0x1u
#define SIVO_K5027_CEO   0x2u
#define SIVO_K5027_HVC   0x4u
#define SIVO_K5027_HVN   0x8u
#define SIVO_K5027_REC   0x10u
#define SIVO_K5027_RCN   0x20u
#define SIVO_K5027_BGC   0x40u
#define SIVO_K5027_BGO   0x80u
#define SIVO_K5027_CAI_H 0x200u
#define SIVO_K5027_CAI_V 0x400u
#define SIVO_K5027_CAI_A 0x800u
#define SIVO_K5027_BGS   0x100u /* an action without a field */

/* The K6204-8: the same without the high voltage. */
#define SIVO_ID_K6204_8 0xC00181EBu
typedef struct k6204_8_param_block {
    sivo_param_header header;
    int32_t ceg;
    int32_t ceo;
    sivo_letter rec;
    int32_t rcn;
    sivo_letter bgc;
    int32_t bgo;
    int32_t cai_h;
    int32_t cai_v;
    int32_t cai_a;
} k6204_8_param_block;
SIVO_ASSERT_SIZE(k6204_8_param_block, 52);
SIVO_ASSERT_OFFSET(k6204_8_param_block, cai_a, 48);

#define SIVO_K6204_8_CEG   0x1u
#define SIVO_K6204_8_CEO   0x2u
#define SIVO_K6204_8_REC   0x10u
#define SIVO_K6204_8_RCN   0x20u
#define SIVO_K6204_8_BGC   0x40u
#define SIVO_K6204_8_BGO   0x80u
#define SIVO_K6204_8_CAI_H 0x200u
#define SIVO_K6204_8_CAI_V 0x400u
#define SIVO_K6204_8_CAI_A 0x800u
#define SIVO_K6204_8_BGS   0x100u

#pragma pack(pop)

#endif
