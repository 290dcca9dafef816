// Windows only: whether the process runs under Wine rather than on Windows.
// Tests skip, with the reason, the few checks where Wine's system libraries
// are known to differ from Windows'.
#pragma once

#if defined(_WIN32)

namespace hx_win32 {

bool RunningUnderWine() noexcept;

}  // namespace hx_win32

#endif
