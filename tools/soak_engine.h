// The whole-program soak: the shell on a virtual terminal, with the real files of a
// scratch directory and the real printer channel (a file there), fed random keys,
// mouse clicks, Ctrl+C and the reset chord, weighted toward what users press on the
// screen in front of them.
//
// After every step (each time the program waits for input) it checks that:
//  - the screen model is valid: cursor on the screen (column 81 only after a write that
//    ended in column 80), cursor shape within the cell, and what the terminal last
//    received is the screen the program drew (nothing unpresented before a wait);
//  - every LOANnn.DAT in the directory parses back with its header and encodes to the
//    same bytes, and no temporary file of a save is left behind, also when a save met
//    a full or failing disk halfway (a few percent of them do, on purpose).
// Every `home_every` keys it leaves whatever screen it is on for the main menu with the
// keys a user would try (Esc, R, Enter, M, N) and fails when that takes more than
// `home_keys`. A run of the program that ends (Esc at the menu) must return 0, and
// the soak starts it again, alternately in colour and with "/B". At the end it goes to
// the menu and leaves with Esc, which must end the program with status 0.
//
// Used by tools/soak.cc (the long run) and tests/app/soak_test.cc (a short one).
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/shell_state.h"
#include "console/clock.h"
#include "console/console.h"
#include "platform/disk_files.h"
#include "platform/printer_device.h"
#include "schedule/loan_file.h"
#include "support/virtual_terminal.h"

namespace morvale::soak {

struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::string directory;      // an empty scratch directory, made by the caller
  std::string documentation;  // MORVAL.DOC contents put in the directory; may be empty
  long keys = 200'000;
  uint32_t seed = 1;
  int disk_fault_percent = 10;  // saves that meet a full disk or an I/O error halfway
  long home_every = 5'000;
  int home_keys = 60;
};

struct Results {
  long keys = 0;        // random steps taken
  long steps = 0;       // waits for input seen (every one checked)
  long runs = 0;        // starts of the program
  long homes = 0;       // trips back to the main menu
  long loan_files = 0;  // LOANnn.DAT versions checked
  long traps = 0;       // Ctrl+C and reset chords sent
  long clicks = 0;
  long table_steps = 0;         // keys typed at a table's prompt
  long loans = 0;               // whole loans typed from the menu
  long disk_faults = 0;         // saves failed on purpose
  std::map<int, long> screens;  // waits seen per FormIndex
};

// Runs the soak; throws SoakFailure with the screen when an invariant breaks.
Results Run(const Options& options);

// ---- Implementation --------------------------------------------------------------------

namespace detail {

struct Weighted {
  const char* script;  // VirtualTerminal script of one step, or "" for a click
  int weight;
};

// What users press, roughly in proportion: digits and Enter on the forms, the function
// keys of the screens, moving around, answers to prompts, and now and then anything.
inline const std::vector<Weighted>& Keys() {
  static const std::vector<Weighted> keys = {
      {"0", 4},          {"1", 8},       {"2", 6},          {"3", 5},         {"4", 4},
      {"5", 3},          {"6", 2},       {"7", 2},          {"8", 2},         {"9", 3},
      {".", 3},          {",", 1},       {"-", 1},          {"{Enter}", 14},  {"{Tab}", 3},
      {"{ShiftTab}", 1}, {"{BS}", 3},    {"{Del}", 1},      {"{Ins}", 1},     {"{Up}", 3},
      {"{Down}", 3},     {"{Left}", 2},  {"{Right}", 2},    {"{Home}", 1},    {"{End}", 1},
      {"{PgUp}", 2},     {"{PgDn}", 2},  {"{CtrlHome}", 1}, {"{CtrlEnd}", 1}, {"{F1}", 2},
      {"{F2}", 6},       {"{F3}", 3},    {"{F4}", 2},       {"{F5}", 1},      {"{F6}", 1},
      {"{F7}", 1},       {"{F8}", 1},    {"{F9}", 1},       {"{F10}", 2},     {"{Esc}", 3},
      {"Y", 3},          {"N", 3},       {"R", 2},          {"M", 2},         {"D", 1},
      {"y", 1},          {"n", 1},       {"A", 1},          {"x", 1},         {" ", 2},
      {"{Break}", 1},    {"{Reset}", 1}, {"{Wait:300}", 1}, {"", 3},  // a mouse click
      {"?", 1},                                                       // any byte at all
  };
  return keys;
}

inline std::string RandomByteKey(std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(1, 255);
  return std::string(1, static_cast<char>(byte(rng)));
}

}  // namespace detail

// The real files, except that some saves fail halfway as a full disk or a failing one
// would (ENOSPC: "Disk full", EIO: "Device I/O error"); the old file must survive them.
class FaultyDiskStore : public DiskFileStore {
 public:
  FaultyDiskStore(const Options& options, Results& results)
      : DiskFileStore(options.directory),
        percent_(options.disk_fault_percent),
        results_(results),
        rng_(options.seed ^ 0x5eedu) {}

  ErrorCode Write(std::string_view name, std::string_view contents) override {
    failing_errno_ = 0;
    if (std::uniform_int_distribution<int>(0, 99)(rng_) < percent_) {
      ++results_.disk_faults;
      failing_errno_ = std::uniform_int_distribution<int>(0, 1)(rng_) == 0 ? ENOSPC : EIO;
      budget_ = std::uniform_int_distribution<std::size_t>(0, contents.size())(rng_);
    }
    return DiskFileStore::Write(name, contents);
  }

 protected:
  ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
    if (failing_errno_ == 0) return DiskFileStore::WriteSome(fd, data, size);
    if (budget_ == 0) {
      errno = failing_errno_;
      return -1;
    }
    const std::size_t part = std::min(size, budget_);
    budget_ -= part;
    return DiskFileStore::WriteSome(fd, data, part);
  }

 private:
  int percent_;
  Results& results_;
  std::mt19937 rng_;
  int failing_errno_ = 0;
  std::size_t budget_ = 0;
};

class SoakTerminal : public VirtualTerminal {
 public:
  SoakTerminal(FakeClock& clock, const Options& options, Results& results)
      : VirtualTerminal(clock, DisplayInfo{16, false, true, true}),
        options_(options),
        results_(results),
        rng_(options.seed) {
    for (const detail::Weighted& k : detail::Keys()) total_weight_ += k.weight;
  }

  void Attach(Console* console, ShellContext* context) {
    console_ = console;
    context_ = context;
  }
  void WaitForInput(std::chrono::milliseconds timeout) override {
    ++results_.steps;
    CheckScreen();
    CheckFiles();
    if (ScriptDone()) {
      if (context_ != nullptr) ++results_.screens[context_->state.form_index];
      if (console_ != nullptr &&
          console_->screen().RowText(25).find("Press ENTER to continue") != std::string::npos) {
        ++results_.table_steps;
      }
      NextStep();
    }
    VirtualTerminal::WaitForInput(timeout);
  }

  // Going home and leaving: state of the run.
  bool AtMainMenu() const {
    if (context_ == nullptr || console_ == nullptr) return false;
    if (context_->state.form_index != kMainMenu) return false;
    const Screen& s = console_->screen();
    // Row 23 holds the menu's own line, or the blanks a prompt answered there left.
    const std::string prompt_row = s.RowBytes(23).substr(4, 73);
    return s.RowText(19).find("SELECT 1 - 4 ==>") != std::string::npos &&
           (prompt_row.find("Morvale - report problems") != std::string::npos ||
            prompt_row.find_first_not_of(' ') == std::string::npos);
  }
  std::string Dump() const { return console_ != nullptr ? console_->screen().Text() : ""; }

  // The steps, also kept for the failure report (the last ones).
  VirtualTerminal& Type(std::string_view script) {
    Log(std::string(script));
    return VirtualTerminal::Type(script);
  }
  VirtualTerminal& Key(std::string key) {
    Log("byte " + std::to_string(static_cast<unsigned char>(key[0])));
    return VirtualTerminal::Key(std::move(key));
  }
  VirtualTerminal& Click(int row, int col, int button) {
    Log("click " + std::to_string(row) + "," + std::to_string(col) + " button " +
        std::to_string(button));
    return VirtualTerminal::Click(row, col, button);
  }

  enum class Mode { kRandom, kHome, kLeave };
  Mode mode = Mode::kRandom;
  int home_tries = 0;

 private:
  void Log(std::string step) {
    std::string where;
    if (context_ != nullptr) {
      where = "[" + std::to_string(context_->state.form_index) + ":" +
              std::to_string(context_->form_state.currentField) + "] ";
    }
    trace_.push_back(where + step);
    if (trace_.size() > 40) trace_.pop_front();
  }

  void Fail(const std::string& what) const {
    std::string where;
    if (context_ != nullptr) {
      const Screen& s = console_->screen();
      where = " (FormIndex " + std::to_string(context_->state.form_index) + ", field " +
              std::to_string(context_->form_state.currentField) + ", cursor " +
              std::to_string(s.Cursor().row) + "," + std::to_string(s.Cursor().col) + ")";
    }
    std::string steps = "last steps ([FormIndex:field] key):";
    for (const std::string& t : trace_) steps += "\n  " + t;
    throw SoakFailure(steps + "\n" + what + where + " after " + std::to_string(results_.keys) +
                      " keys (seed " + std::to_string(options_.seed) + ")\n" + Dump());
  }

  void CheckScreen() const {
    if (console_ == nullptr) return;
    const Screen& s = console_->screen();
    const CursorState& c = s.Cursor();
    if (c.row < 1 || c.row > kScreenRows || c.col < 1 || c.col > kScreenCols + 1) {
      Fail("cursor off the screen at " + std::to_string(c.row) + "," + std::to_string(c.col));
    }
    if (c.first_line < 0 || c.last_line < 0 || c.first_line > 31 || c.last_line > 31) {
      Fail("cursor shape out of range");
    }
    if (!(Shown() == s)) Fail("the program waits with a screen it did not present");
  }

  void CheckFiles() {
    DIR* dir = opendir(options_.directory.c_str());
    if (dir == nullptr) Fail("the scratch directory is gone");
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
    closedir(dir);
    for (const std::string& name : names) {
      if (name == "." || name == ".." || name == "MORVAL.DOC" || name == "MORVALE.PRN") continue;
      const bool loan = name.size() == 10 && name.compare(0, 4, "LOAN") == 0 &&
                        name.compare(6, 4, ".DAT") == 0 && std::isdigit(name[4]) &&
                        std::isdigit(name[5]);
      if (!loan) Fail("a stray file in the directory: " + name);
      const std::string path = options_.directory + "/" + name;
      struct stat st {};
      if (stat(path.c_str(), &st) != 0) Fail("cannot stat " + name);
      const auto stamp = std::make_pair(
          static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_size));
      auto& seen = seen_[name];
      if (seen == stamp) continue;
      seen = stamp;
      ++results_.loan_files;
      std::ifstream in(path, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      const DecodedLoanFile decoded = DecodeLoanFile(bytes);
      if (!decoded.header) Fail(name + " was written without its header");
      if (decoded.skipped_lines != 0) {
        Fail(name + " was written with lines that do not read back:\n" + bytes);
      }
      if (EncodeLoanFile(*decoded.header, decoded.periods) != bytes) {
        Fail(name + " does not read back to the same bytes");
      }
    }
    // The printer file only grows; keep it small (the channel appends).
    const std::string prn = options_.directory + "/MORVALE.PRN";
    struct stat st {};
    if (stat(prn.c_str(), &st) == 0 && st.st_size > (4 << 20)) truncate(prn.c_str(), 0);
  }

  void NextStep() {
    switch (mode) {
      case Mode::kRandom:
        RandomStep();
        return;
      case Mode::kHome:
      case Mode::kLeave:
        HomeStep();
        return;
    }
  }

  void HomeStep() {
    if (AtMainMenu()) {
      if (mode == Mode::kLeave) {
        if (++home_tries > options_.home_keys)
          Fail("Esc at the main menu does not end the program");
        Type("{Esc}");
        return;
      }
      ++results_.homes;
      mode = Mode::kRandom;
      home_tries = 0;
      RandomStep();
      return;
    }
    if (++home_tries > options_.home_keys) Fail("the main menu cannot be reached");
    // Esc leaves tables and asks to leave an entry screen, Y says yes to that (and to a
    // trap); R leaves the printer and disk prompts; Enter and M answer the rest ("press
    // any key", the description screen); Home and Del empty a field that refuses to
    // be left.
    static constexpr const char* kWay[] = {"{Esc}",   "Y",     "{Esc}",  "Y",     "R",
                                           "{Enter}", "M",     "{Home}", "{Del}", "{Del}",
                                           "{Del}",   "{Del}", "{Del}",  "{Del}", "{Del}",
                                           "{Del}",   "{Del}", "{Del}",  "{Del}", "{Del}"};
    constexpr int kSteps = static_cast<int>(sizeof kWay / sizeof kWay[0]);
    Type(kWay[(home_tries - 1) % kSteps]);
  }

  void RandomStep() {
    if (results_.keys >= options_.keys) {
      mode = Mode::kLeave;
      home_tries = 0;
      HomeStep();
      return;
    }
    ++results_.keys;
    // A screen that holds the walk too long (the extra payment screen has 36 pages) is
    // left for the menu, so that every screen gets its share.
    const int form = context_ != nullptr ? context_->state.form_index : -1;
    keys_on_form_ = form == last_form_ ? keys_on_form_ + 1 : 0;
    last_form_ = form;
    if ((options_.home_every > 0 && results_.keys % options_.home_every == 0) ||
        keys_on_form_ > kMostKeysOnOneScreen) {
      keys_on_form_ = 0;
      mode = Mode::kHome;
      home_tries = 0;
      HomeStep();
      return;
    }
    // On the main menu a user picks an option, often to type a whole loan and ask for its
    // table; Esc there would end the run at once.
    if (AtMainMenu() && std::uniform_int_distribution<int>(0, 9)(rng_) < 3) {
      TypeLoan();
      return;
    }
    if (AtMainMenu() && std::uniform_int_distribution<int>(0, 9)(rng_) < 7) {
      static constexpr const char* kOptions[] = {"1", "2", "3", "4"};
      Type(kOptions[std::uniform_int_distribution<int>(0, 3)(rng_)]);
      return;
    }
    int pick = std::uniform_int_distribution<int>(0, total_weight_ - 1)(rng_);
    for (const detail::Weighted& k : detail::Keys()) {
      pick -= k.weight;
      if (pick >= 0) continue;
      const std::string script = k.script;
      if (script.empty()) {
        ++results_.clicks;
        Click(std::uniform_int_distribution<int>(1, kScreenRows)(rng_),
              std::uniform_int_distribution<int>(1, kScreenCols)(rng_),
              std::uniform_int_distribution<int>(0, 9)(rng_) < 8 ? 0 : 1);
      } else if (script == "?") {
        Key(detail::RandomByteKey(rng_));
      } else {
        if (script == "{Break}" || script == "{Reset}") ++results_.traps;
        Type(script);
      }
      return;
    }
  }

  // A whole loan on the comparison or accelerated entry screen, then F2 (table), F3
  // (payment) or F4 (extra payments); random steps take over from there.
  void TypeLoan() {
    auto pick = [this](std::initializer_list<const char*> list) {
      return *(list.begin() + std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng_));
    };
    ++results_.loans;
    Type(pick({"1", "2"}));
    Type(std::to_string(std::uniform_int_distribution<int>(0, 99)(rng_)) + "{Enter}");
    Type(std::string(pick({"100000", "5000", "250000.50", "1", "9999999.99"})) + "{Enter}");
    Type(std::string(pick({"10.5", "8.25", ".001", "35", "12"})) + "{Enter}");
    Type(pick({"30", "15", "1", "5"}));
    Type("{Enter}");
    Type(pick({"1", "2", "3"}));
    Type("{Enter}");
    Type(pick({"01", "11", "07", "12"}));
    Type(pick({"92", "98", "05", "64", "65"}));
    Type(pick({"N", "N", "N", "Y"}));
    Type(std::string(pick({"100", "25.50", "0", "1500", "99999.99"})) + "{Enter}");
    Type(pick({"{F2}", "{F2}", "{F3}", "{F4}"}));
  }

  static constexpr long kMostKeysOnOneScreen = 300;

  const Options& options_;
  Results& results_;
  std::mt19937 rng_;
  std::deque<std::string> trace_;
  int last_form_ = -1;
  long keys_on_form_ = 0;
  int total_weight_ = 0;
  Console* console_ = nullptr;
  ShellContext* context_ = nullptr;
  std::map<std::string, std::pair<long long, long long>> seen_;
};

inline Results Run(const Options& options) {
  Results results;
  if (!options.documentation.empty()) {
    std::ofstream(options.directory + "/MORVAL.DOC", std::ios::binary) << options.documentation;
  }
  FakeClock clock;
  SoakTerminal terminal(clock, options, results);
  Console console(terminal, clock);
  FaultyDiskStore files(options, results);
  PrinterDevice printer_device(options.directory + "/MORVALE.PRN", clock);
  PrinterChannel printer(printer_device);
  for (;;) {
    ++results.runs;
    const std::string command_line = results.runs % 2 == 0 ? "/B" : "";
    Shell shell({console, files, printer, command_line, {}});
    terminal.Attach(&console, &shell.Context());
    int status = -1;
    try {
      status = shell.Run();
    } catch (const SoakFailure&) {
      throw;
    } catch (const std::exception& e) {
      throw SoakFailure(std::string("an exception escaped the program: ") + e.what() + " after " +
                        std::to_string(results.keys) + " keys\n" + terminal.Dump());
    }
    terminal.Attach(nullptr, nullptr);
    if (status != 0) {
      throw SoakFailure("the program ended with status " + std::to_string(status) + " after " +
                        std::to_string(results.keys) + " keys");
    }
    if (terminal.mode == SoakTerminal::Mode::kLeave) return results;
    // Ended by the user (Esc at the menu, or the reset chord at the end): start again.
    terminal.mode = SoakTerminal::Mode::kRandom;
  }
}

}  // namespace morvale::soak
