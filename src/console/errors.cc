/*
 * Turns an error code into fixed text through one switch, with no state and no failure path. The
 * views returned refer to string literals, so callers may keep them for the life of the program.
 */
#include "console/errors.h"

namespace morvale {

std::string_view ErrorText(ErrorCode code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kSubscriptOutOfRange:
      return "Subscript out of range";
    case kDivisionByZero:
      return "Division by zero";
    case kDeviceTimeout:
      return "Device timeout";
    case kDeviceFault:
      return "Device fault";
    case kOutOfPaper:
      return "Out of paper";
    case kFileNotFound:
      return "File not found";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIoError:
      return "Device I/O error";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end of file";
    case kBadFileName:
      return "Bad file name";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kDiskMediaError:
      return "Disk-media error";
    case kPathNotFound:
      return "Path not found";
    // Takes in every code without a case above, including kNoError: 0 gives this text too, so
    // success has to be tested before asking.
    default:
      return "Unprintable error";
  }
}

}  // namespace morvale
