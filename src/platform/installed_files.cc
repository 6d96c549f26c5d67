/*
 * Derives the documentation folder from the running executable's path and picks a store for each
 * read by name prefix; writes and removals skip that test.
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
  // /opt/bin/x gives /opt/share/morvale: one parent_path drops the file name, the next drops bin.
  return (exe.parent_path().parent_path() / "share" / "morvale").string();
}

FilesWithInstalledCopy::FilesWithInstalledCopy(FileStore& current, std::string installed_dir)
    : current_(current), installed_dir_(std::move(installed_dir)), installed_(installed_dir_) {}

ErrorCode FilesWithInstalledCopy::Read(std::string_view name, std::string& contents) {
  const std::string prefix = installed_dir_ + "/";
  // An empty folder makes the prefix "/", which would match any absolute path.
  if (!installed_dir_.empty() && name.substr(0, prefix.size()) == prefix) {
    return installed_.Read(name.substr(prefix.size()), contents);
  }
  return current_.Read(name, contents);
}

ErrorCode FilesWithInstalledCopy::Write(std::string_view name, std::string_view contents) {
  return current_.Write(name, contents);
}

ErrorCode FilesWithInstalledCopy::Remove(std::string_view name) { return current_.Remove(name); }

}  // namespace morvale
