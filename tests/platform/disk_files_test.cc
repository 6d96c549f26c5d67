/*
 * Checks saving, reading and removing loan files in a real scratch directory, judging results both
 * by the returned code and by what the directory then holds. A save has to be all or nothing:
 * either the new bytes stand under the name, or the old ones do and no temporary file is left
 * beside them. A subclass makes single disk steps fail on demand, since a plain directory won't
 * run full by itself. Later tests cover the errno mapping, input files read at free paths, and a
 * schedule that is saved through the store and compared with a golden file.
 */
#include "platform/disk_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "schedule/extra_payment_schedule.h"
#include "support/loan_fields.h"
#include "support/scratch_dir.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchDir;

// Fails the chosen step of a save the way a full or broken disk would.
class FailingDiskStore : public DiskFileStore {
 public:
  using DiskFileStore::DiskFileStore;
  // Zero lets writes through untouched, and the budget then has no effect.
  int write_errno = 0;  // fail writes with this errno after `write_budget` bytes
  std::size_t write_budget = 0;
  // Zero lets the real sync run; another value is the errno that the sync fails with.
  int sync_errno = 0;

 protected:
  // Plays a disk that fills up: it passes on what the budget still allows and returns that short
  // count, then fails. With a budget of 3, a call offering 33 bytes writes 3 of them, and the next
  // call finds the budget at 0 and returns -1. The caller therefore has to go on after a short
  // write to meet the error at all.
  ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
    if (write_errno == 0) return DiskFileStore::WriteSome(fd, data, size);
    if (write_budget == 0) {
      errno = write_errno;
      return -1;
    }
    const std::size_t part = std::min(size, write_budget);
    write_budget -= part;
    return DiskFileStore::WriteSome(fd, data, part);
  }
  // Fails without touching the file, so the data written before it is complete and the sync alone
  // decides the outcome.
  int SyncFile(int fd) override {
    if (sync_errno == 0) return DiskFileStore::SyncFile(fd);
    errno = sync_errno;
    return -1;
  }
};

class DiskFileStoreTest : public ::testing::Test {
 protected:
  // Must stay declared before store_: members are initialised in this order, and the store's
  // initialiser reads the directory's path. At the end the store goes first, then the directory.
  ScratchDir dir_;
  DiskFileStore store_{dir_.path().string()};
};

TEST_F(DiskFileStoreTest, WritesReadsReplacesAndRemoves) {
  // The length is given because the text holds a NUL: 7 characters, CR, LF, NUL and 0xff make 11
  // bytes. Built from the bare literal, the string would stop after 9, and the test would miss a
  // store that cuts at NUL or changes line ends.
  const std::string bytes("\"a\",\"b\"\r\n\0\xff", 11);
  ASSERT_EQ(store_.Write("LOAN07.DAT", bytes), kNoError);
  EXPECT_EQ(dir_.Contents("LOAN07.DAT"), bytes);
  std::string read;
  ASSERT_EQ(store_.Read("LOAN07.DAT", read), kNoError);
  EXPECT_EQ(read, bytes);

  ASSERT_EQ(store_.Write("LOAN07.DAT", "new"), kNoError);
  EXPECT_EQ(dir_.Contents("LOAN07.DAT"), "new");
  // The whole directory is listed, so a temporary file left by either save would show up here.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"LOAN07.DAT"});

  ASSERT_EQ(store_.Write("EMPTY.DAT", ""), kNoError);
  // The variable still holds the 11 bytes read earlier, so the empty result shows that reading an
  // empty file clears the old contents.
  ASSERT_EQ(store_.Read("EMPTY.DAT", read), kNoError);
  EXPECT_EQ(read, "");

  EXPECT_EQ(store_.Remove("LOAN07.DAT"), kNoError);
  EXPECT_EQ(store_.Read("LOAN07.DAT", read), kFileNotFound);
  EXPECT_EQ(store_.Remove("LOAN07.DAT"), kFileNotFound);
}

TEST_F(DiskFileStoreTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  ASSERT_EQ(store_.Write("LOAN07.DAT", "old contents"), kNoError);
  struct Case {
    int write_errno;
    std::size_t budget;
    int sync_errno;
    ErrorCode code;
  };
  // The first row lets 3 bytes of the new contents out before the error, so a store writing
  // straight into LOAN07.DAT would have spoiled it. In the rows with a write_errno of 0 all bytes
  // go out and the sync is what fails.
  const Case cases[] = {
      {ENOSPC, 3, 0, kDiskFull},                                 // disk full halfway through
      {EDQUOT, 0, 0, kDiskFull},                                 // over quota at once
      {EIO, 5, 0, kDeviceIoError}, {0, 0, EIO, kDeviceIoError},  // the flush to the disk fails
      {0, 0, ENOSPC, kDiskFull},
  };
  for (const Case& c : cases) {
    // A new store for each case starts with its own budget, while the directory is shared. Each
    // case leaves the old file as it was, which is what the next one starts from.
    FailingDiskStore failing(dir_.path().string());
    failing.write_errno = c.write_errno;
    failing.write_budget = c.budget;
    failing.sync_errno = c.sync_errno;
    EXPECT_EQ(failing.Write("LOAN07.DAT", "new contents, longer than the old"), c.code);
    EXPECT_EQ(dir_.Contents("LOAN07.DAT"), "old contents");
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"LOAN07.DAT"});
  }
}

TEST_F(DiskFileStoreTest, ReplacedFileKeepsItsPermissions) {
  ASSERT_EQ(store_.Write("LOAN07.DAT", "old"), kNoError);
  // This is mode 0640, which differs from 0600 and 0644, the modes a new file commonly gets. The
  // save puts new contents in place of the old file, so the mode has to be carried over on
  // purpose.
  fs::permissions(dir_.path() / "LOAN07.DAT",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(store_.Write("LOAN07.DAT", "new"), kNoError);
  EXPECT_EQ(fs::status(dir_.path() / "LOAN07.DAT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DiskFileStoreTest, RefusesNamesThatAreNotPlainFileNames) {
  // The last name is 12 bytes long with a NUL after LOAN07.DAT. Passed on as a C string it would
  // end there and reach a different file from the one named, so it has to be refused before any
  // system call sees it.
  const std::string names[] = {"",
                               ".",
                               "..",
                               "../LOAN07.DAT",
                               "sub/LOAN07.DAT",
                               "/etc/passwd",
                               std::string("LOAN07.DAT\0x", 12)};
  for (const std::string& name : names) {
    std::string read;
    EXPECT_EQ(store_.Read(name, read), kBadFileName) << name;
    EXPECT_EQ(store_.Write(name, "x"), kBadFileName) << name;
    EXPECT_EQ(store_.Remove(name), kBadFileName) << name;
  }
  EXPECT_TRUE(dir_.Names().empty());
}

TEST_F(DiskFileStoreTest, SomethingOtherThanAFileIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally blocks until a writer comes. None comes here, so a store
  // that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((dir_.path() / "LOAN01.DAT").c_str(), 0600), 0);
  fs::create_directory(dir_.path() / "LOAN02.DAT");
  std::string read;
  EXPECT_EQ(store_.Read("LOAN01.DAT", read), kPermissionDenied);
  EXPECT_EQ(store_.Read("LOAN02.DAT", read), kPermissionDenied);
  EXPECT_EQ(store_.Write("LOAN02.DAT", "x"), kPermissionDenied);
  EXPECT_TRUE(fs::is_directory(dir_.path() / "LOAN02.DAT"));
}

// What the name is, in the system's words, for the messages that name it.
TEST_F(DiskFileStoreTest, FailuresKeepTheSystemsReason) {
  ASSERT_EQ(::mkfifo((dir_.path() / "LOAN01.DAT").c_str(), 0600), 0);
  fs::create_directory(dir_.path() / "LOAN02.DAT");
  std::string read;
  // Both kinds of entry give the same code, kPermissionDenied; the reason text is what tells them
  // apart. It belongs to the latest call, so it is checked right after each one.
  EXPECT_EQ(store_.Read("LOAN01.DAT", read), kPermissionDenied);
  EXPECT_EQ(store_.failure_reason(), "Is a FIFO (named pipe), not a regular file");
  EXPECT_EQ(store_.Read("LOAN02.DAT", read), kPermissionDenied);
  EXPECT_EQ(store_.failure_reason(), "Is a directory");
  EXPECT_EQ(store_.Write("LOAN02.DAT", "x"), kPermissionDenied);
  EXPECT_EQ(store_.failure_reason(), "Is a directory");
  EXPECT_EQ(store_.Remove("LOAN02.DAT"), kPermissionDenied);
  EXPECT_EQ(store_.failure_reason(), "Is a directory");
  EXPECT_EQ(store_.Remove("LOAN03.DAT"), kFileNotFound);
  EXPECT_EQ(store_.failure_reason(), "No such file or directory");
  // A success forgets the last failure.
  ASSERT_EQ(store_.Write("LOAN03.DAT", "x"), kNoError);
  EXPECT_EQ(store_.failure_reason(), "");
}

// A save killed halfway leaves ".LOAN07.DAT.tmpPID-N"; the next save of that loan
// removes it once its process is gone, and nothing else.
TEST_F(DiskFileStoreTest, ASaveRemovesStaleTemporariesOfItsOwnFile) {
  // Gets a process number that is known to be free: the child ends at once and waitpid reaps it,
  // since an unreaped child would still count as existing. The child leaves by _exit so that it
  // doesn't run the test program's exit handlers or flush its copied buffers.
  const pid_t dead = ::fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(dead, &status, 0), dead);
  const std::string dead_temp = ".LOAN07.DAT.tmp" + std::to_string(dead) + "-0";
  // The parent of this test is still running, so its number stands for a save in progress, whose
  // temporary file must stay.
  const std::string live_temp = ".LOAN07.DAT.tmp" + std::to_string(::getppid()) + "-3";
  const std::string other_loan = ".LOAN08.DAT.tmp" + std::to_string(dead) + "-0";
  const std::string not_a_temp = ".LOAN07.DAT.tmp" + std::to_string(dead) + "-x";
  for (const std::string& name : {dead_temp, live_temp, other_loan, not_a_temp}) {
    dir_.Put(name, "half a save");
  }
  // A directory with a perfectly matching stale name must survive too, as a save's temporary is a
  // regular file.
  fs::create_directory(dir_.path() / (".LOAN07.DAT.tmp" + std::to_string(dead) + "-1"));

  ASSERT_EQ(store_.Write("LOAN07.DAT", "saved"), kNoError);
  std::vector<std::string> expected = {".LOAN07.DAT.tmp" + std::to_string(dead) + "-1", live_temp,
                                       other_loan, not_a_temp, "LOAN07.DAT"};
  // The process numbers differ from run to run, and with them the order of the names, so the list
  // is sorted here rather than written down in order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir_.Names(), expected);
  EXPECT_EQ(dir_.Contents("LOAN07.DAT"), "saved");
}

TEST_F(DiskFileStoreTest, MissingDirectoryIsPathNotFound) {
  DiskFileStore store((dir_.path() / "gone").string());
  std::string read;
  // The same missing directory is told in two ways: a read just finds no file, while a save has to
  // say that its folder is missing.
  EXPECT_EQ(store.Read("LOAN07.DAT", read), kFileNotFound);
  EXPECT_EQ(store.Write("LOAN07.DAT", "x"), kPathNotFound);
}

// A file cut at the limit would be taken for the whole, its last lines lost without a
// word: one byte over is refused, and one at the limit read whole.
TEST_F(DiskFileStoreTest, AFileOverTheLimitIsRefusedNotCut) {
  const struct {
    std::size_t size;
    ErrorCode code;
    std::string reason;
  } cases[] = {
      {DiskFileStore::kMaxReadBytes, kNoError, ""},
      {DiskFileStore::kMaxReadBytes + 1, kOverflow, "larger than 16 MiB"},
      {DiskFileStore::kMaxReadBytes + 70000, kOverflow, "larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    { std::ofstream out(dir_.path() / "BIG.DAT", std::ios::binary); }
    // The stream above has emptied and closed the file, so each case grows it from zero bytes.
    // Growing it this way needs no 16 MiB of real writes.
    fs::resize_file(dir_.path() / "BIG.DAT", c.size);  // sparse
    std::string read = "before";
    ASSERT_EQ(store_.Read("BIG.DAT", read), c.code) << c.size;
    EXPECT_EQ(store_.failure_reason(), c.reason) << c.size;
    // A refused read leaves the caller's string alone: 6 is the length of "before".
    EXPECT_EQ(read.size(), c.code == kNoError ? c.size : 6) << c.size;
  }
}

TEST_F(DiskFileStoreTest, InputFilesAreReadAtAnyPathButOnlyWholeRegularFiles) {
  DiskInputFiles inputs;
  fs::create_directory(dir_.path() / "bank");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir_.path() / "bank" / "paid.csv", std::ios::binary) << "date,amount\n";
  std::string read, reason;
  EXPECT_EQ(inputs.ReadFile((dir_.path() / "bank" / "paid.csv").string(), read, reason), kNoError);
  EXPECT_EQ(read, "date,amount\n");
  EXPECT_EQ(inputs.ReadFile((dir_.path() / "bank").string(), read, reason), kPermissionDenied);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(inputs.ReadFile((dir_.path() / "none.csv").string(), read, reason), kFileNotFound);
  // Cut at the store's limit, a file would lose its last payments without a word.
  { std::ofstream out(dir_.path() / "big.csv", std::ios::binary); }
  fs::resize_file(dir_.path() / "big.csv", DiskFileStore::kMaxReadBytes + 1);
  EXPECT_EQ(inputs.ReadFile((dir_.path() / "big.csv").string(), read, reason), kOverflow);
  EXPECT_EQ(reason, "larger than 16 MiB");
  // The string last received the 12 bytes of paid.csv, so being empty here shows that refused
  // input doesn't leave earlier contents behind. The store's own Read differs: it left "before" in
  // place.
  EXPECT_EQ(read, "");
}

TEST(FileErrorCodeTest, MapsErrnoToTheProgramsCodes) {
  const std::pair<int, ErrorCode> cases[] = {
      {ENOENT, kFileNotFound},     {ENOSPC, kDiskFull},        {EDQUOT, kDiskFull},
      {EACCES, kPermissionDenied}, {EPERM, kPermissionDenied}, {EROFS, kPermissionDenied},
      {EIO, kDeviceIoError},       {ENOTDIR, kPathNotFound},   {ENAMETOOLONG, kBadFileName},
      {ENOMEDIUM, kDiskNotReady},  {EBADF, kDeviceIoError},
  };
  for (const auto& [error_number, code] : cases) {
    EXPECT_EQ(FileErrorCode(error_number), code) << error_number;
  }
}

// The whole path of a save: the schedule writes through the disk store the bytes of
// the golden file.
TEST(ScheduleOnDiskTest, SaveWritesTheGoldenBytesAndLoadsThemBack) {
  // Turns an error raised by the schedule into a test failure. This covers the first load as well:
  // a file that doesn't exist yet must show as a state, not arrive here as an error.
  class Abandon : public ErrorHandler {
   public:
    Outcome Handle(ErrorCode code, ErrorPlace) override {
      ADD_FAILURE() << "unexpected error " << code;
      return Outcome::kAbandon;
    }
  } errors;
  testing_support::Loan7Fields fields;

  ScratchDir dir;
  DiskFileStore store(dir.path().string());
  ExtraPaymentSchedule schedule(store, errors);
  schedule.set_file_state(ScheduleFileState::kUntried);
  schedule.LoadSchedule(fields);  // no file yet
  ASSERT_EQ(schedule.file_state(), ScheduleFileState::kNotFound);
  PeriodList& list = schedule.periods();
  // Slots count from 1, and the end marker goes right after the last one used, so three periods
  // put it at 4. The amounts are padded on the left to 9 characters, and those blanks are part of
  // what is saved and compared.
  list.slot(1) = {"199211199303", "    25.00"};
  list.slot(2) = {"199306199312", " 1,500.00"};
  list.slot(3) = {"200101200412", "   100.00"};
  list.PlaceEndMarker(4);
  std::string information, range;
  schedule.CaptureLoanHeader(fields, 360, information, range);
  ASSERT_TRUE(schedule.SaveSchedule());

  // Without the variable the path starts at the current directory, so the test then has to be run
  // from the source root.
  const char* root = std::getenv("MORVALE_SOURCE_DIR");
  std::ifstream golden(
      std::string(root != nullptr ? root : ".") + "/tests/schedule/golden/LOAN07.DAT",
      std::ios::binary);
  ASSERT_TRUE(golden);
  std::ostringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(dir.Contents("LOAN07.DAT"), expected.str());

  // Puts the state back to the one the first load started from, so that the second load begins the
  // same way but now with a file on the disk.
  schedule.set_file_state(ScheduleFileState::kUntried);
  schedule.LoadSchedule(fields);
  EXPECT_EQ(schedule.periods().Periods().size(), 3u);
  EXPECT_EQ(schedule.periods().slot(2).amount, " 1,500.00");
}

}  // namespace
}  // namespace morvale
