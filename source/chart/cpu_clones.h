// Where the platform picks between function versions at load time (ELF
// ifuncs, GCC): the chart's float loops then carry an AVX2 version beside
// the baseline one. clang 14 emits the resolver but not the versions, and the
// sanitizer builds keep one version.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define ORVANTO_CHART_CLONES 1
#include <immintrin.h>
#endif
