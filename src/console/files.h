// Files of the current directory (LOANnn.DAT, MORVAL.DOC), behind one seam so that
// tests can use memory and inject failures.
#pragma once

#include <string>
#include <string_view>

#include "console/errors.h"

namespace morvale {

// The words for a seam's last failure, kept for its messages; each seam says which
// failures set them.
class FailureReason {
 public:
  const std::string& failure_reason() const { return failure_reason_; }

 protected:
  ~FailureReason() = default;
  std::string failure_reason_;
};

class FileStore : public FailureReason {
 public:
  virtual ~FileStore() = default;
  // Reads a whole file; kFileNotFound when it does not exist.
  virtual ErrorCode Read(std::string_view name, std::string& contents) = 0;
  // Creates or replaces a file atomically: on failure the previous file is intact.
  virtual ErrorCode Write(std::string_view name, std::string_view contents) = 0;
  // Deletes a file; kFileNotFound when there was none.
  virtual ErrorCode Remove(std::string_view name) = 0;

  // failure_reason(): the system's words for the last failure ("Permission denied",
  // "Is a directory"), or "" when the store has none; valid until the next operation.
};

// Output files a command writes where the user names them (--pdf, --png): any path.
class OutputFiles : public FailureReason {
 public:
  virtual ~OutputFiles() = default;
  // Puts `contents` where `path` leads: a file is created or replaced atomically
  // (written to a temporary file in its folder and renamed, so that a failure leaves
  // no partial file); what is no file (standard output as "-", a device, a FIFO) is
  // written to.
  virtual ErrorCode WriteFile(std::string_view path, std::string_view contents) = 0;

  // failure_reason(): why the last WriteFile failed, in words for a message ("is a
  // directory", "read-only file system"), or "" when the implementation has none.
};

// Input files a command reads where the user names them (--actual): any path, and
// "-" for standard input.
class InputFiles {
 public:
  virtual ~InputFiles() = default;
  // Reads the whole file; `reason` gets the system's words for a failure.
  virtual ErrorCode ReadFile(std::string_view path, std::string& contents, std::string& reason) = 0;
};

}  // namespace morvale
