/*
 * Hands a command's output to the given OutputFiles and turns a failure into one line on `err`.
 */
#include "cli/output_file.h"

#include <string>

#include "cli/command_line.h"
#include "console/errors.h"

namespace morvale {

bool WriteOutputFile(OutputFiles* files, std::string_view command, std::string_view option,
                     std::string_view path, std::string_view contents, std::ostream& err) {
  const ErrorCode code = files != nullptr ? files->WriteFile(path, contents) : kDeviceUnavailable;
  if (code == kNoError) return true;
  // The files' own reason comes first; the error code's text fills in when it is empty, as with
  // null `files`.
  std::string reason = files != nullptr ? files->failure_reason() : std::string();
  if (reason.empty()) reason = ErrorText(code);
  Tell(err, std::string(command) + ": " + std::string(option) + ": cannot write '" +
                std::string(path) + "': " + reason);
  return false;
}

}  // namespace morvale
