/* The parameter block of the K6204-7. */
#ifndef SIVO_MODELS_K6204_7_H
#define SIVO_MODELS_K6204_7_H

#include "../blocks.h"

#pragma pack(push, 4)

/* Mind that the bits of ceg and ceo are not in the order of the fields. */
#define SIVO_ID_K6204_7 0xC00281E3u
typedef struct k6204_7_param_block {
    sivo_param_header header;
    sivo_letter amd; /* N internal, E external */
    sivo_letter emd; /* E edge, L level */
    sivo_letter smd; /* N normal, S binned, A sub-array */
    int32_t aet;     /* frames */
    sivo_letter ssp; /* H high, M medium, S slow */
    int32_t spx;
    int32_t sho;
    int32_t shw;
    char sha[4]; /* horizontal preset */
    int32_t svo;
    int32_t svw;
    sivo_letter atp;
    sivo_letter sfd;
    int32_t ceg;
    int32_t ceo;
    int32_t cai_i; /* get only: bits per pixel */
} k6204_7_param_block;
SIVO_ASSERT_SIZE(k6204_7_param_block, 80);
SIVO_ASSERT_OFFSET(k6204_7_param_block, sha, 48);
SIVO_ASSERT_OFFSET(k6204_7_param_block, cai_i, 76);

#define SIVO_K6204_7_AMD   0x1u
#define SIVO_K6204_7_EMD   0x2u
#define SIVO_K6204_7_SMD   0x4u
#define SIVO_K6204_7_AET   0x8u
#define SIVO_K6204_7_SSP   0x10u
#define SIVO_K6204_7_SPX   0x20u
#define SIVO_K6204_7_SHO   0x40u
#define SIVO_K6204_7_SHW   0x80u
#define SIVO_K6204_7_SHA   0x100u
#define SIVO_K6204_7_SVO   0x200u
#define SIVO_K6204_7_SVW   0x400u
#define SIVO_K6204_7_ATP   0x800u
#define SIVO_K6204_7_SFD   0x1000u
#define SIVO_K6204_7_CEG   0x4000u
#define SIVO_K6204_7_CEO   0x2000u
#define SIVO_K6204_7_CAI_I 0x8000u

#pragma pack(pop)

#endif
