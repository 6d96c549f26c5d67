// Files of the current directory (LOANnn.DAT, MORVAL.DOC), behind one seam so that
// tests can use memory and inject failures.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "console/errors.h"

namespace morvale {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Reads a whole file; kFileNotFound when it does not exist.
  virtual ErrorCode Read(std::string_view name, std::string& contents) = 0;
  // Creates or replaces a file atomically: on failure the previous file is intact.
  virtual ErrorCode Write(std::string_view name, std::string_view contents) = 0;
  // Deletes a file; kFileNotFound when there was none.
  virtual ErrorCode Remove(std::string_view name) = 0;

  // The system's words for the last failure ("Permission denied", "Is a directory"),
  // or "" when the store has none; valid until the next operation.
  const std::string& failure_reason() const { return failure_reason_; }

 protected:
  std::string failure_reason_;
};

// Files in memory, for tests; the next operations can be told to fail.
class MemoryFileStore : public FileStore {
 public:
  ErrorCode Read(std::string_view name, std::string& contents) override;
  ErrorCode Write(std::string_view name, std::string_view contents) override;
  ErrorCode Remove(std::string_view name) override;

  std::map<std::string, std::string, std::less<>>& files() { return files_; }
  // `reason` is what failure_reason() then tells.
  void FailNext(ErrorCode code, int count = 1, std::string reason = {}) {
    fail_code_ = code;
    fail_count_ = count;
    fail_reason_ = std::move(reason);
  }
  // Only the next `count` writes fail with `code`; reads and removals keep working.
  void FailWrites(ErrorCode code, int count = 1) {
    write_fail_code_ = code;
    write_fail_count_ = count;
  }

 private:
  bool Failing();
  std::map<std::string, std::string, std::less<>> files_;
  ErrorCode fail_code_ = kNoError;
  int fail_count_ = 0;
  std::string fail_reason_;
  ErrorCode write_fail_code_ = kNoError;
  int write_fail_count_ = 0;
};

}  // namespace morvale
