/*
 * Chooses a store for a read by matching the start of the name against the installed folder, and
 * hands every result through Passed, so the failure reason belongs to the latest call.
 */
#include "platform/installed_files.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace morvale {

std::string InstalledDocumentationDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // Drops the file name, then its directory: /usr/bin/morvale gives /usr/share/morvale.
  return (exe.parent_path().parent_path() / "share" / "morvale").string();
}

// installed_ is built from the member, declared before it, because the parameter has already been
// moved from.
FilesWithInstalledCopy::FilesWithInstalledCopy(FileStore& current, std::string installed_dir)
    : current_(current), installed_dir_(std::move(installed_dir)), installed_(installed_dir_) {}

ErrorCode FilesWithInstalledCopy::Read(std::string_view name, std::string& contents) {
  const std::string prefix = installed_dir_ + "/";
  // With an empty folder the prefix would be "/" and match any absolute name.
  if (!installed_dir_.empty() && name.substr(0, prefix.size()) == prefix) {
    return Passed(installed_, installed_.Read(name.substr(prefix.size()), contents));
  }
  return Passed(current_, current_.Read(name, contents));
}

ErrorCode FilesWithInstalledCopy::Write(std::string_view name, std::string_view contents) {
  return Passed(current_, current_.Write(name, contents));
}

ErrorCode FilesWithInstalledCopy::Remove(std::string_view name) {
  return Passed(current_, current_.Remove(name));
}

ErrorCode FilesWithInstalledCopy::Passed(const FileStore& store, ErrorCode code) {
  // Success clears the reason an earlier failure left.
  failure_reason_ = code == kNoError ? std::string() : store.failure_reason();
  return code;
}

}  // namespace morvale
