#include "cli/output_file.h"

#include <ostream>
#include <string>

#include "console/errors.h"

namespace morvale {

bool WriteOutputFile(OutputFiles* files, std::string_view command, std::string_view option,
                     std::string_view path, std::string_view contents, std::ostream& err) {
  const ErrorCode code = files != nullptr ? files->WriteFile(path, contents) : kDeviceUnavailable;
  if (code == kNoError) return true;
  std::string reason(ErrorText(code));
  if (code == kPathNotFound) reason = "no such folder";
  // The path is the user's own word: control characters in it stay harmless.
  std::string shown;
  for (char c : path) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  err << "morvale: " << command << ": " << option << ": cannot write '" << shown << "': " << reason
      << '\n';
  return false;
}

}  // namespace morvale
