#include "halvex/error_sink.h"

namespace halvex {

namespace {
constinit const ErrorSink kErrorSink{};
}

const ErrorSink& GetErrorSink() noexcept { return kErrorSink; }

}  // namespace halvex
