/* The parameter blocks of the K3460 cameras. */
#ifndef SIVO_MODELS_K3460_H
#define SIVO_MODELS_K3460_H

#include "../blocks.h"

#pragma pack(push, 4)

/* The K3460, the K3460-6 and the Universal. */
#define SIVO_ID_K3460 0xC00181E5u
typedef struct k3460_param_block {
    sivo_param_header header;
    sivo_letter amd;
    sivo_letter ash; /* shutter: O, A or C */
    double aet;      /* seconds */
    int32_t atn;
    int32_t acn; /* frames per snap */
    sivo_letter atp;
    int32_t reserved1;
    double pet;      /* seconds */
    sivo_letter ssp; /* S slow, H high speed */
    sivo_letter sop;
    sivo_letter sag; /* second gain: L, H or S */
    sivo_letter smd; /* N normal, S binned, A sub-array, B binned sub-array */
    int32_t svo;
    int32_t svw;
    int32_t svb;
    char sha[4]; /* horizontal preset: F, HL, HC, HR, QL, QC, QR or EC */
    int32_t shb;
    int32_t spx;
    sivo_letter sfd;
    sivo_letter cec; /* E: gain and offset apply */
    int32_t ceg;
    int32_t ceo;
    sivo_letter psw;
    sivo_letter csw; /* cooler: O on, F off */
    int32_t tst;     /* target, degrees Celsius */
    int32_t cvg;     /* get only, like the next four */
    int32_t cvo;
    int32_t reserved2;
    double tmp;
    int32_t cai_i;
    int32_t cai_s;
    sivo_letter igc; /* K3460-6 only: high voltage, O on, F off */
    int32_t iig;     /* K3460-6 only: its level */
} k3460_param_block;
SIVO_ASSERT_SIZE(k3460_param_block, 160);
SIVO_ASSERT_OFFSET(k3460_param_block, aet, 24);
SIVO_ASSERT_OFFSET(k3460_param_block, pet, 48);
SIVO_ASSERT_OFFSET(k3460_param_block, sha, 84);
SIVO_ASSERT_OFFSET(k3460_param_block, tmp, 136);
SIVO_ASSERT_OFFSET(k3460_param_block, iig, 156);

#define SIVO_K3460_AMD   0x1u
#define SIVO_K3460_ASH   0x2u
#define SIVO_K3460_AET   0x4u
#define SIVO_K3460_ATN   0x8u
#define SIVO_K3460_ACN   0x10u
#define SIVO_K3460_ATP   0x20u
#define SIVO_K3460_PET   0x40u
#define SIVO_K3460_SSP   0x80u
#define SIVO_K3460_SOP   0x100u
#define SIVO_K3460_SAG   0x200u
#define SIVO_K3460_SMD   0x400u
#define SIVO_K3460_SVO   0x800u
#define SIVO_K3460_SVW   0x1000u
#define SIVO_K3460_SVB   0x2000u
#define SIVO_K3460_SHA   0x4000u
#define SIVO_K3460_SHB   0x8000u
#define SIVO_K3460_SPX   0x10000u
#define SIVO_K3460_SFD   0x20000u
#define SIVO_K3460_CEC   0x40000u
#define SIVO_K3460_CEG   0x80000u
#define SIVO_K3460_CEO   0x100000u
#define SIVO_K3460_PSW   0x200000u
#define SIVO_K3460_CSW   0x400000u
#define SIVO_K3460_TST   0x800000u
#define SIVO_K3460_CVG   0x1000000u
#define SIVO_K3460_CVO   0x2000000u
#define SIVO_K3460_TMP   0x4000000u
#define SIVO_K3460_CAI_I 0x8000000u
#define SIVO_K3460_CAI_S 0x10000000u
#define SIVO_K3460_IGC   0x20000000u
#define SIVO_K3460_IIG   0x40000000u

/* What the Universal adds. A get gives what was last set. */
#define SIVO_ID_UNIVERSAL 0xC00281EAu
typedef struct universal_param_block {
    sivo_param_header header;
    sivo_letter plp;
    sivo_letter pls;
    sivo_letter cos;
} universal_param_block;
SIVO_ASSERT_SIZE(universal_param_block, 28);
SIVO_ASSERT_OFFSET(universal_param_block, cos, 24);

#define SIVO_UNIVERSAL_PLP 0x1u
#define SIVO_UNIVERSAL_PLS 0x2u
#define SIVO_UNIVERSAL_COS 0x4u

/* The K3460-4. */
#define SIVO_ID_K3460_4 0xC00281E5u
typedef struct k3460_4_param_block {
    sivo_param_header header;
    sivo_letter amd; /* I internal, E edge */
    int32_t aet;     /* frames */
    int32_t sht;     /* rows of the last frame */
    int32_t acn;
    int32_t fcn;
    sivo_letter ssp;
    sivo_letter sag;
    sivo_letter smd; /* only E can be set */
    int32_t sar[5];  /* horizontal and vertical offset, width, height, binning */
    sivo_letter cec;
    int32_t ceg;
    int32_t ceo;
    int32_t cvg; /* get only, like all that follow */
    int32_t cvo;
    double frt; /* frame time in seconds */
    sivo_letter scr;
    int32_t cai_h;
    int32_t cai_v;
    int32_t cai_i;
    int32_t cai_s;
} k3460_4_param_block;
SIVO_ASSERT_SIZE(k3460_4_param_block, 116);
SIVO_ASSERT_OFFSET(k3460_4_param_block, frt, 88);
SIVO_ASSERT_OFFSET(k3460_4_param_block, cai_s, 112);

#define SIVO_K3460_4_AMD   0x1u
#define SIVO_K3460_4_AET   0x2u
#define SIVO_K3460_4_SHT   0x4u
#define SIVO_K3460_4_ACN   0x8u
#define SIVO_K3460_4_FCN   0x10u
#define SIVO_K3460_4_SSP   0x20u
#define SIVO_K3460_4_SAG   0x40u
#define SIVO_K3460_4_SMD   0x80u
#define SIVO_K3460_4_SAR   0x100u
#define SIVO_K3460_4_CEC   0x1000u
#define SIVO_K3460_4_CEG   0x2000u
#define SIVO_K3460_4_CEO   0x4000u
#define SIVO_K3460_4_CVG   0x8000u
#define SIVO_K3460_4_CVO   0x10000u
#define SIVO_K3460_4_FRT   0x20000u
#define SIVO_K3460_4_SCR   0x40000u
#define SIVO_K3460_4_CAI_H 0x80000u
#define SIVO_K3460_4_CAI_V 0x100000u
#define SIVO_K3460_4_CAI_I 0x200000u
#define SIVO_K3460_4_CAI_S 0x400000u

#pragma pack(pop)

#endif
