// The span fill's blends of n pixels: texels (or one premultiplied colour)
// times each pixel's coverage / 255, over the destination. The portable
// loops, and the ones the fill calls, vectorised where the CPU allows (the
// same bytes).
#pragma once

#include <cstdint>

namespace Gdiplus::detail {

void BlendTextureRunPortable(std::uint32_t* p, const std::uint32_t* src, const std::uint32_t* coverage, int n);
void BlendTextureRun(std::uint32_t* p, const std::uint32_t* src, const std::uint32_t* coverage, int n);
void BlendSolidRunPortable(std::uint32_t* p, std::uint32_t src, const std::uint32_t* coverage, int n);
void BlendSolidRun(std::uint32_t* p, std::uint32_t src, const std::uint32_t* coverage, int n);

}  // namespace Gdiplus::detail
