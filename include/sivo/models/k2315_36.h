/* The parameter blocks of the K2315-36 family. */
#ifndef SIVO_MODELS_K2315_36_H
#define SIVO_MODELS_K2315_36_H

#include "../blocks.h"

#pragma pack(push, 4)

/* The K2315-36, its WX and its YZ. */
#define SIVO_ID_K2315_36 0xC00281EDu
typedef struct k2315_36_param_block {
    sivo_param_header header;
    sivo_letter amd; /* N internal, E external */
    sivo_letter emd; /* E edge, L level */
    double aet;      /* seconds */
    sivo_letter atp; /* N negative, P positive */
    sivo_letter ssp; /* H high speed, S slow */
    sivo_letter sfd;
    char sha[4];     /* horizontal preset: K, F, M, HL, HC, HR, QL, QC, QR or EC */
    sivo_letter smd; /* N normal, S binned, A sub-array */
    int32_t spx;
    int32_t sho;
    int32_t shw;
    int32_t svo;
    int32_t svw;
    int32_t ceg;
    int32_t ceo;
    int32_t cai_i;   /* get only: bits at high speed */
    int32_t cai_s;   /* get only: bits in slow readout */
    double tmp;      /* get only: degrees Celsius */
    sivo_letter omd; /* set only, on the YZ: I one field, P two */
} k2315_36_param_block;
SIVO_ASSERT_SIZE(k2315_36_param_block, 100);
SIVO_ASSERT_OFFSET(k2315_36_param_block, aet, 24);
SIVO_ASSERT_OFFSET(k2315_36_param_block, sha, 44);
SIVO_ASSERT_OFFSET(k2315_36_param_block, tmp, 88);
SIVO_ASSERT_OFFSET(k2315_36_param_block, omd, 96);

#define SIVO_K2315_36_AMD   0x1u
#define SIVO_K2315_36_EMD   0x2u
#define SIVO_K2315_36_AET   0x4u
#define SIVO_K2315_36_ATP   0x8u
#define SIVO_K2315_36_SSP   0x10u
#define SIVO_K2315_36_SFD   0x20u
#define SIVO_K2315_36_SHA   0x40u
#define SIVO_K2315_36_SMD   0x80u
#define SIVO_K2315_36_SPX   0x100u
#define SIVO_K2315_36_SHO   0x200u
#define SIVO_K2315_36_SHW   0x400u
#define SIVO_K2315_36_SVO   0x800u
#define SIVO_K2315_36_SVW   0x1000u
#define SIVO_K2315_36_CEG   0x10000u
#define SIVO_K2315_36_CEO   0x20000u
#define SIVO_K2315_36_CAI_I 0x100000u
#define SIVO_K2315_36_CAI_S 0x200000u
#define SIVO_K2315_36_TMP   0x400000u
#define SIVO_K2315_36_OMD   0x800000u

/* What the WX adds. */
#define SIVO_ID_K2315_36WX 0xC00181EEu
typedef struct k2315_36wx_param_block {
    sivo_param_header header;
    sivo_letter lmd; /* light mode */
    sivo_letter esc; /* trigger source */
} k2315_36wx_param_block;
SIVO_ASSERT_SIZE(k2315_36wx_param_block, 24);
SIVO_ASSERT_OFFSET(k2315_36wx_param_block, esc, 20);

#define SIVO_K2315_36WX_LMD 0x1u
#define SIVO_K2315_36WX_ESC 0x2u

/* The cooled K2315-36-7. */
#define SIVO_ID_K2315_36_7 0xC00181E8u
typedef struct k2315_36_7_param_block {
    sivo_param_header header;
    sivo_letter act; /* the shutter mode with which the next capture starts: O, I or D */
    sivo_letter amd;
    sivo_letter emd;
    sivo_letter smd;
    double aet;  /* seconds */
    int32_t acn; /* frame count */
    sivo_letter atp;
    sivo_letter ssp;
    sivo_letter sfd;
    int32_t spx;
    int32_t svo;
    int32_t svw;
    int32_t sho;
    int32_t shw;
    int32_t ceg;
    int32_t ceo;
    sivo_letter csw; /* cooler: O on, F off */
    int32_t cai_i;   /* get only */
    int32_t cai_s;   /* get only */
    int32_t tst;     /* target, degrees Celsius */
    int32_t reserved;
    double tmp; /* get only */
} k2315_36_7_param_block;
SIVO_ASSERT_SIZE(k2315_36_7_param_block, 112);
SIVO_ASSERT_OFFSET(k2315_36_7_param_block, aet, 32);
SIVO_ASSERT_OFFSET(k2315_36_7_param_block, tmp, 104);

#define SIVO_K2315_36_7_ACT   0x1u
#define SIVO_K2315_36_7_AMD   0x2u
#define SIVO_K2315_36_7_EMD   0x4u
#define SIVO_K2315_36_7_SMD   0x8u
#define SIVO_K2315_36_7_AET   0x10u
#define SIVO_K2315_36_7_ACN   0x20u
#define SIVO_K2315_36_7_ATP   0x40u
#define SIVO_K2315_36_7_SSP   0x80u
#define SIVO_K2315_36_7_SFD   0x100u
#define SIVO_K2315_36_7_SPX   0x200u
#define SIVO_K2315_36_7_SVO   0x400u
#define SIVO_K2315_36_7_SVW   0x800u
#define SIVO_K2315_36_7_SHO   0x1000u
#define SIVO_K2315_36_7_SHW   0x2000u
#define SIVO_K2315_36_7_CEG   0x4000u
#define SIVO_K2315_36_7_CEO   0x8000u
#define SIVO_K2315_36_7_CSW   0x10000u
#define SIVO_K2315_36_7_CAI_I 0x20000u
#define SIVO_K2315_36_7_CAI_S 0x40000u
#define SIVO_K2315_36_7_TST   0x80000u
#define SIVO_K2315_36_7_TMP   0x100000u

#pragma pack(pop)

#endif
