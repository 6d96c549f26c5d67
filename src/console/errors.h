// Failures of file, printer and calculation operations, in the program's numbering,
// and the seam through which they reach the one error handler of the application.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace morvale {

// 0 means success; every other value is a failure of the numbering below.
using ErrorCode = int;

inline constexpr ErrorCode kNoError = 0;
inline constexpr ErrorCode kIllegalFunctionCall = 5;
inline constexpr ErrorCode kOverflow = 6;
inline constexpr ErrorCode kSubscriptOutOfRange = 9;
inline constexpr ErrorCode kDivisionByZero = 11;
inline constexpr ErrorCode kDeviceTimeout = 24;
inline constexpr ErrorCode kDeviceFault = 25;
inline constexpr ErrorCode kOutOfPaper = 27;
inline constexpr ErrorCode kFileNotFound = 53;
inline constexpr ErrorCode kFileAlreadyOpen = 55;
inline constexpr ErrorCode kDeviceIoError = 57;
inline constexpr ErrorCode kDiskFull = 61;
inline constexpr ErrorCode kInputPastEnd = 62;
inline constexpr ErrorCode kBadFileName = 64;
inline constexpr ErrorCode kDeviceUnavailable = 68;
inline constexpr ErrorCode kPermissionDenied = 70;
inline constexpr ErrorCode kDiskNotReady = 71;
inline constexpr ErrorCode kDiskMediaError = 72;
inline constexpr ErrorCode kPathNotFound = 76;

// The condition text of a code ("Disk full"), or "Unprintable error".
std::string_view ErrorText(ErrorCode code);

// Where in the program a failure arose: shown on the general error screen, never
// interpreted.
using ErrorPlace = int;

class ErrorHandler {
 public:
  enum class Outcome {
    kRetry,    // attempt the failed operation again
    kAbandon,  // give the operation up and let the caller finish in its defined way
  };
  virtual ~ErrorHandler() = default;
  // Tells the user and decides. Leaving to another screen is done by throwing the
  // application's navigation exception, which passes through the caller.
  virtual Outcome Handle(ErrorCode code, ErrorPlace place) = 0;

  // The system's own words for the failure being handled ("LOAN07.DAT: Permission
  // denied"), when the failed operation knew them; "" otherwise. Set only while Handle
  // runs for a WithErrorHandler given a reason.
  const std::string& reason() const { return reason_; }

 private:
  friend class ReasonScope;
  std::string reason_;
};

// Gives the handler a reason for the duration of one Handle call (also when Handle
// leaves by an exception).
class ReasonScope {
 public:
  ReasonScope(ErrorHandler& handler, std::string reason) : handler_(handler) {
    handler_.reason_ = std::move(reason);
  }
  ReasonScope(const ReasonScope&) = delete;
  ReasonScope& operator=(const ReasonScope&) = delete;
  ~ReasonScope() { handler_.reason_.clear(); }

 private:
  ErrorHandler& handler_;
};

// Runs op (returning an ErrorCode) until it succeeds or the handler abandons it.
// Returns true on success.
template <typename Op>
bool WithErrorHandler(ErrorHandler& handler, ErrorPlace place, Op&& op) {
  for (;;) {
    const ErrorCode code = op();
    if (code == kNoError) return true;
    if (handler.Handle(code, place) == ErrorHandler::Outcome::kAbandon) return false;
  }
}

// The same, with `reason()` (returning a std::string) asked after each failure and
// handed to the handler with it.
template <typename Op, typename Reason>
bool WithErrorHandler(ErrorHandler& handler, ErrorPlace place, Op&& op, Reason&& reason) {
  for (;;) {
    const ErrorCode code = op();
    if (code == kNoError) return true;
    const ReasonScope scope(handler, reason());
    if (handler.Handle(code, place) == ErrorHandler::Outcome::kAbandon) return false;
  }
}

}  // namespace morvale
