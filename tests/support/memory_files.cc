/*
 * Keeps whole files as strings in a map keyed by name, with no disk involved. The store's
 * operations first use up a failure set beforehand, so a failing call returns its code before the
 * map is looked at or changed.
 */
#include "support/memory_files.h"

namespace morvale {

bool MemoryFileStore::Failing() {
  if (fail_count_ <= 0) return false;
  --fail_count_;
  return true;
}

ErrorCode MemoryFileStore::Read(std::string_view name, std::string& contents) {
  if (Failing()) return fail_code_;
  auto it = files_.find(name);
  if (it == files_.end()) return kFileNotFound;
  contents = it->second;
  return kNoError;
}

ErrorCode MemoryFileStore::Write(std::string_view name, std::string_view contents) {
  if (Failing()) return fail_code_;
  // Reached only when no general failure is pending, so a write failed by FailNext leaves this
  // count as it was.
  if (write_fail_count_ > 0) {
    --write_fail_count_;
    return write_fail_code_;
  }
  files_[std::string(name)] = std::string(contents);
  return kNoError;
}

ErrorCode MemoryFileStore::Remove(std::string_view name) {
  if (Failing()) return fail_code_;
  auto it = files_.find(name);
  if (it == files_.end()) return kFileNotFound;
  files_.erase(it);
  return kNoError;
}

ErrorCode MemoryOutputFiles::WriteFile(std::string_view path, std::string_view contents) {
  files_[std::string(path)] = std::string(contents);
  return kNoError;
}

}  // namespace morvale
