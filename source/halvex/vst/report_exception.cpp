#include "halvex/vst/report_exception.h"

#include <exception>
#include <string>

#include "halvex/error_sink.h"

namespace halvex::vst {

void ReportCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    GetErrorSink().Report(e);
  } catch (const std::string& s) {
    GetErrorSink().Report(s);
  } catch (...) {
    GetErrorSink().Report(UnknownFailure{});
  }
}

}  // namespace halvex::vst
