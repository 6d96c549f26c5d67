#include "platform/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace morvale {

namespace {

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// Closes on every path out of a function; close errors are checked where they matter.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// What a name that is not a regular file is, in the system's manner of speaking.
std::string NotRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "Is a FIFO (named pipe), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
  if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
  return "Is not a regular file";
}

// The process id of a temporary name ".NAME.tmpPID-N" of `name`, or 0.
pid_t TemporaryOwner(std::string_view entry, std::string_view name) {
  const std::string prefix = "." + std::string(name) + ".tmp";
  if (!entry.starts_with(prefix)) return 0;
  entry.remove_prefix(prefix.size());
  const std::size_t dash = entry.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == entry.size()) return 0;
  const std::string_view counter = entry.substr(dash + 1);
  if (counter.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(entry.data(), entry.data() + dash, pid);
  if (ec != std::errc{} || end != entry.data() + dash || pid <= 0) return 0;
  return pid;
}

// 0 when the user may write the existing file at `path` in place, else the errno the
// file system gives for a write it refuses (EACCES, EROFS). A rename or unlink needs
// only the directory, so without this a file the user made read-only would be
// replaced or deleted. The kernel decides for the user (ACLs and read-only mounts
// included); a privileged user, whom it lets write anything, is still held to a file
// with no write bit at all, as the file's owner meant. A name that is not there, or
// not a regular file, is left to the operation itself.
int WriteProtection(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

// Reads `fd` to its end into `data`: 0, the errno of a failed read, or EFBIG when there
// is more than kMaxReadBytes (a byte past the limit is asked for, so that a file cut
// there is never taken for the whole).
int ReadToEnd(int fd, std::string& data) {
  constexpr std::size_t kLimit = DiskFileStore::kMaxReadBytes;
  data.clear();
  char buffer[65536];
  for (;;) {
    const std::size_t want = std::min(sizeof buffer, kLimit + 1 - data.size());
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    data.append(buffer, static_cast<std::size_t>(got));
    if (data.size() > kLimit) {
      data.clear();
      return EFBIG;
    }
  }
}

std::string TooLargeReason() {
  return "larger than " + std::to_string(DiskFileStore::kMaxReadBytes >> 20) + " MiB";
}

}  // namespace

ErrorCode FileErrorCode(int error_number) {
  switch (error_number) {
    case ENOENT:
      return kFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kPermissionDenied;
    case EIO:
      return kDeviceIoError;
    case ENOTDIR:
      return kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return kDeviceIoError;
  }
}

DiskFileStore::DiskFileStore(std::string directory) : directory_(std::move(directory)) {
  if (directory_.empty()) directory_ = ".";
}

std::string DiskFileStore::PathOf(std::string_view name) const {
  std::string path = directory_;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

ErrorCode DiskFileStore::Failed(int error_number) {
  failure_errno_ = error_number;
  failure_reason_ = std::strerror(error_number);
  return FileErrorCode(error_number);
}

ErrorCode DiskFileStore::Read(std::string_view name, std::string& contents) {
  failure_reason_.clear();
  failure_errno_ = 0;
  if (!IsPlainName(name)) return kBadFileName;
  // O_NONBLOCK: a FIFO under a loan file's name must not stop the program in open().
  Fd fd(::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return Failed(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return Failed(errno);
  if (!S_ISREG(st.st_mode)) {
    failure_reason_ = NotRegularReason(st.st_mode);
    return kPermissionDenied;
  }
  std::string data;
  if (const int error_number = ReadToEnd(fd.get(), data); error_number == EFBIG) {
    failure_reason_ = TooLargeReason();
    return kOverflow;
  } else if (error_number != 0) {
    return Failed(error_number);
  }
  contents = std::move(data);
  return kNoError;
}

ErrorCode DiskFileStore::Write(std::string_view name, std::string_view contents) {
  failure_reason_.clear();
  failure_errno_ = 0;
  if (!IsPlainName(name)) return kBadFileName;
  const std::string path = PathOf(name);
  if (const int refused = WriteProtection(path); refused != 0) return Failed(refused);
  RemoveStaleTemporaries(name);

  std::string temp;
  int raw_fd = -1;
  for (int attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
    temp = PathOf("." + std::string(name) + ".tmp" + std::to_string(::getpid()) + "-" +
                  std::to_string(temp_counter_++));
    raw_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (raw_fd < 0 && errno != EEXIST) break;
  }
  if (raw_fd < 0) {
    // The file itself is missing only when its directory is.
    const int error_number = errno;
    Failed(error_number);
    return error_number == ENOENT ? kPathNotFound : FileErrorCode(error_number);
  }
  Fd fd(raw_fd);
  auto fail = [&](int error_number) {
    fd.Close();
    ::unlink(temp.c_str());
    Failed(error_number);
    return error_number == ENOENT ? kPathNotFound : FileErrorCode(error_number);
  };

  struct stat old;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd.get(), old.st_mode & 07777);
  }
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t wrote = WriteSome(fd.get(), contents.data() + done, contents.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (wrote == 0) return fail(ENOSPC);
    done += static_cast<std::size_t>(wrote);
  }
  if (SyncFile(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) {
    const int error_number = errno;
    ::unlink(temp.c_str());
    return Failed(error_number);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temp.c_str());
    return Failed(error_number);
  }
  SyncDirectory();
  return kNoError;
}

ErrorCode DiskFileStore::Remove(std::string_view name) {
  failure_reason_.clear();
  failure_errno_ = 0;
  if (!IsPlainName(name)) return kBadFileName;
  const std::string path = PathOf(name);
  if (const int refused = WriteProtection(path); refused != 0) return Failed(refused);
  if (::unlink(path.c_str()) != 0) return Failed(errno);
  SyncDirectory();
  return kNoError;
}

// A save killed halfway leaves its temporary behind; the process that made it is
// then gone. Temporaries of live processes (another Morvale saving the same loan)
// stay, and so does anything that only looks similar.
void DiskFileStore::RemoveStaleTemporaries(std::string_view name) const {
  DIR* dir = ::opendir(directory_.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryOwner(entry->d_name, name);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) != 0 && errno == ESRCH) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& entry : stale) {
    const std::string path = PathOf(entry);
    struct stat st;
    // Only a file: never follow a link or touch a directory of that name.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
}

ssize_t DiskFileStore::WriteSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

int DiskFileStore::SyncFile(int fd) { return ::fsync(fd); }

// The rename or unlink is then on the disk too. Best effort: the file operation itself
// has succeeded, and some file systems cannot sync a directory.
void DiskFileStore::SyncDirectory() const {
  Fd dir(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

ErrorCode DiskInputFiles::ReadFile(std::string_view path, std::string& contents,
                                   std::string& reason) {
  contents.clear();  // nothing of a file that is not read whole
  if (path == "-") {
    std::string data;
    if (const int error_number = ReadToEnd(STDIN_FILENO, data); error_number == EFBIG) {
      reason = TooLargeReason();
      return kOverflow;
    } else if (error_number != 0) {
      reason = std::strerror(error_number);
      return FileErrorCode(error_number);
    }
    contents = std::move(data);
    return kNoError;
  }
  const std::size_t slash = path.rfind('/');
  DiskFileStore folder(slash == std::string_view::npos ? "."
                       : slash == 0                    ? "/"
                                                       : std::string(path.substr(0, slash)));
  const ErrorCode code =
      folder.Read(slash == std::string_view::npos ? path : path.substr(slash + 1), contents);
  reason = folder.failure_reason();
  return code;
}

}  // namespace morvale
