#include "platform/descriptor_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "support/scratch_dir.h"

namespace morvale {
namespace {

// What reaches a file arrives whole and in order: pieces smaller than the buffer, one
// larger than it, and what is left at a flush.
TEST(DescriptorOutputTest, WritesEverythingInOrder) {
  testing_support::ScratchDir dir;
  const int fd = ::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    DescriptorOutput buffer(fd);
    std::ostream out(&buffer);
    for (int i = 0; i < 5000; ++i) {
      out << "line " << i << '\n';
      expected += "line " + std::to_string(i) + "\n";
    }
    const std::string big(200 * 1024, 'x');
    out << big << 'y' << std::flush;
    expected += big + "y";
    EXPECT_TRUE(out.good());
    EXPECT_EQ(buffer.failure_reason(), "");
    out << "tail";  // written when the buffer goes
    expected += "tail";
  }
  ::close(fd);
  EXPECT_EQ(dir.Contents("out"), expected);
}

struct Target {
  const char* name;
  int (*open)();  // the descriptor written to
  const char* cause;
};

int DevFull() { return ::open("/dev/full", O_WRONLY); }
int Closed() {
  const int fd = ::open("/dev/null", O_WRONLY);
  ::close(fd);
  return fd;
}
int PipeWithoutReader() {
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(ends[0]);
  return ends[1];
}

// The cause is the failed write's own, kept while later calls change errno. A pipe
// without a reader is told as Broken pipe where SIGPIPE is ignored (this test ignores
// it; otherwise the signal ends the program, as it ends a filter).
TEST(DescriptorOutputTest, AFailedWriteKeepsItsCause) {
  const Target targets[] = {
      {"/dev/full", DevFull, "No space left on device"},
      {"a closed descriptor", Closed, "Bad file descriptor"},
      {"a pipe without a reader", PipeWithoutReader, "Broken pipe"},
  };
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    const int fd = target.open();
    DescriptorOutput buffer(fd);
    std::ostream out(&buffer);
    out << "a line\n" << std::flush;
    EXPECT_TRUE(out.bad());
    ::close(::open("/no/such/folder/file", O_RDONLY));  // errno is ENOENT now
    EXPECT_EQ(buffer.failure_reason(), target.cause);
    // Later writes fail too and leave the first cause.
    out.clear();
    out << std::string(100 * 1024, 'z') << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(buffer.failure_reason(), target.cause);
    if (fd >= 0 && target.open != Closed) ::close(fd);
  }
  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace morvale
