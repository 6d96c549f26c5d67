// The real FileStore: files of one directory (the current directory in the program).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console/files.h"

namespace morvale {

// The ErrorCode of a failed file operation's errno: ENOENT 53, ENOSPC/EDQUOT/EFBIG
// 61, EACCES/EPERM/EROFS/EISDIR 70, EIO 57, ENOTDIR 76, ENAMETOOLONG/EINVAL/ELOOP 64,
// ENXIO/ENODEV/ENOMEDIUM 71; anything else 57.
ErrorCode FileErrorCode(int error_number);

// Names are plain file names: one with a path separator, a NUL, "." or ".." (or an
// empty one) is refused with kBadFileName and nothing is touched. The bytes are
// stored and returned as they are; line ends are the codecs' business.
class DiskFileStore : public FileStore {
 public:
  // The most a read takes; a file of the program is far smaller. A larger one is
  // refused whole (kOverflow, failure_reason() saying so), never read in part.
  static constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

  explicit DiskFileStore(std::string directory = ".");

  // kFileNotFound when there is no such file; anything but a regular file (a
  // directory, a FIFO, a device) is refused with kPermissionDenied and never waited on,
  // its failure_reason() saying what it is.
  ErrorCode Read(std::string_view name, std::string& contents) override;
  // Writes a temporary file in the same directory, flushes it to the disk and renames
  // it over the old one, so a failure at any step leaves the old file as it was (and
  // no temporary file behind). A replaced file keeps its permission bits; a new one
  // gets 0666 less the umask. Temporaries of the same name left by a save whose
  // process no longer exists (one killed halfway) are removed first.
  // Write and Remove refuse a file the user may not write (kPermissionDenied, nothing
  // touched), as an in-place write would; root is refused a file with no write bit.
  ErrorCode Write(std::string_view name, std::string_view contents) override;
  ErrorCode Remove(std::string_view name) override;

  // The errno of the last failure, 0 when it had none (a name refused unseen).
  int failure_errno() const { return failure_errno_; }

 protected:
  // The steps of Write that can fail halfway, so that tests can make them fail.
  virtual ssize_t WriteSome(int fd, const char* data, std::size_t size);
  virtual int SyncFile(int fd);

 private:
  std::string PathOf(std::string_view name) const;
  void SyncDirectory() const;
  void RemoveStaleTemporaries(std::string_view name) const;
  // Keeps the system's words for `error_number` and returns its ErrorCode.
  ErrorCode Failed(int error_number);

  std::string directory_;
  unsigned temp_counter_ = 0;
  int failure_errno_ = 0;
};

// Input files at any path, each read through a DiskFileStore of its folder (so only a
// regular file is read); "-" is standard input.
class DiskInputFiles : public InputFiles {
 public:
  ErrorCode ReadFile(std::string_view path, std::string& contents, std::string& reason) override;
};

}  // namespace morvale
