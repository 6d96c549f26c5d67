// The files of the current directory, plus read access to the copy of MORVAL.DOC
// installed with the program (share/morvale beside the executable's bin directory).
#pragma once

#include <string>
#include <string_view>

#include "console/files.h"
#include "platform/disk_files.h"

namespace morvale {

// The folder of the installed documentation, or "" when the executable's path is unknown.
std::string InstalledDocumentationDir();

// The documentation viewer asks for "<installed dir>/MORVAL.DOC" when the current
// directory has none; the current-directory store refuses names with a directory part,
// so reads under the installed folder go to a store of that folder. Everything else,
// and every write, goes to the current directory. The store that answered gives its
// failure_reason() to this one, so the error screen can show the system's words.
class FilesWithInstalledCopy : public FileStore {
 public:
  FilesWithInstalledCopy(FileStore& current, std::string installed_dir);

  ErrorCode Read(std::string_view name, std::string& contents) override;
  ErrorCode Write(std::string_view name, std::string_view contents) override;
  ErrorCode Remove(std::string_view name) override;

 private:
  // Takes over the reason of the store that answered with `code`.
  ErrorCode Passed(const FileStore& store, ErrorCode code);

  FileStore& current_;
  std::string installed_dir_;
  DiskFileStore installed_;
};

}  // namespace morvale
