// The process-wide sink to which entry points report the failures they catch
// before returning a failure result. Reporting does nothing and never throws.
#pragma once

#include <exception>
#include <string>

namespace halvex {

// Marker for an unknown exception (catch (...)) or a refused request.
struct UnknownFailure {};

class ErrorSink {
 public:
  void Report(const std::exception&) const noexcept {}
  void Report(const std::string&) const noexcept {}
  void Report(const char*) const noexcept {}
  void Report(UnknownFailure = {}) const noexcept {}

  // Lower-case spelling, for callers written against the operation's name.
  template <typename... Args>
  void report(const Args&... args) const noexcept {
    Report(args...);
  }
};

// One static object from load to unload; needs no construction.
const ErrorSink& GetErrorSink() noexcept;

}  // namespace halvex
