/* Not IPP: the one process-wide lock around all FFTW planning in our layer
 * (FFTW's planner is not thread-safe, and all plan caches share it). */
#pragma once

#include <mutex>

namespace hx_ipp {

std::mutex& PlannerMutex();
// True while the calling thread holds PlannerMutex() through the layer.
bool PlannerLockHeldByThisThread();

}  // namespace hx_ipp
