// What the program does when the world fails it: a disk that fills up during a save, a
// current directory it may not write, a loan file it may not read, a print command
// that dies in the middle of a report, and a documentation file that is missing,
// without its END line, very long or not text at all. Real files in a scratch
// directory, the real printer channel, the user's view on the virtual terminal.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_handler.h"
#include "app/navigation.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "console/clock.h"
#include "console/console.h"
#include "platform/disk_files.h"
#include "platform/installed_files.h"
#include "platform/printer_device.h"
#include "schedule/extra_payment_schedule.h"
#include "support/loan_fields.h"
#include "support/scratch_dir.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

namespace fs = std::filesystem;

using testing_support::ScratchDir;

using testing_support::Loan7Fields;

constexpr const char* kOldLoan7 =
    "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"OLD HOUSE           \",\"1\",\"   \"\r\n"
    "\"199211199303\",\"    25.00\"\r\n";

// A disk that fills up after `budget` bytes of the save.
class FillingDiskStore : public DiskFileStore {
 public:
  using DiskFileStore::DiskFileStore;
  std::size_t budget = 0;

 protected:
  ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
    if (budget == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t part = std::min(size, budget);
    budget -= part;
    return DiskFileStore::WriteSome(fd, data, part);
  }
};

// The schedule of loan 7 with the shell's error handler, on a given store.
struct SaveWorld {
  explicit SaveWorld(FileStore& store) : schedule(store, handler) {}
  FakeClock clock;
  VirtualTerminal vt{clock};
  Console console{vt, clock};
  ShellState state;
  ShellErrorHandler handler{console, state, schedule};
  ExtraPaymentSchedule schedule;

  // Loads loan 7's file and sets three periods to be saved over it.
  void PrepareSave() {
    Loan7Fields fields;
    schedule.set_file_state(ScheduleFileState::kUntried);
    schedule.LoadSchedule(fields);
    PeriodList& list = schedule.periods();
    list.slot(1) = {"199211199303", "    25.00"};
    list.slot(2) = {"199306199312", " 1,500.00"};
    list.slot(3) = {"200101200412", "   100.00"};
    list.PlaceEndMarker(4);
    std::string information, range;
    schedule.CaptureLoanHeader(fields, 360, information, range);
  }
  std::string Row(int row) const { return console.screen().RowText(row); }
};

TEST(FaultsTest, DiskFullWhileSavingKeepsTheOldFileAndShowsThePrompt) {
  for (const std::size_t budget : {std::size_t{0}, std::size_t{40}}) {
    ScratchDir dir;
    dir.Put("LOAN07.DAT", kOldLoan7);
    FillingDiskStore store(dir.path().string());
    store.budget = budget;
    SaveWorld w(store);
    w.PrepareSave();

    // The prompt waits for a key with the file as it was.
    EXPECT_THROW(w.schedule.SaveSchedule(), ScriptExhausted);
    EXPECT_EQ(w.Row(23).substr(4, 51), "DISK FULL  Load new formatted disk and press Enter ");
    EXPECT_EQ(dir.Contents("LOAN07.DAT"), kOldLoan7);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOAN07.DAT"});

    // A key abandons the save and goes back to editing the periods.
    store.budget = budget;
    w.PrepareSave();
    w.vt.Type("{Enter}");
    try {
      w.schedule.SaveSchedule();
      ADD_FAILURE() << "the failed save did not leave for the editing loop";
    } catch (const NavigationRequest& request) {
      EXPECT_EQ(request.leave.to, Destination::kResumeEditing);
    }
    EXPECT_EQ(w.Row(23).substr(4, 76), std::string(76, ' '));
    EXPECT_EQ(dir.Contents("LOAN07.DAT"), kOldLoan7);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOAN07.DAT"});
  }
}

// A save killed with kill -9 leaves its temporary; the next save of the loan removes
// it once that process is gone, so the directory holds the loan file alone again.
TEST(FaultsTest, TheNextSaveRemovesTheTemporaryOfAKilledSave) {
  ScratchDir dir;
  dir.Put("LOAN07.DAT", kOldLoan7);
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    pause();
    _exit(0);
  }
  const std::string temp = ".LOAN07.DAT.tmp" + std::to_string(killed) + "-0";
  dir.Put(temp, "\"  100,000.00\",\"10.5");
  kill(killed, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);

  DiskFileStore store(dir.path().string());
  SaveWorld w(store);
  w.PrepareSave();
  ASSERT_TRUE(w.schedule.SaveSchedule());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOAN07.DAT"});
  EXPECT_NE(dir.Contents("LOAN07.DAT").find("\"200101200412\",\"   100.00\""), std::string::npos);
}

// Runs `job` as an unprivileged user and hands back what it wrote to its pipe: root
// ignores permission bits, so a permission test run as root proves nothing. Not root,
// the job runs as the current user, whose permissions count already. nullopt when the
// user cannot be changed.
std::optional<std::string> AsUnprivilegedUser(const std::function<std::string()>& job) {
  if (geteuid() != 0) return job();
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    close(fds[0]);
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(3);
    }
    const std::string out = job();
    const ssize_t n = write(fds[1], out.data(), out.size());
    _exit(n == static_cast<ssize_t>(out.size()) ? 0 : 4);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// The first five rows of the screen after `act`, which is expected to wait for a key
// on the general error screen, and the file's bytes afterwards.
std::string ErrorScreenOf(const std::string& dir, bool save) {
  DiskFileStore store(dir);
  SaveWorld w(store);
  try {
    if (save) {
      w.PrepareSave();
      w.schedule.SaveSchedule();
    } else {
      Loan7Fields fields;
      w.schedule.set_file_state(ScheduleFileState::kUntried);
      w.schedule.LoadSchedule(fields);
    }
    return "no error screen\n" + w.console.screen().Text();
  } catch (const ScriptExhausted&) {
    return w.Row(1) + "\n" + w.Row(5) + "\n" + w.Row(7);
  }
}

TEST(FaultsTest, ReadOnlyDirectoryAndUnreadableLoanFile) {
  struct Case {
    const char* what;
    bool save;
    fs::perms dir_perms;
    fs::perms file_perms;
    const char* reason;
  } const cases[] = {
      {"saving into a read-only directory", true, fs::perms(0555), fs::perms(0644),
       "LOAN07.DAT: Permission denied"},
      {"loading a loan file without read permission", false, fs::perms(0777), fs::perms(0200),
       "LOAN07.DAT: Permission denied"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Put("LOAN07.DAT", kOldLoan7);
    fs::permissions(dir.File("LOAN07.DAT"), c.file_perms);
    fs::permissions(dir.path(), c.dir_perms);
    const std::string path = dir.path().string();
    const bool save = c.save;
    const std::optional<std::string> screen =
        AsUnprivilegedUser([&path, save] { return ErrorScreenOf(path, save); });
    if (!screen) GTEST_SKIP() << "cannot run as an unprivileged user here (setresuid refused)";
    // Permission denied has no prompt of its own: the general error screen names it.
    EXPECT_EQ(screen->substr(0, 25), " ERROR  70 AT LINE NUMBER") << c.what << "\n" << *screen;
    EXPECT_NE(screen->find(" Press any key to return to the Main Menu "), std::string::npos)
        << c.what << "\n"
        << *screen;
    // With the system's reason for it.
    EXPECT_NE(screen->find("\n " + std::string(c.reason)), std::string::npos) << c.what << "\n"
                                                                              << *screen;
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(dir.Contents("LOAN07.DAT"), kOldLoan7) << c.what;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOAN07.DAT"}) << c.what;
  }
}

enum class FileAct { kLoad, kSave, kDelete };

// Rows 1 and 7 of the general error screen after `act` on loan 7, through the store
// the program builds (the current directory behind FilesWithInstalledCopy). `change`
// alters the directory after the loan was loaded (so a save or delete meets it) or,
// for a load, before.
std::string ReasonScreenOf(const std::string& dir, FileAct act,
                           const std::function<void()>& change) {
  DiskFileStore current(dir);
  FilesWithInstalledCopy store(current, InstalledDocumentationDir());
  SaveWorld w(store);
  try {
    if (act == FileAct::kLoad) {
      change();
      Loan7Fields fields;
      w.schedule.set_file_state(ScheduleFileState::kUntried);
      w.schedule.LoadSchedule(fields);
    } else {
      w.PrepareSave();
      change();
      if (act == FileAct::kSave) {
        w.schedule.SaveSchedule();
      } else {
        w.schedule.DeleteSchedule();
      }
    }
    return "no error screen\n" + w.console.screen().Text();
  } catch (const ScriptExhausted&) {
    return w.Row(1) + "\n" + w.Row(7);
  }
}

// A loan file the system refuses shows error 70 with the system's words on row 7, and
// nothing is replaced or deleted. A loan file without write permission is refused for
// a save and a delete as an in-place write would be, by root too: root may write
// anything, so for root a file with no write bit at all counts as write-protected.
TEST(FaultsTest, TheErrorScreenNamesTheSystemsReasonForALoanFile) {
  struct Case {
    const char* what;
    FileAct act;
    std::function<void(const ScratchDir&)> change;
    bool unprivileged;  // run as an unprivileged user (root ignores the bits checked)
    const char* reason;
    const char* left;  // LOAN07.DAT afterwards: "dir", "fifo", "link" or "old"
  };
  const auto make_dir = [](const ScratchDir& d) {
    fs::remove(d.File("LOAN07.DAT"));
    fs::create_directory(d.File("LOAN07.DAT"));
  };
  const auto read_only = [](const ScratchDir& d) {
    fs::permissions(d.File("LOAN07.DAT"), fs::perms(0444));
  };
  const Case cases[] = {
      {"loading a directory", FileAct::kLoad, make_dir, false, "LOAN07.DAT: Is a directory", "dir"},
      {"loading a FIFO", FileAct::kLoad,
       [](const ScratchDir& d) {
         fs::remove(d.File("LOAN07.DAT"));
         ASSERT_EQ(::mkfifo(d.File("LOAN07.DAT").c_str(), 0600), 0);
       },
       false, "LOAN07.DAT: Is a FIFO (named pipe), not a regular file", "fifo"},
      {"loading a link to /dev/zero", FileAct::kLoad,
       [](const ScratchDir& d) {
         fs::remove(d.File("LOAN07.DAT"));
         fs::create_symlink("/dev/zero", d.File("LOAN07.DAT"));
       },
       false, "LOAN07.DAT: Is a device, not a regular file", "link"},
      {"saving over a directory", FileAct::kSave, make_dir, false, "LOAN07.DAT: Is a directory",
       "dir"},
      {"deleting a directory", FileAct::kDelete, make_dir, false, "LOAN07.DAT: Is a directory",
       "dir"},
      {"saving into a read-only directory", FileAct::kSave,
       [](const ScratchDir& d) { fs::permissions(d.path(), fs::perms(0555)); }, true,
       "LOAN07.DAT: Permission denied", "old"},
      {"deleting in a read-only directory", FileAct::kDelete,
       [](const ScratchDir& d) { fs::permissions(d.path(), fs::perms(0555)); }, true,
       "LOAN07.DAT: Permission denied", "old"},
      {"saving over a read-only loan file", FileAct::kSave, read_only, false,
       "LOAN07.DAT: Permission denied", "old"},
      {"deleting a read-only loan file", FileAct::kDelete, read_only, false,
       "LOAN07.DAT: Permission denied", "old"},
      {"saving over a read-only loan file, unprivileged", FileAct::kSave, read_only, true,
       "LOAN07.DAT: Permission denied", "old"},
      {"deleting a read-only loan file, unprivileged", FileAct::kDelete, read_only, true,
       "LOAN07.DAT: Permission denied", "old"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Put("LOAN07.DAT", kOldLoan7);
    const std::string path = dir.path().string();
    std::optional<std::string> screen;
    if (c.unprivileged) {
      // The other user may read the loan and, unless the case says not, write the
      // directory; the change is made beforehand, as the directory's owner.
      fs::permissions(dir.path(), fs::perms(0777));
      fs::permissions(dir.File("LOAN07.DAT"), fs::perms(0666));
      c.change(dir);
      screen = AsUnprivilegedUser([&] { return ReasonScreenOf(path, c.act, [] {}); });
      if (!screen) GTEST_SKIP() << "cannot run as an unprivileged user here (setresuid refused)";
    } else {
      screen = ReasonScreenOf(path, c.act, [&] { c.change(dir); });
    }
    const ErrorPlace place = c.act == FileAct::kLoad   ? kLoadSchedulePlace
                             : c.act == FileAct::kSave ? kSaveSchedulePlace
                                                       : kDeleteSchedulePlace;
    const auto row = [](std::string text) {
      text.resize(80, ' ');
      return text;
    };
    EXPECT_EQ(*screen,
              row(" ERROR  70 AT LINE NUMBER  " + std::to_string(place) + " HAS OCCURRED") + "\n" +
                  row(std::string(" ") + c.reason))
        << c.what;
    fs::permissions(dir.path(), fs::perms::owner_all);
    const std::string left = c.left;
    const fs::file_status st = fs::symlink_status(dir.File("LOAN07.DAT"));
    if (left == "old") {
      EXPECT_EQ(dir.Contents("LOAN07.DAT"), kOldLoan7) << c.what;
    } else if (left == "dir") {
      EXPECT_TRUE(fs::is_directory(st)) << c.what;
    } else if (left == "fifo") {
      EXPECT_TRUE(fs::is_fifo(st)) << c.what;
    } else {
      EXPECT_TRUE(fs::is_symlink(st)) << c.what;
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"LOAN07.DAT"}) << c.what;
  }
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// Reads the documentation from the main menu and answers every screen on the way as a
// user would: Enter through the pages (up to a limit, then M), any key on the missing
// file and end-of-file screens, and Esc at the main menu, which ends the program.
class DocReadingTerminal : public VirtualTerminal {
 public:
  using VirtualTerminal::VirtualTerminal;
  void WaitForInput(std::chrono::milliseconds timeout) override {
    if (ScriptDone() && ++answers < 400) Answer(Shown());
    VirtualTerminal::WaitForInput(timeout);
  }
  bool saw_missing = false, saw_end_of_file = false, saw_last_page = false;
  int pages = 0, answers = 0, menus = 0;

 private:
  void Answer(const Screen& s) {
    const std::string text = s.Text();
    auto shows = [&text](std::string_view t) { return text.find(t) != std::string::npos; };
    if (shows("SELECT 1 - 4 ==>") && menus++ > 0) {
      Type("{Esc}");
    } else if (shows("SELECT 1 - 4 ==>")) {
      Type("4").Type(" ").Type("D").Type("{Enter}").Type("{Enter}");
    } else if (shows("You do not have the MORVAL.DOC")) {
      saw_missing = true;
      Type("x");
    } else if (shows(" Press any key to return to the Main Menu ")) {
      saw_end_of_file = true;
      Type("x");
    } else if (shows(" ** Press 1 to view from Page 1  -   M to return to Menu **")) {
      saw_last_page = true;
      ++pages;
      Type("M");
    } else if (shows("Enter for next page")) {
      Type(++pages < 150 ? "{Enter}" : "M");
    } else {
      Type("x");  // the welcome screen, the description's first page
    }
  }
};

struct DocCase {
  const char* name;
  std::optional<std::string> contents;  // nullopt: no MORVAL.DOC
  bool missing, end_of_file, last_page;
  int min_pages;
};

std::string Lines(int count, bool with_end) {
  std::string doc;
  for (int i = 1; i <= count; ++i) doc += "Line " + std::to_string(i) + " of a long guide\r\n";
  if (with_end) doc += "END\r\n";
  return doc;
}

std::string Binary(bool with_end) {
  std::string doc;
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245 + 12345;
    const char c = static_cast<char>(x >> 16);
    doc += (c == 'E' ? 'e' : c);  // no accidental END line
  }
  if (with_end) doc += "\nEND\n";
  return doc;
}

class DocumentationFaults : public ::testing::TestWithParam<DocCase> {};

TEST_P(DocumentationFaults, AreShownAndLeftForTheMenu) {
  const DocCase& c = GetParam();
  ScratchDir dir;
  if (c.contents) dir.Put("MORVAL.DOC", *c.contents);
  FakeClock clock;
  DocReadingTerminal vt(clock);
  Console console(vt, clock);
  DiskFileStore files(dir.path().string());
  PrinterDevice device(dir.File("MORVALE.PRN"), clock);
  PrinterChannel printer(device);
  Shell shell({console, files, printer, "", {}});
  int status = -1;
  try {
    status = shell.Run();
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "the program did not end\n" << console.screen().Text();
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(vt.saw_missing, c.missing);
  EXPECT_EQ(vt.saw_end_of_file, c.end_of_file);
  EXPECT_EQ(vt.saw_last_page, c.last_page);
  EXPECT_GE(vt.pages, c.min_pages);
  EXPECT_EQ(vt.menus, 2);  // read once, then back at the menu to leave
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentationFaults,
    ::testing::Values(DocCase{"missing", std::nullopt, true, false, false, 0},
                      DocCase{"without_end", Lines(100, false), false, true, false, 0},
                      // 5000 lines: the reader keeps its capacity (2000 lines, 84 pages).
                      DocCase{"lines_5000", Lines(4999, true), false, false, true, 84},
                      DocCase{"binary", Binary(false), false, true, false, 0},
                      DocCase{"binary_with_end", Binary(true), false, false, true, 1}),
    [](const ::testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvale
