// Where --pdf, --png and --svg put their data, by what the path names: every kind of
// target with each of the three pictures, on the real file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "platform/disk_output_files.h"
#include "support/command_runner.h"
#include "support/memory_files.h"
#include "support/scratch_dir.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Outcome = testing::CommandOutcome;

const Args kLoan = {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"};

// One face that writes a file: the command words before the option and its path.
struct Face {
  const char* name;
  Args words;
  const char* option;
};
const Face kFaces[] = {
    {"PDF", {"report", "comparison", "--extra", "100"}, "--pdf"},
    {"PNG", {"chart", "--extra", "100"}, "--png"},
    {"SVG", {"chart", "--extra", "100"}, "--svg"},
};

// Two pictures of one loan differ only where cairo puts the clock (a PDF's creation
// time) or its counters (the ids of an SVG's parts, numbered anew within a process).
std::string Comparable(const std::string& data) {
  if (data.rfind("%PDF", 0) == 0) {
    static const std::regex kCreated("/CreationDate \\(D:[0-9]+Z\\)");
    return std::regex_replace(data, kCreated, "/CreationDate ()");
  }
  if (data.rfind("<?xml", 0) != 0) return data;
  static const std::regex kNumberedId("(surface|clip|glyph|pattern|mask|image|source)[0-9-]+");
  return std::regex_replace(data, kNumberedId, "$1#");
}

Args CommandLine(const Face& face, const std::string& path) {
  Args args = face.words;
  args.insert(args.end(), kLoan.begin(), kLoan.end());
  args.insert(args.end(), {face.option, path});
  return args;
}

// Everything that arrives on `fd` until its writers have all gone.
std::string ReadToEnd(int fd) {
  std::string data;
  char buffer[65536];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) break;  // a test never hangs
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
  }
  return data;
}

std::string FileType(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "symlink";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  return "other";
}

class OutputTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe2(stdout_pipe_, O_CLOEXEC), 0);
    outputs_ = std::make_unique<DiskOutputFiles>(stdout_pipe_[1]);
  }
  void TearDown() override {
    ::close(stdout_pipe_[0]);
    if (stdout_pipe_[1] >= 0) ::close(stdout_pipe_[1]);
  }

  Outcome Run(const Args& args) {
    return testing::RunMorvale(args, loans_, CommandOutputs{outputs_.get(), true});
  }
  // What the face writes to a plain new file: the data every target is to receive.
  std::string Expected(const Face& face) {
    const std::string path = dir_.File(std::string("expected.") + face.name);
    const Outcome o = Run(CommandLine(face, path));
    EXPECT_EQ(o.status, kExitOk) << o.err;
    std::string data = dir_.Contents(fs::path(path).filename());
    fs::remove(path);
    return Comparable(data);
  }

  MemoryFileStore loans_;
  testing_support::ScratchDir dir_;
  int stdout_pipe_[2] = {-1, -1};
  std::unique_ptr<DiskOutputFiles> outputs_;
};

// A target: made in a scratch folder, given as a path; after the run `received` reads
// where the data was meant to go, and `types` says what each name is then.
struct Target {
  const char* kind;
  std::function<std::string(const testing_support::ScratchDir&)> make;
  const char* refusal;  // "" when written; else the reason after "cannot write 'PATH': "
  std::function<std::string(const testing_support::ScratchDir&)> received;
  std::vector<std::pair<const char*, const char*>> types;
};

TEST_F(OutputTargetsTest, EveryKindOfTargetWithEveryFace) {
  using Dir = testing_support::ScratchDir;
  const auto contents = [](const char* name) {
    return [name](const Dir& d) { return d.Contents(name); };
  };
  const auto nothing = [](const Dir&) { return std::string(); };
  const std::vector<Target> targets = {
      {"regular file",
       [](const Dir& d) {
         d.Put("out", "old contents");
         return d.File("out");
       },
       "",
       contents("out"),
       {{"out", "file"}}},
      {"symlink to a file",
       [](const Dir& d) {
         fs::create_directory(d.File("real"));
         d.Put("real/out", "old contents");
         fs::create_symlink("real/out", d.File("link"));
         return d.File("link");
       },
       "",
       contents("real/out"),
       {{"link", "symlink"}, {"real/out", "file"}}},
      {"dangling symlink",
       [](const Dir& d) {
         fs::create_symlink("made", d.File("link"));
         return d.File("link");
       },
       "",
       contents("made"),
       {{"link", "symlink"}, {"made", "file"}}},
      {"symlink to a folder",
       [](const Dir& d) {
         fs::create_directory(d.File("folder"));
         fs::create_directory_symlink("folder", d.File("link"));
         return d.File("link");
       },
       "is a directory",
       nothing,
       {{"link", "symlink"}, {"folder", "directory"}}},
      {"directory",
       [](const Dir& d) {
         fs::create_directory(d.File("folder"));
         return d.File("folder");
       },
       "is a directory",
       nothing,
       {{"folder", "directory"}}},
      {"missing folder",
       [](const Dir& d) { return d.File("none/out"); },
       "no such folder",
       nothing,
       {{"none", "missing"}}},
      {"path through a file",
       [](const Dir& d) {
         d.Put("plain", "text");
         return d.File("plain/out");
       },
       "not a folder",
       nothing,
       {{"plain", "file"}}},
      {"socket",
       [](const Dir& d) {
         const std::string path = d.File("socket");
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
         return path;
       },
       "is a socket, not a file",
       nothing,
       {{"socket", "other"}}},
  };
  for (const Face& face : kFaces) {
    const std::string expected = Expected(face);
    ASSERT_FALSE(expected.empty()) << face.name;
    for (const Target& t : targets) {
      SCOPED_TRACE(std::string(face.name) + " to a " + t.kind);
      testing_support::ScratchDir dir;
      const std::string path = t.make(dir);
      const Outcome o = Run(CommandLine(face, path));
      EXPECT_EQ(o.out, "");
      if (*t.refusal == '\0') {
        EXPECT_EQ(o.status, kExitOk) << o.err;
        EXPECT_EQ(o.err, "");
        EXPECT_TRUE(Comparable(t.received(dir)) == expected)
            << t.received(dir).size() << " bytes received";
      } else {
        EXPECT_EQ(o.status, kExitOutputFailed);
        EXPECT_EQ(o.err, "morvale: " + face.words[0] + ": " + face.option + ": cannot write '" +
                             path + "': " + t.refusal + "\n");
      }
      for (const auto& [name, type] : t.types) EXPECT_EQ(FileType(dir.File(name)), type) << name;
      // No temporary file left anywhere.
      for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
      }
    }
  }
}

// A FIFO is written to, by whoever reads it; one that no one reads is refused at once.
TEST_F(OutputTargetsTest, FifoGetsTheDataAndStaysAFifo) {
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    const std::string expected = Expected(face);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string received;
    std::thread reading([&] { received = ReadToEnd(reader); });
    const Outcome o = Run(CommandLine(face, fifo));
    reading.join();
    ::close(reader);
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_TRUE(Comparable(received) == expected) << received.size() << " bytes received";
    EXPECT_EQ(FileType(fifo), "fifo");

    const Outcome unread = Run(CommandLine(face, fifo));
    EXPECT_EQ(unread.status, kExitOutputFailed);
    EXPECT_EQ(unread.err, "morvale: " + face.words[0] + ": " + face.option + ": cannot write '" +
                              fifo + "': no one reads the FIFO\n");
    EXPECT_EQ(FileType(fifo), "fifo");
  }
}

// "-" is standard output, written to as it is; a terminal there is refused, since a
// picture's bytes would only garble it.
TEST_F(OutputTargetsTest, DashIsStandardOutputButNeverATerminal) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    const std::string expected = Expected(face);
    std::string received;
    std::thread reading([&] { received = ReadToEnd(stdout_pipe_[0]); });
    const Outcome o = Run(CommandLine(face, "-"));
    outputs_.reset();
    ::close(stdout_pipe_[1]);
    reading.join();
    EXPECT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(Comparable(received) == expected) << received.size() << " bytes received";
    ::close(stdout_pipe_[0]);
    ASSERT_EQ(::pipe2(stdout_pipe_, O_CLOEXEC), 0);
    outputs_ = std::make_unique<DiskOutputFiles>(stdout_pipe_[1]);
  }

  int terminal = -1;
  int screen = -1;
  ASSERT_EQ(::openpty(&terminal, &screen, nullptr, nullptr, nullptr), 0);
  DiskOutputFiles to_terminal(screen);
  const Outcome o =
      testing::RunMorvale(CommandLine(kFaces[1], "-"), loans_, CommandOutputs{&to_terminal, true});
  EXPECT_EQ(o.status, kExitOutputFailed);
  EXPECT_EQ(o.err, "morvale: chart: --png: cannot write '-': standard output is a terminal\n");
  pollfd ready{terminal, POLLIN, 0};
  EXPECT_EQ(::poll(&ready, 1, 0), 0) << "the terminal received something";
  ::close(screen);
  ::close(terminal);
}

// Runs `step` in a child process and returns its exit status: checks the test process
// cannot make safely (as root, on the machine's own /dev) or at all (root writes any
// folder) are made there.
int InChild(const std::function<int()>& step) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(step());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

constexpr int kCannotIsolate = 77;

// /dev/null is written to and stays the device. Run as root a fault would replace the
// machine's own, so there it is checked on a /dev of its own in a private mount
// namespace.
TEST_F(OutputTargetsTest, DevNullStaysTheDevice) {
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    const int result = InChild([&]() -> int {
      if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/dev", "tmpfs", 0, "mode=0755") != 0 ||
            ::mknod("/dev/null", S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
          return kCannotIsolate;
        }
      }
      DiskOutputFiles outputs;
      const Outcome o =
          testing::RunMorvale(CommandLine(face, "/dev/null"), loans_, CommandOutputs{&outputs});
      if (o.status != kExitOk || !o.err.empty()) return 1;
      return FileType("/dev/null") == "device" ? 0 : 2;
    });
    if (result == kCannotIsolate) {
      GTEST_SKIP() << "no private mount namespace here: /dev/null is checked only in one";
    }
    EXPECT_EQ(result, 0) << "1: refused, 2: /dev/null is no device afterwards";
  }
}

// A read-only file system is named as one, and a block device is never written: both
// need root, so they are made in a private mount namespace.
TEST_F(OutputTargetsTest, ReadOnlyFileSystemAndBlockDeviceAreRefusedByName) {
  const std::string mounted = dir_.File("mounted");
  fs::create_directory(mounted);
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    int err_pipe[2];
    ASSERT_EQ(::pipe(err_pipe), 0);
    const int result = InChild([&]() -> int {
      ::close(err_pipe[0]);
      if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "mode=0755") != 0 ||
          ::mknod((mounted + "/disk").c_str(), S_IFBLK | 0600, ::makedev(7, 200)) != 0 ||
          ::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        return kCannotIsolate;
      }
      std::string said;
      for (const char* name : {"/new", "/disk"}) {
        DiskOutputFiles outputs;
        const Outcome o = testing::RunMorvale(CommandLine(face, mounted + name), loans_,
                                              CommandOutputs{&outputs});
        if (o.status != kExitOutputFailed) return 1;
        said += o.err;
      }
      if (FileType(mounted + "/disk") != "other" || FileType(mounted + "/new") != "missing") {
        return 2;
      }
      return ::write(err_pipe[1], said.data(), said.size()) < 0 ? 3 : 0;
    });
    ::close(err_pipe[1]);
    const std::string err = ReadToEnd(err_pipe[0]);
    ::close(err_pipe[0]);
    if (result == kCannotIsolate) {
      GTEST_SKIP() << "needs root and a private mount namespace, which are not to be had here";
    }
    ASSERT_EQ(result, 0) << "1: not refused, 2: the block device or the folder changed";
    const std::string head = "morvale: " + face.words[0] + ": " + face.option + ": cannot write '";
    EXPECT_EQ(err, head + mounted + "/new': read-only file system\n" + head + mounted +
                       "/disk': is a block device, not a file\n");
  }
}

// A file is replaced, so its folder must take new files: a folder closed to the user
// is said to be, even when the file itself is writable. Root writes any folder, so the
// check runs as nobody.
TEST_F(OutputTargetsTest, FolderThatIsNotWritableIsNamed) {
  fs::create_directory(dir_.File("closed"));
  dir_.Put("closed/out", "old contents");
  ::chmod(dir_.File("closed/out").c_str(), 0666);
  ::chmod(dir_.File("closed").c_str(), 0555);
  ::chmod(dir_.path().c_str(), 0755);
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    const std::string path = dir_.File("closed/out");
    int err_pipe[2];
    ASSERT_EQ(::pipe(err_pipe), 0);
    const int result = InChild([&]() -> int {
      ::close(err_pipe[0]);
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        return kCannotIsolate;
      }
      DiskOutputFiles outputs;
      const Outcome o =
          testing::RunMorvale(CommandLine(face, path), loans_, CommandOutputs{&outputs});
      if (::write(err_pipe[1], o.err.data(), o.err.size()) < 0) return 3;
      return *o.status;
    });
    ::close(err_pipe[1]);
    const std::string err = ReadToEnd(err_pipe[0]);
    ::close(err_pipe[0]);
    if (result == kCannotIsolate) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(result, kExitOutputFailed);
    EXPECT_EQ(err, "morvale: " + face.words[0] + ": " + face.option + ": cannot write '" + path +
                       "': the folder '" + dir_.File("closed") +
                       "' is not writable (the file is replaced, not written over)\n");
    EXPECT_EQ(dir_.Contents("closed/out"), "old contents");
  }
}

// ctest hands every test the source tree, the build tree and the program together; a
// test run by hand without them falls back to paths beside the build's tests folder.
TEST(ProgramOutputTest, CtestGivesTheSourceTreeTheBuildTreeAndTheProgram) {
  const char* source = std::getenv("MORVALE_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "not run by ctest";
  const char* build = std::getenv("MORVALE_BUILD_DIR");
  const char* binary = std::getenv("MORVALE_BINARY");
  ASSERT_NE(build, nullptr);
  ASSERT_NE(binary, nullptr);
  std::printf("source %s, build %s, program %s\n", source, build, binary);
  EXPECT_TRUE(fs::exists(fs::path(source) / "src" / "main.cc")) << source;
  EXPECT_TRUE(fs::exists(fs::path(build) / "CMakeCache.txt")) << build;
  EXPECT_EQ(::access(binary, X_OK), 0) << binary;
}

// The program itself, as a user runs it: the PDF and the PNG go to standard output
// and to files, and standard error stays empty (in a sanitized build too, where a
// library's known leak must not be reported at exit).
TEST(ProgramOutputTest, TheRealProgramWritesItsFilesAndNothingElse) {
  // ctest runs the tests in the build's tests folder, beside the program's folder.
  const char* given = std::getenv("MORVALE_BINARY");
  const std::string binary = given != nullptr ? given : "../morvale";
  if (::access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "no program at " << binary;
  testing_support::ScratchDir dir;
  for (const Face& face : kFaces) {
    SCOPED_TRACE(face.name);
    for (const std::string& target : {std::string("-"), dir.File("file")}) {
      std::string command = std::string("'") + binary + "'";
      for (const std::string& word : CommandLine(face, target)) command += " '" + word + "'";
      command += " </dev/null >'" + dir.File("out") + "' 2>'" + dir.File("err") + "'";
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      EXPECT_EQ(dir.Contents("err"), "") << target;
      const std::string data = dir.Contents(target == "-" ? "out" : "file");
      EXPECT_GT(data.size(), 1000u) << target;
      EXPECT_TRUE(data.rfind("%PDF-", 0) == 0 || data.rfind("\x89PNG", 0) == 0 ||
                  data.rfind("<?xml", 0) == 0)
          << target;
    }
  }
}

}  // namespace
}  // namespace morvale
