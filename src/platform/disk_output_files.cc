#include "platform/disk_output_files.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/disk_files.h"

namespace morvale {

namespace {

// More hops than this is a loop, as the kernel counts.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The system's words in the manner of the program's messages ("read-only file system").
std::string SystemWords(int error_number) {
  std::string words = std::strerror(error_number);
  if (!words.empty())
    words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
  return words;
}

// What a missing or unusable path means for the folder it would be made in.
std::string MissingReason(int error_number) {
  if (error_number == ENOENT) return "no such folder";
  if (error_number == ENOTDIR) return "not a folder";
  return SystemWords(error_number);
}

bool OnProcfs(const std::string& folder) {
  struct statfs fs;
  return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// N when `link` is /proc/self/fd/N (reached by any name, /dev/stdout and /dev/fd/N
// included): one of this process's own descriptors.
std::optional<int> OwnDescriptor(const std::string& link) {
  char* real = ::realpath(FolderOf(link).c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  const bool own = std::string(real) == "/proc/" + std::to_string(::getpid()) + "/fd";
  std::free(real);
  if (!own) return std::nullopt;
  const std::string name = NameOf(link);
  int fd = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
  if (ec != std::errc{} || end != name.data() + name.size() || fd < 0) return std::nullopt;
  return fd;
}

}  // namespace

ErrorCode DiskOutputFiles::Refuse(int error_number, std::string reason) {
  failure_reason_ = std::move(reason);
  return FileErrorCode(error_number);
}

ErrorCode DiskOutputFiles::WriteFile(std::string_view path_view, std::string_view contents) {
  failure_reason_.clear();
  if (path_view.empty()) return Refuse(ENOENT, "no file name");
  if (path_view == "-") {
    if (::isatty(standard_output_)) return Refuse(ENOTTY, "standard output is a terminal");
    return WriteTo(standard_output_, contents);
  }
  std::string path(path_view);
  struct stat st;
  for (int hops = 0;; ++hops) {
    if (hops > kMaxLinkHops) return Refuse(ELOOP, SystemWords(ELOOP));
    if (::lstat(path.c_str(), &st) != 0) {
      const int error_number = errno;
      if (error_number != ENOENT) return Refuse(error_number, MissingReason(error_number));
      // Nothing there yet: made in its folder, which must be one.
      if (path.back() == '/') return Refuse(ENOENT, "no such folder");
      struct stat folder;
      if (::stat(FolderOf(path).c_str(), &folder) != 0) {
        return Refuse(errno, MissingReason(errno));
      }
      if (!S_ISDIR(folder.st_mode)) return Refuse(ENOTDIR, "not a folder");
      return Replace(path, contents, false);
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (const std::optional<int> fd = OwnDescriptor(path)) {
      return WriteTo(*fd == STDOUT_FILENO ? standard_output_ : *fd, contents);
    }
    // The kernel's links (another process's descriptors) name no file to replace.
    if (OnProcfs(FolderOf(path))) return WriteThrough(path, contents);
    char target[PATH_MAX];
    const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
    if (size < 0) return Refuse(errno, SystemWords(errno));
    if (static_cast<std::size_t>(size) == sizeof target) {
      return Refuse(ENAMETOOLONG, SystemWords(ENAMETOOLONG));
    }
    const std::string next(target, static_cast<std::size_t>(size));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  if (S_ISREG(st.st_mode)) return Replace(path, contents, true);
  if (S_ISDIR(st.st_mode)) return Refuse(EISDIR, "is a directory");
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return WriteThrough(path, contents);
  if (S_ISBLK(st.st_mode)) return Refuse(EPERM, "is a block device, not a file");
  return Refuse(EPERM, "is a socket, not a file");
}

// A device or FIFO: opened without waiting (a FIFO that no one reads is refused, not
// waited on), then written to blocking, as its reader takes the data.
ErrorCode DiskOutputFiles::WriteThrough(const std::string& path, std::string_view contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_TRUNC);
  if (fd < 0) {
    const int error_number = errno;
    if (error_number == ENXIO) return Refuse(ENXIO, "no one reads the FIFO");
    if (error_number == EISDIR) return Refuse(EISDIR, "is a directory");
    return Refuse(error_number, SystemWords(error_number));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const ErrorCode code = WriteTo(fd, contents);
  if (::close(fd) != 0 && code == kNoError) return Refuse(errno, SystemWords(errno));
  return code;
}

ErrorCode DiskOutputFiles::WriteTo(int fd, std::string_view contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t wrote = ::write(fd, contents.data() + done, contents.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    // A descriptor left non-blocking by whoever opened it: wait until it takes more.
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    const int error_number = wrote == 0 ? ENOSPC : errno;
    return Refuse(error_number, SystemWords(error_number));
  }
  return kNoError;
}

// A file is replaced by a new one, never rewritten: the folder must take new files.
ErrorCode DiskOutputFiles::Replace(const std::string& path, std::string_view contents,
                                   bool exists) {
  const std::string folder = FolderOf(path);
  DiskFileStore store(folder);
  const ErrorCode code = store.Write(NameOf(path), contents);
  if (code == kNoError) return kNoError;
  const int error_number = store.failure_errno();
  struct stat st;
  const bool folder_there = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // A folder that exists and takes no new file: closed to this user, or one of the
  // kernel's (/proc), which answers "no such file".
  if (error_number == EACCES || error_number == EPERM || (error_number == ENOENT && folder_there)) {
    return Refuse(error_number, "the folder '" + folder + "' is not writable" +
                                    (exists ? " (the file is replaced, not written over)" : ""));
  }
  if (error_number == ENOENT || error_number == ENOTDIR) {
    return Refuse(error_number, MissingReason(error_number));
  }
  if (error_number == 0) {
    failure_reason_ = store.failure_reason();
    return code;
  }
  return Refuse(error_number, SystemWords(error_number));
}

}  // namespace morvale
