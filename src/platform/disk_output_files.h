// The real OutputFiles: a command's --pdf, --png or --svg target, whatever it is.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>

#include "console/files.h"

namespace morvale {

// Where the data goes, by what the path is:
//   "-"                      standard output, written to; refused when it is a terminal
//   a regular file, or none  replaced (or created) atomically in its folder, through a
//                            DiskFileStore of that folder
//   a symlink                followed: what it leads to is treated as above, so a link
//                            to a file replaces that file in that file's folder and a
//                            dangling link creates the file it names
//   /dev/stdout, /dev/fd/N   (links to this process's own descriptors) written to that
//                            descriptor as it is, appending or not as the shell opened it
//   a character device, a    opened and written to, never replaced; a FIFO no one reads
//   FIFO                     is refused at once instead of waited on
//   a directory              refused as "is a directory"
//   a block device, a socket refused
// A failure leaves its reason in failure_reason(): "no such folder", "not a folder" (a
// path through a file), "read-only file system", "the folder 'DIR' is not writable" (a
// file is replaced, so its folder must take new files), or the system's words.
class DiskOutputFiles : public OutputFiles {
 public:
  // `standard_output` is the descriptor "-" and /dev/stdout write to.
  explicit DiskOutputFiles(int standard_output = STDOUT_FILENO)
      : standard_output_(standard_output) {}

  ErrorCode WriteFile(std::string_view path, std::string_view contents) override;

 private:
  ErrorCode Refuse(int error_number, std::string reason);
  ErrorCode WriteTo(int fd, std::string_view contents);
  ErrorCode WriteThrough(const std::string& path, std::string_view contents);
  ErrorCode Replace(const std::string& path, std::string_view contents, bool exists);

  int standard_output_;
};

}  // namespace morvale
