// Files in memory for the tests, the soak runs and the fuzz targets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "console/files.h"

namespace morvale {

// Files in memory, for tests; the next operations can be told to fail.
class MemoryFileStore : public FileStore {
 public:
  ErrorCode Read(std::string_view name, std::string& contents) override;
  ErrorCode Write(std::string_view name, std::string_view contents) override;
  ErrorCode Remove(std::string_view name) override;

  std::map<std::string, std::string, std::less<>>& files() { return files_; }
  void FailNext(ErrorCode code, int count = 1) {
    fail_code_ = code;
    fail_count_ = count;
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
  ErrorCode write_fail_code_ = kNoError;
  int write_fail_count_ = 0;
};

// Output files in memory, for the commands' tests and the fuzz targets: every write
// succeeds and is kept by its path as given, "-" included.
class MemoryOutputFiles : public OutputFiles {
 public:
  ErrorCode WriteFile(std::string_view path, std::string_view contents) override;

  std::map<std::string, std::string, std::less<>>& files() { return files_; }

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace morvale
