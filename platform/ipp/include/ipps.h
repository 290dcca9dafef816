/* Our IPP layer: the DFT, allocation and vector operations the system calls,
 * under IPP's names, types and status codes, backed by FFTW3 and plain loops.
 * DFTs: real float, real double (CCS layout) and complex float, unscaled in
 * both directions (flag IPP_FFT_NODIV_BY_ANY, hint ippAlgHintNone). */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t Ipp8u;
typedef int32_t Ipp32s;
typedef float Ipp32f;
typedef double Ipp64f;
typedef struct { Ipp32f re; Ipp32f im; } Ipp32fc;
typedef struct { Ipp64f re; Ipp64f im; } Ipp64fc;

typedef int IppStatus;
enum {
  ippStsNoErr = 0,
  ippStsBadArgErr = -5,
  ippStsSizeErr = -6,
  ippStsNullPtrErr = -8,
  ippStsMemAllocErr = -9,
  ippStsContextMatchErr = -13,
  ippStsNotSupportedModeErr = -14,
  ippStsFftFlagErr = -15,
};

typedef enum { ippAlgHintNone = 0, ippAlgHintFast = 1, ippAlgHintAccurate = 2 } IppHintAlgorithm;

#define IPP_FFT_DIV_FWD_BY_N 1
#define IPP_FFT_DIV_INV_BY_N 2
#define IPP_FFT_DIV_BY_SQRTN 4
#define IPP_FFT_NODIV_BY_ANY 8

typedef struct IppsDFTSpec_C_32fc IppsDFTSpec_C_32fc;
typedef struct IppsDFTSpec_R_32f IppsDFTSpec_R_32f;
typedef struct IppsDFTSpec_R_64f IppsDFTSpec_R_64f;

/* 64-byte aligned blocks; null for len <= 0 or when the heap is exhausted.
 * The contents are not cleared. ippsFree accepts null. */
Ipp8u* ippsMalloc_8u(int len);
Ipp32f* ippsMalloc_32f(int len);
Ipp32fc* ippsMalloc_32fc(int len);
Ipp64f* ippsMalloc_64f(int len);
void ippsFree(void* ptr);

/* DFT set-up. GetSize gives the sizes of a spec block, its initialisation
 * area and the work area in bytes (all 0 on failure); lengths below 1 are refused with ippStsSizeErr,
 * any flag but IPP_FFT_NODIV_BY_ANY with ippStsFftFlagErr. Init builds the
 * plan into a zeroed spec block of the size asked for; pMemInit may
 * be null. A transform on a null or uninitialised spec block returns a
 * negative status and touches no memory. */
IppStatus ippsDFTGetSize_C_32fc(int length, int flag, IppHintAlgorithm hint, int* pSpecSize,
                                int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsDFTInit_C_32fc(int length, int flag, IppHintAlgorithm hint,
                             IppsDFTSpec_C_32fc* pSpec, Ipp8u* pMemInit);
IppStatus ippsDFTFwd_CToC_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, const IppsDFTSpec_C_32fc* pSpec,
                               Ipp8u* pBuffer);
IppStatus ippsDFTInv_CToC_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, const IppsDFTSpec_C_32fc* pSpec,
                               Ipp8u* pBuffer);
/* Our own extension, not in IPP: a spec for count >= 1 complex DFTs of one
 * length run by one call of ippsDFTFwd_CToC_32fc or ippsDFTInv_CToC_32fc,
 * transform i taking pSrc[i * length ...] to pDst[i * length ...]. Init
 * refuses with ippStsNotSupportedModeErr a batch of a length that is not a
 * multiple of 8, or whose results would not have the bits of one transform
 * at a time (checked on a probe when the plan is made). */
IppStatus ippsDFTGetSizeBatch_C_32fc(int length, int count, int flag, IppHintAlgorithm hint, int* pSpecSize,
                                     int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsDFTInitBatch_C_32fc(int length, int count, int flag, IppHintAlgorithm hint,
                                  IppsDFTSpec_C_32fc* pSpec, Ipp8u* pMemInit);

IppStatus ippsDFTGetSize_R_32f(int length, int flag, IppHintAlgorithm hint, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsDFTInit_R_32f(int length, int flag, IppHintAlgorithm hint, IppsDFTSpec_R_32f* pSpec,
                            Ipp8u* pMemInit);
/* length reals -> length + 2 values (CCS). */
IppStatus ippsDFTFwd_RToCCS_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsDFTSpec_R_32f* pSpec,
                                Ipp8u* pBuffer);
/* CCS -> length reals; the source is left unchanged. Needs the work area. */
IppStatus ippsDFTInv_CCSToR_32f(const Ipp32f* pSrc, Ipp32f* pDst, const IppsDFTSpec_R_32f* pSpec,
                                Ipp8u* pBuffer);

IppStatus ippsDFTGetSize_R_64f(int length, int flag, IppHintAlgorithm hint, int* pSpecSize,
                               int* pSpecBufferSize, int* pBufferSize);
IppStatus ippsDFTInit_R_64f(int length, int flag, IppHintAlgorithm hint, IppsDFTSpec_R_64f* pSpec,
                            Ipp8u* pMemInit);
IppStatus ippsDFTFwd_RToCCS_64f(const Ipp64f* pSrc, Ipp64f* pDst, const IppsDFTSpec_R_64f* pSpec,
                                Ipp8u* pBuffer);
IppStatus ippsDFTInv_CCSToR_64f(const Ipp64f* pSrc, Ipp64f* pDst, const IppsDFTSpec_R_64f* pSpec,
                                Ipp8u* pBuffer);

/* Vector operations. len < 1 gives ippStsSizeErr, a null pointer
 * ippStsNullPtrErr; _I forms work in place on pSrcDst. */
IppStatus ippsZero_8u(Ipp8u* pDst, int len);
IppStatus ippsZero_32f(Ipp32f* pDst, int len);
IppStatus ippsZero_64f(Ipp64f* pDst, int len);
IppStatus ippsZero_32fc(Ipp32fc* pDst, int len);
IppStatus ippsCopy_8u(const Ipp8u* pSrc, Ipp8u* pDst, int len);
IppStatus ippsCopy_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsCopy_64f(const Ipp64f* pSrc, Ipp64f* pDst, int len);
IppStatus ippsCopy_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len);
/* Copies that allow overlapping ranges. */
IppStatus ippsMove_32f(const Ipp32f* pSrc, Ipp32f* pDst, int len);
IppStatus ippsMove_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len);
IppStatus ippsConvert_32f64f(const Ipp32f* pSrc, Ipp64f* pDst, int len);
IppStatus ippsConvert_64f32f(const Ipp64f* pSrc, Ipp32f* pDst, int len);

IppStatus ippsAdd_32f(const Ipp32f* pSrc1, const Ipp32f* pSrc2, Ipp32f* pDst, int len);
IppStatus ippsAdd_32f_I(const Ipp32f* pSrc, Ipp32f* pSrcDst, int len);
IppStatus ippsAdd_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pDst, int len);
IppStatus ippsAdd_32fc_I(const Ipp32fc* pSrc, Ipp32fc* pSrcDst, int len);
IppStatus ippsMul_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pDst, int len);
IppStatus ippsMul_32fc_I(const Ipp32fc* pSrc, Ipp32fc* pSrcDst, int len);
IppStatus ippsMulC_32f_I(Ipp32f val, Ipp32f* pSrcDst, int len);
IppStatus ippsMulC_64f_I(Ipp64f val, Ipp64f* pSrcDst, int len);
IppStatus ippsMulC_32fc(const Ipp32fc* pSrc, Ipp32fc val, Ipp32fc* pDst, int len);
IppStatus ippsMulC_32fc_I(Ipp32fc val, Ipp32fc* pSrcDst, int len);
/* pSrcDst += pSrc1 * pSrc2 */
IppStatus ippsAddProduct_32fc(const Ipp32fc* pSrc1, const Ipp32fc* pSrc2, Ipp32fc* pSrcDst, int len);
IppStatus ippsConj_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len);
IppStatus ippsConj_32fc_I(Ipp32fc* pSrcDst, int len);
/* Reverse order. */
IppStatus ippsFlip_32fc(const Ipp32fc* pSrc, Ipp32fc* pDst, int len);
IppStatus ippsFlip_32fc_I(Ipp32fc* pSrcDst, int len);

#ifdef __cplusplus
}
#endif
