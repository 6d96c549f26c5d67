// Writing a command's output file (--pdf, --png, --svg) and telling its failure.
#pragma once

#include <iosfwd>
#include <string_view>

#include "console/files.h"

namespace morvale {

// Writes `contents` where `path` leads, through `files` (a file atomically: no partial
// file is left behind). On failure writes one line to `err` ("morvale: COMMAND: OPTION:
// cannot write 'PATH': REASON", the reason the files give) and returns false; `files`
// null fails the same way.
bool WriteOutputFile(OutputFiles* files, std::string_view command, std::string_view option,
                     std::string_view path, std::string_view contents, std::ostream& err);

}  // namespace morvale
