#include "platform/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

ErrorCode DiskFileStore::Read(std::string_view name, std::string& contents) {
  if (!IsPlainName(name)) return kBadFileName;
  // O_NONBLOCK: a FIFO under a loan file's name must not stop the program in open().
  Fd fd(::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return FileErrorCode(errno);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return FileErrorCode(errno);
  if (!S_ISREG(st.st_mode)) return kPermissionDenied;
  std::string data;
  char buffer[65536];
  while (data.size() < kMaxReadBytes) {
    const std::size_t want = std::min(sizeof buffer, kMaxReadBytes - data.size());
    const ssize_t got = ::read(fd.get(), buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileErrorCode(errno);
    }
    if (got == 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  contents = std::move(data);
  return kNoError;
}

ErrorCode DiskFileStore::Write(std::string_view name, std::string_view contents) {
  if (!IsPlainName(name)) return kBadFileName;
  const std::string path = PathOf(name);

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
    return errno == ENOENT ? kPathNotFound : FileErrorCode(errno);
  }
  Fd fd(raw_fd);
  auto fail = [&](int error_number) {
    fd.Close();
    ::unlink(temp.c_str());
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
    return FileErrorCode(error_number);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temp.c_str());
    return FileErrorCode(error_number);
  }
  SyncDirectory();
  return kNoError;
}

ErrorCode DiskFileStore::Remove(std::string_view name) {
  if (!IsPlainName(name)) return kBadFileName;
  if (::unlink(PathOf(name).c_str()) != 0) return FileErrorCode(errno);
  SyncDirectory();
  return kNoError;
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

ErrorCode DiskOutputFiles::WriteFile(std::string_view path, std::string_view contents) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return DiskFileStore(".").Write(path, contents);
  DiskFileStore folder(slash == 0 ? "/" : std::string(path.substr(0, slash)));
  return folder.Write(path.substr(slash + 1), contents);
}

}  // namespace morvale
