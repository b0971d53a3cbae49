/* The parameter blocks of the K5561 colour cameras. Arrays of three are red, green, blue. */
#ifndef SIVO_MODELS_K5561_H
#define SIVO_MODELS_K5561_H

#include "../blocks.h"

#pragma pack(push, 4)

/* The camera's settings. */
#define SIVO_ID_K5561 0xC00181ECu
typedef struct k5561_param_block {
    sivo_param_header header;
    int32_t ads[2]; /* bits per sample, and the second number of that command */
    int32_t mst[3]; /* exposure step counts */
    int32_t reserved;
    double aet[3]; /* exposure times in seconds */
    double rat[3]; /* get only */
    sivo_letter lmd;
    int32_t sho;
    int32_t shw;
    int32_t svo;
    int32_t svw;
    sivo_letter omd; /* P packed, S one colour after the other */
    sivo_letter mtx;
    int32_t wbl; /* set only: the value of WBL_S and WBL_L */
} k5561_param_block;
SIVO_ASSERT_SIZE(k5561_param_block, 120);
SIVO_ASSERT_OFFSET(k5561_param_block, aet, 40);
SIVO_ASSERT_OFFSET(k5561_param_block, rat, 64);
SIVO_ASSERT_OFFSET(k5561_param_block, wbl, 116);

#define SIVO_K5561_ADS         0x1u
#define SIVO_K5561_LMD         0x2000u
#define SIVO_K5561_SHO         0x4000u
#define SIVO_K5561_SHW         0x8000u
#define SIVO_K5561_SVO         0x10000u
#define SIVO_K5561_SVW         0x20000u
#define SIVO_K5561_OMD         0x80000u
#define SIVO_K5561_MTX         0x100000u
#define SIVO_K5561_MST_RED     0x2u  /* green and blue are the next two bits, here and below */
#define SIVO_K5561_MST_ALL_SET 0x10u /* set only */
#define SIVO_K5561_MST_ALL     0x20u
#define SIVO_K5561_AET_RED     0x40u
#define SIVO_K5561_AET_ALL     0x200u /* set only: aet[0] for all three */
#define SIVO_K5561_RAT_RED     0x400u
#define SIVO_K5561_WBL_B       0x200000u /* white-balance actions */
#define SIVO_K5561_WBL_E       0x400000u
#define SIVO_K5561_WBL_P       0x800000u
#define SIVO_K5561_WBL_T       0x1000000u
#define SIVO_K5561_WBL_M       0x2000000u
#define SIVO_K5561_WBL_S       0x4000000u
#define SIVO_K5561_WBL_L       0x8000000u

/* Each channel's share of the exposure time and of the gain. */
#define SIVO_ID_K5561_RATIO 0xC00481E2u
typedef struct k5561_ratio_block {
    sivo_param_header header;
    double exposure[3];
    double gain[3]; /* firmware 1.1C and later */
} k5561_ratio_block;
SIVO_ASSERT_SIZE(k5561_ratio_block, 64);
SIVO_ASSERT_OFFSET(k5561_ratio_block, exposure, 16);
SIVO_ASSERT_OFFSET(k5561_ratio_block, gain, 40);

#define SIVO_K5561_RATIO_EXPOSURE 0x1u
#define SIVO_K5561_RATIO_GAIN     0x2u

/* Adjustment values. The camera takes this block without listing it. */
#define SIVO_ID_K5561_ADJUST 0xC00281E6u
typedef struct k5561_adjust_block {
    sivo_param_header header;
    int32_t ygn[3];
    int32_t yof[3];
    int32_t yop[3];
    int32_t ygw[3];
    int32_t adj; /* set only */
} k5561_adjust_block;
SIVO_ASSERT_SIZE(k5561_adjust_block, 68);
SIVO_ASSERT_OFFSET(k5561_adjust_block, adj, 64);

#define SIVO_K5561_ADJUST_YGN 0x1u
#define SIVO_K5561_ADJUST_YOF 0x2u
#define SIVO_K5561_ADJUST_YOP 0x4u
#define SIVO_K5561_ADJUST_YGW 0x8u
#define SIVO_K5561_ADJUST_ADJ 0x10u

#pragma pack(pop)

#endif
