#include "platform/ncurses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define MORVALE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVALE_LEAK_CHECKS 1
#endif
#endif
#if defined(MORVALE_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/primitives.h"
#include "support/fake_clock.h"

namespace morvale {
namespace {

// A pseudo-terminal pair: the terminal runs on the slave side, the test types into and
// reads the output from the master side.
class PtyTerminalTest : public ::testing::Test {
 protected:
  void Open(const char* term, int rows = 25, int cols = 80) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    NcursesTerminal::Options options;
    options.in_fd = slave_;
    options.out_fd = slave_;
    options.term = term;
    options.install_signal_handlers = false;
    terminal_ = std::make_unique<NcursesTerminal>(options);
    set_up_output_ = Drain();
  }
  void TearDown() override {
    terminal_.reset();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  // Everything the terminal wrote since the last call.
  std::string Drain() {
    std::string out;
    char buf[4096];
    for (;;) {
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The events that the bytes produce, once they have all been read.
  std::vector<InputEvent> EventsOf(const std::string& bytes) {
    Send(bytes);
    std::vector<InputEvent> out;
    InputEvent e;
    for (int idle = 0; idle < 2;) {
      terminal_->WaitForInput(std::chrono::milliseconds(30));
      bool any = false;
      while (terminal_->Poll(e)) {
        out.push_back(e);
        any = true;
        if (e.kind == InputEvent::Kind::kHangUp) return out;
      }
      idle = any ? 0 : idle + 1;
      Drain();
    }
    return out;
  }
  std::vector<int> KeyCodesOf(const std::string& bytes) {
    std::vector<int> codes;
    for (const InputEvent& e : EventsOf(bytes)) {
      if (e.kind == InputEvent::Kind::kKey) codes.push_back(KeyCodeOf(e.key));
      if (e.kind == InputEvent::Kind::kBreak) codes.push_back(1000);
      if (e.kind == InputEvent::Kind::kReset) codes.push_back(2000);
    }
    return codes;
  }

  int master_ = -1;
  int slave_ = -1;
  std::unique_ptr<NcursesTerminal> terminal_;
  std::string set_up_output_;  // what the terminal wrote while it was set up
};

// The write system calls this process has made (the terminal is the only writer here).
long WritesSoFar() {
  std::FILE* io = std::fopen("/proc/self/io", "r");
  if (io == nullptr) return -1;
  char line[128];
  long writes = -1;
  while (std::fgets(line, sizeof line, io) != nullptr) {
    if (std::sscanf(line, "syscw: %ld", &writes) == 1) break;
  }
  std::fclose(io);
  return writes;
}

struct KeyCase {
  const char* bytes;
  int code;
};

// The forms the keys of the table take on xterm-like terminals, tmux/screen and the Linux
// console; every terminal description must decode all of them.
const KeyCase kKeyCases[] = {
    {"\x7f", 8},
    {"\b", 8},
    {"\t", 9},
    {"\r", 13},
    {" ", 32},
    {"A", 65},
    {"~", 126},
    {"\033[Z", -15},
    {"\033OP", -59},
    {"\033OQ", -60},
    {"\033OR", -61},
    {"\033OS", -62},
    {"\033[11~", -59},
    {"\033[[A", -59},
    {"\033[[E", -63},
    {"\033[15~", -63},
    {"\033[17~", -64},
    {"\033[18~", -65},
    {"\033[19~", -66},
    {"\033[20~", -67},
    {"\033[21~", -68},
    {"\033[H", -71},
    {"\033[1~", -71},
    {"\033OH", -71},
    {"\033[A", -72},
    {"\033OA", -72},
    {"\033[5~", -73},
    {"\033[D", -75},
    {"\033[C", -77},
    {"\033[F", -79},
    {"\033[4~", -79},
    {"\033OF", -79},
    {"\033[B", -80},
    {"\033[6~", -81},
    {"\033[2~", -82},
    {"\033[3~", -83},
    {"\033[1;5F", -117},
    {"\033[8^", -117},
    {"\033[1;5H", -119},
    {"\033[7^", -119},
    {"\003", 1000},
    {"\033[3;7~", 2000},
    {"\033[1;7F", 2000},
    {"\033\x12", 2000},
    {"\033x", -45},
    {"\xc3\xa9", 130},
    {"\xe2\x95\x94", 201},
    // The numeric keypad in application mode, as without Num Lock on a PC keypad.
    {"\033Ow", -71},
    {"\033Ox", -72},
    {"\033Oy", -73},
    {"\033Ot", -75},
    {"\033Ov", -77},
    {"\033Oq", -79},
    {"\033Or", -80},
    {"\033Os", -81},
    {"\033Op", -82},
    {"\033On", -83},
    {"\033OM", 13},
    {"\033Ok", '+'},
    {"\033Om", '-'},
    {"\033Oj", '*'},
    {"\033Oo", '/'},
};

class KeyDecodingTest : public PtyTerminalTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyDecodingTest, EveryKeyOfTheTableDecodes) {
  Open(GetParam());
  for (const KeyCase& c : kKeyCases) {
    EXPECT_EQ(KeyCodesOf(c.bytes), std::vector<int>{c.code})
        << GetParam() << ": " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST_P(KeyDecodingTest, UnknownSequencesAndRefusedCharactersLeaveNothing) {
  Open(GetParam());
  EXPECT_EQ(KeyCodesOf("\033[99;9~q"), std::vector<int>{'q'});
  EXPECT_EQ(KeyCodesOf("\033[1;2;3;4;5z"), std::vector<int>{});
  EXPECT_EQ(KeyCodesOf("\033O~"), std::vector<int>{});
  EXPECT_EQ(KeyCodesOf("\xe2\x82\xac"), std::vector<int>{}) << "the euro sign has no CP437 code";
}

TEST_P(KeyDecodingTest, LoneEscArrivesAlone) {
  Open(GetParam());
  EXPECT_EQ(KeyCodesOf("\033"), std::vector<int>{27});
  EXPECT_EQ(KeyCodesOf("\033\033"), (std::vector<int>{27, 27}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecodingTest,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux",
                                           "xterm"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST_F(PtyTerminalTest, ClosedTerminalReportsHangUp) {
  Open("xterm-256color");
  close(master_);
  master_ = -1;
  terminal_->WaitForInput(std::chrono::milliseconds(1000));
  InputEvent e;
  ASSERT_TRUE(terminal_->Poll(e));
  EXPECT_EQ(e.kind, InputEvent::Kind::kHangUp);
  // It keeps saying so, without waiting.
  terminal_->WaitForInput(std::chrono::milliseconds(1000));
  ASSERT_TRUE(terminal_->Poll(e));
  EXPECT_EQ(e.kind, InputEvent::Kind::kHangUp);
}

TEST_F(PtyTerminalTest, DisplayClassification) {
  struct {
    const char* term;
    int colors;
    AdapterCode adapter;
  } cases[] = {{"xterm-256color", 16, kVgaColor},
               {"xterm", 8, kVgaColor},
               {"linux", 8, kVgaColor},
               {"vt100", 0, kMonochromeAdapter}};
  for (const auto& c : cases) {
    Open(c.term);
    EXPECT_EQ(terminal_->Display().colors, c.colors) << c.term;
    EXPECT_EQ(terminal_->Display().Adapter(), c.adapter) << c.term;
    TearDown();
  }
}

TEST_F(PtyTerminalTest, OneChangedCellWritesOnlyThatCell) {
  Open("xterm-256color");
  Screen screen;
  DrawBox(screen, 1, 1, 25, 80, kBoxDouble, 0x1F);
  terminal_->Present(screen);
  Drain();
  terminal_->Present(screen);
  EXPECT_EQ(Drain(), "") << "nothing changed, nothing written";
  screen.Put(10, 40, 'X', 0x4E);
  terminal_->Present(screen);
  const std::string out = Drain();
  EXPECT_NE(out.find('X'), std::string::npos);
  EXPECT_LT(out.size(), 64u) << ::testing::PrintToString(out);
  std::printf("bytes written for one changed cell: %zu %s\n", out.size(),
              ::testing::PrintToString(out).c_str());
  RecordProperty("bytes_for_one_cell", static_cast<int>(out.size()));
}

TEST_F(PtyTerminalTest, NothingIsPaintedBeforeTheFirstPresent) {
  // tmux-256color has no background colour erase: a painted blank screen model would be
  // 2,000 spaces.
  Open("tmux-256color");
  EXPECT_LT(set_up_output_.size(), 300u) << ::testing::PrintToString(set_up_output_);
  EXPECT_EQ(set_up_output_.find("    "), std::string::npos)
      << "blank cells before the first screen: " << ::testing::PrintToString(set_up_output_);
  Screen screen;
  screen.Put(12, 40, 'Q', 0x1F);
  terminal_->Present(screen);
  EXPECT_NE(Drain().find('Q'), std::string::npos);
}

TEST_F(PtyTerminalTest, AnUpdateGoesOutInOneWrite) {
  Open("tmux-256color");
  Screen screen;
  DrawBox(screen, 1, 1, 25, 80, kBoxDouble, 0x1F);
  terminal_->Present(screen);
  Drain();
  // The next screen of a table: 18 rows of figures.
  for (int r = 7; r <= 24; ++r) {
    PrintAt(screen, "  " + std::to_string(r) + "/98      1,234.56      5,678.90    123,456.78", r,
            2, 0x1F);
  }
  long before = WritesSoFar();
  ASSERT_GE(before, 0);
  terminal_->Present(screen);
  EXPECT_EQ(WritesSoFar() - before, 1) << "a table's next screen in one write";
  EXPECT_GT(Drain().size(), 500u);
  // A whole new screen in other colours, as when a screen is entered.
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      screen.Put(r, c, static_cast<uint8_t>('A' + (r + c) % 26),
                 static_cast<uint8_t>(r % 2 == 0 ? 0x30 : 0x4E));
    }
  }
  before = WritesSoFar();
  terminal_->Present(screen);
  EXPECT_LE(WritesSoFar() - before, 3) << "a whole screen in at most three writes";
  EXPECT_GT(Drain().size(), 2000u);
}

TEST_F(PtyTerminalTest, MouseInALargerWindowCountsFromTheCentredScreen) {
  // 120x40: the screen stands 20 columns and 7 rows in.
  Open("xterm-256color", 40, 120);
  ASSERT_FALSE(terminal_->TooSmall());
  struct Case {
    std::string report;
    std::vector<std::tuple<MouseEvent::Kind, int, int>> events;  // kind, row, column
  };
  const Case cases[] = {
      {"\033[<0;21;8M", {{MouseEvent::Kind::kPress, 1, 1}}},
      {"\033[<0;100;32m", {{MouseEvent::Kind::kRelease, 25, 80}}},
      {"\033[<0;61;20M\033[<0;61;20m",
       {{MouseEvent::Kind::kPress, 13, 41}, {MouseEvent::Kind::kRelease, 13, 41}}},
      // Beside the screen a press presses nothing; a release counts at the nearest edge.
      {"\033[<0;5;3M", {}},
      {"\033[<0;5;3m", {{MouseEvent::Kind::kRelease, 1, 1}}},
      {"\033[<0;120;40M", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<MouseEvent::Kind, int, int>> got;
    for (const InputEvent& e : EventsOf(c.report)) {
      if (e.kind == InputEvent::Kind::kMouse)
        got.emplace_back(e.mouse.kind, e.mouse.row, e.mouse.col);
    }
    EXPECT_EQ(got, c.events) << ::testing::PrintToString(c.report);
  }
}

// A screen of the window's size fills it; one larger (drawn before a smaller window was
// known) is cut at the window's edges, from its top left; an 80x25 one stands centred
// again. Mouse positions count from wherever the screen shown stands.
TEST_F(PtyTerminalTest, AScreenOfAnySizeAndTheMouseOnIt) {
  Open("xterm-256color", 40, 120);
  EXPECT_EQ(terminal_->WindowSize(), (ScreenSize{40, 120}));
  const auto presses = [this](const std::string& report) {
    std::vector<std::pair<int, int>> got;
    for (const InputEvent& e : EventsOf(report)) {
      if (e.kind == InputEvent::Kind::kMouse && e.mouse.kind == MouseEvent::Kind::kPress)
        got.emplace_back(e.mouse.row, e.mouse.col);
    }
    return got;
  };
  using Cells = std::vector<std::pair<int, int>>;
  struct Case {
    ScreenSize screen;
    Cells top_left, bottom_right;  // what presses at the window's corners give
  };
  const Case cases[] = {
      {{40, 120}, {{1, 1}}, {{40, 120}}},
      {{60, 200}, {{1, 1}}, {{40, 120}}},
      {{25, 80}, {}, {}},
  };
  // New characters each time (only changed cells are written), of those no escape
  // sequence of the terminal holds.
  const char* first = "#$%";
  const char* last = "&*!";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.cols);
    Screen screen;
    screen.Resize(c.screen);
    screen.Put(1, 1, static_cast<uint8_t>(*first), 0x07);
    screen.Put(c.screen.rows, c.screen.cols, static_cast<uint8_t>(*last), 0x07);
    terminal_->Present(screen);
    const std::string out = Drain();
    EXPECT_NE(out.find(*first++), std::string::npos) << ::testing::PrintToString(out);
    // The last cell is shown only when it lies in the window.
    EXPECT_EQ(out.find(*last++) != std::string::npos, c.screen.cols <= 120)
        << ::testing::PrintToString(out);
    EXPECT_EQ(presses("\033[<0;1;1M\033[<0;1;1m"), c.top_left);
    EXPECT_EQ(presses("\033[<0;120;40M\033[<0;120;40m"), c.bottom_right);
  }
  // The centred 80x25 screen counts from 21,8 again.
  EXPECT_EQ(presses("\033[<0;21;8M"), (Cells{{1, 1}}));
}

TEST_F(PtyTerminalTest, ColoursFollowThePcOrder) {
  Open("xterm-256color");
  Screen screen;
  screen.Put(1, 1, 'R', 0x41);  // PC blue on red
  terminal_->Present(screen);
  const std::string out = Drain();
  // ANSI blue is 4 and red is 1: PC 1 on 4 must come out as 34 on 41.
  EXPECT_NE(out.find("34m"), std::string::npos) << ::testing::PrintToString(out);
  EXPECT_NE(out.find("41m"), std::string::npos) << ::testing::PrintToString(out);
}

TEST_F(PtyTerminalTest, SmallWindowShowsTheNoticeAndDropsKeys) {
  Open("xterm-256color", 24, 80);
  EXPECT_TRUE(terminal_->TooSmall());
  const std::string out = Drain();
  (void)out;
  EXPECT_EQ(KeyCodesOf("abc"), std::vector<int>{});
  // Ctrl+C leaves instead of opening a prompt nobody could see.
  const std::vector<InputEvent> events = EventsOf("\003");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::kHangUp);
}

TEST_F(PtyTerminalTest, MouseReportsBecomeMouseEvents) {
  const std::string x10_press = std::string("\033[M") + char(32 + 0) + char(32 + 10) + char(32 + 5);
  const std::string x10_release =
      std::string("\033[M") + char(32 + 3) + char(32 + 10) + char(32 + 5);
  struct {
    const char* term;
    std::string press, release;
  } cases[] = {
      // SGR reporting: button 0 pressed and released at column 10, row 5.
      {"xterm-256color", "\033[<0;10;5M", "\033[<0;10;5m"},
      // tmux and screen are asked for SGR reports, which ncurses leaves to the decoder...
      {"tmux-256color", "\033[<0;10;5M", "\033[<0;10;5m"},
      {"screen-256color", "\033[<0;10;5M", "\033[<0;10;5m"},
      // ...and the older X10 form that their descriptions ask for still reads.
      {"screen", x10_press, x10_release},
      {"tmux-256color", x10_press, x10_release},
  };
  for (const auto& c : cases) {
    Open(c.term);
    ASSERT_TRUE(terminal_->Display().mouse) << c.term;
    std::vector<InputEvent> events = EventsOf(c.press);
    std::vector<InputEvent> more = EventsOf(c.release);
    events.insert(events.end(), more.begin(), more.end());
    ASSERT_EQ(events.size(), 2u) << c.term;
    EXPECT_EQ(events[0].kind, InputEvent::Kind::kMouse);
    EXPECT_EQ(events[0].mouse.kind, MouseEvent::Kind::kPress) << c.term;
    EXPECT_EQ(events[0].mouse.button, 0);
    EXPECT_EQ(events[0].mouse.row, 5);
    EXPECT_EQ(events[0].mouse.col, 10);
    EXPECT_EQ(events[1].mouse.kind, MouseEvent::Kind::kRelease) << c.term;
    TearDown();
  }
}

// SGR reports are asked for where the description asks for X10 but the terminal is
// one known to speak SGR (tmux, screen), and turned off again at the end; xterm's own
// description asks for them itself, and other terminals are left as they are.
TEST_F(PtyTerminalTest, SgrMouseReportsAreAskedWhereTheTerminalSpeaksThem) {
  struct {
    const char* term;
    bool asked_by_us;
  } cases[] = {
      {"tmux-256color", true},   {"tmux", true},   {"screen-256color", true},
      {"screen", true},          {"linux", false}, {"rxvt-unicode-256color", false},
      {"xterm-256color", false},
  };
  for (const auto& c : cases) {
    Open(c.term);
    ASSERT_TRUE(terminal_->Display().mouse) << c.term;
    EXPECT_EQ(set_up_output_.find("\033[?1006h") != std::string::npos, c.asked_by_us) << c.term;
    terminal_.reset();
    const std::string ending = Drain();
    EXPECT_EQ(ending.find("\033[?1006l") != std::string::npos, c.asked_by_us) << c.term;
    TearDown();
  }
}

// The buttons and the wheel of SGR reports the decoder reads (under tmux), as those ncurses
// reads (under xterm): the same events.
TEST_F(PtyTerminalTest, SgrReportsReadByUsAreThoseNcursesReads) {
  const std::string reports =
      "\033[<2;30;7M\033[<2;30;7m\033[<1;3;4M\033[<1;3;4m\033[<64;5;6M\033[<65;5;6M"
      "\033[<4;8;9M\033[<4;8;9m";
  std::vector<std::vector<std::tuple<MouseEvent::Kind, int, int, int>>> seen;
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    Open(term);
    auto& got = seen.emplace_back();
    for (const InputEvent& e : EventsOf(reports)) {
      ASSERT_EQ(e.kind, InputEvent::Kind::kMouse) << term;
      got.emplace_back(e.mouse.kind, e.mouse.button, e.mouse.row, e.mouse.col);
    }
    TearDown();
  }
  using K = MouseEvent::Kind;
  const std::vector<std::tuple<MouseEvent::Kind, int, int, int>> want = {
      {K::kPress, 1, 7, 30},
      {K::kRelease, 1, 7, 30},
      {K::kPress, 2, 4, 3},
      {K::kRelease, 2, 4, 3},
      {K::kPress, MouseEvent::kWheelUp, 6, 5},
      {K::kPress, MouseEvent::kWheelDown, 6, 5},
      {K::kPress, 0, 9, 8},
      {K::kRelease, 0, 9, 8}};
  EXPECT_EQ(seen[0], want) << "xterm-256color";
  EXPECT_EQ(seen[1], want) << "tmux-256color";
}

TEST_F(PtyTerminalTest, RightButtonAndTheDriverEmulation) {
  Open("xterm-256color");
  FakeClock clock;
  Console console(*terminal_, clock);
  console.mouse().SetInstalled(terminal_->Display().mouse);
  ASSERT_EQ(console.mouse().ResetMouse(), -1);
  // A quick click: press and release arrive in one read.
  const std::vector<InputEvent> events = EventsOf("\033[<2;30;7M\033[<2;30;7m");
  ASSERT_EQ(events.size(), 2u);
  for (const InputEvent& e : events) {
    ASSERT_EQ(e.kind, InputEvent::Kind::kMouse);
    console.mouse().Apply(e.mouse);
  }
  int status = 0, count = 0, x = 0, y = 0;
  console.mouse().ReadMousePresses(2, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 29 * 8);
  EXPECT_EQ(y, 6 * 8);
  EXPECT_EQ(status, 0) << "released again";
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// The crash paths run in a child process on a fresh pty: the parent checks that the
// child died of the expected signal and that the tty modes and the screen were given
// back (the alternate screen left, the cursor shown).
class CrashRestoreTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashRestoreTest, TerminalIsRestoredAndTheSignalReRaised) {
  const int how = GetParam();
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  termios before{};
  tcgetattr(slave, &before);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    NcursesTerminal::Options options;
    options.in_fd = options.out_fd = slave;
    options.term = "xterm-256color";
    NcursesTerminal terminal(options);
    Screen screen;
    screen.Put(1, 1, 'Z', 0x1F);
    terminal.Present(screen);
    if (how == 0) {
      // An exception nobody catches: std::terminate restores, then aborts.
      std::thread([] { throw std::runtime_error("uncaught"); }).join();
    } else {
      raise(how);
    }
    _exit(0);
  }
  close(slave);
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child is gone
    out.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), how == 0 ? SIGABRT : how);
  const size_t drawn = out.find('Z');
  ASSERT_NE(drawn, std::string::npos);
  EXPECT_NE(out.find("\033[?1049l", drawn), std::string::npos) << "alternate screen not left";
  EXPECT_NE(out.find("\033[?25h", drawn), std::string::npos) << "cursor not shown";
  EXPECT_NE(out.find("\033[?1000l", drawn), std::string::npos) << "mouse reporting not ended";
  const int reopened = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(reopened, 0);
  termios after{};
  tcgetattr(reopened, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "local modes (echo, canonical) not restored";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  close(reopened);
  close(master);
}

INSTANTIATE_TEST_SUITE_P(Ways, CrashRestoreTest,
                         ::testing::Values(0, SIGSEGV, SIGBUS, SIGFPE, SIGABRT),
                         [](const auto& info) {
                           return info.param == 0 ? std::string("UncaughtException")
                                                  : std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// An idle wait has no timeout: a resize must still redraw at once, and an exit request
// must still end the wait. The terminal runs in a child on a pty it controls, so that
// resizing the pty sends it SIGWINCH as a real window would.
TEST(NcursesTerminalIdleTest, ResizeRedrawsAndTerminationEndsAWaitWithoutTimeout) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    alarm(20);  // a wait that nothing ends fails the test instead of hanging it
    NcursesTerminal::Options options;
    options.in_fd = options.out_fd = slave;
    options.term = "xterm-256color";
    NcursesTerminal terminal(options);
    Screen screen;
    screen.Put(1, 1, 'Z', 0x1F);
    terminal.Present(screen);
    for (;;) {
      terminal.WaitForInput(Terminal::kNoTimeout);
      InputEvent e;
      while (terminal.Poll(e)) {
        if (e.kind == InputEvent::Kind::kHangUp) _exit(0);
      }
    }
  }
  close(slave);
  // Reads until the output holds `count` Zs, for at most a few seconds.
  std::string out;
  const auto read_until_zs = [&](size_t count) {
    for (int i = 0; i < 500 && static_cast<size_t>(std::count(out.begin(), out.end(), 'Z')) < count;
         ++i) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return static_cast<size_t>(std::count(out.begin(), out.end(), 'Z')) >= count;
  };
  EXPECT_TRUE(read_until_zs(1)) << "the first screen never came";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the child is waiting now
  ws.ws_row = 30;
  ws.ws_col = 100;
  ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
  EXPECT_TRUE(read_until_zs(2)) << "no redraw after the resize: " << ::testing::PrintToString(out);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(child, SIGTERM);
  std::string rest;
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
    rest.append(buf, static_cast<size_t>(n));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal "
                                 << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(master);
}

TEST(NcursesTerminalSetUpTest, RefusesWhatIsNotATerminalAndAnUnknownType) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  NcursesTerminal::Options options;
  options.in_fd = fds[0];
  options.out_fd = fds[1];
  EXPECT_THROW(NcursesTerminal{options}, TerminalUnavailable);
  close(fds[0]);
  close(fds[1]);

  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  options.in_fd = options.out_fd = slave;
  options.term = "no-such-terminal-type";
  struct sigaction before {};
  sigaction(SIGTERM, nullptr, &before);
  try {
#if defined(MORVALE_LEAK_CHECKS)
    // ncurses keeps the screen record it allocated for a type it could not load; that
    // is its allocation, not ours, and lives until exit.
    __lsan_disable();
    struct Enable {
      ~Enable() { __lsan_enable(); }
    } enable;
#endif
    NcursesTerminal terminal(options);
    ADD_FAILURE() << "an unknown terminal type was accepted";
  } catch (const TerminalUnavailable& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-terminal-type"), std::string::npos) << e.what();
  }
  struct sigaction after {};
  sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler) << "signal handler left behind by a failed set-up";
  close(master);
  close(slave);
}

// A terminal that cannot address the cursor is refused before a byte is written to it:
// the plain "dumb" type, and from a terminfo directory of this test, a hardcopy
// terminal and a screen without "cup".
TEST(NcursesTerminalSetUpTest, RefusesTerminalsThatCannotMoveTheCursorUntouched) {
  char dir_template[] = "/tmp/morvale-terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const std::string source = dir + "/types.src";
  {
    std::FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "morvale-hardcopy|printing terminal,\n\thc, cols#80, cr=\\r, cup=\\E[%i%p1%d;%p2%dH,\n"
        "morvale-nocup|screen without cursor addressing,\n\tcols#80, lines#25, clear=\\E[H\\E[J,\n",
        f);
    std::fclose(f);
  }
  ASSERT_EQ(std::system(("tic -x -o " + dir + " " + source + " 2>/dev/null").c_str()), 0);
  const char* old_terminfo = std::getenv("TERMINFO");
  const std::string saved = old_terminfo != nullptr ? old_terminfo : "";
  setenv("TERMINFO", dir.c_str(), 1);

  for (const char* type : {"dumb", "morvale-hardcopy", "morvale-nocup"}) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    NcursesTerminal::Options options;
    options.in_fd = options.out_fd = slave;
    options.term = type;
    try {
      NcursesTerminal terminal(options);
      ADD_FAILURE() << type << " was accepted";
    } catch (const TerminalUnavailable& e) {
      EXPECT_NE(std::string(e.what()).find("cannot move the cursor"), std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find(type), std::string::npos) << e.what();
    }
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << type;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << type;
    // Nothing reached the terminal.
    fcntl(master, F_SETFL, O_NONBLOCK);
    char byte = 0;
    EXPECT_EQ(read(master, &byte, 1), -1) << type << " got output";
    close(master);
    close(slave);
  }
  if (old_terminfo != nullptr) {
    setenv("TERMINFO", saved.c_str(), 1);
  } else {
    unsetenv("TERMINFO");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morvale
