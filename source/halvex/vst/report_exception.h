// Reporting a caught exception to the process-wide error sink.
#pragma once

namespace halvex::vst {

// Inside a catch block: hands the exception being handled (a standard
// exception, a thrown std::string, or anything else) to GetErrorSink().
void ReportCurrentException() noexcept;

}  // namespace halvex::vst
