// The explore view under fuzzed keys, clicks and the wheel on the virtual terminal. The
// first byte picks the loan (typed terms or LOAN07.DAT, classic or cents, an extra or
// none); every further byte is one step: a printable character typed, or a key, a
// click, a turn of the wheel, the break or reset combination, a hang-up or a resize of
// the window (smaller than 80x25 to far larger, by the step's place). Whatever
// the steps, the view ends with Esc or q (status 0), the hang-up (1), or waits for
// more when they run out; it never refuses the valid command line, and it writes no
// file but the loan's LOANnn.DAT and PDFs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "explore/explore_command.h"
#include "support/fake_clock.h"
#include "support/memory_files.h"
#include "support/virtual_terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvale;
  if (size == 0) return 0;
  static const std::vector<std::string> kLoans[] = {
      {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"},
      {"--amount", "250000", "--rate", "6.5", "--months", "180", "--start", "2024-03", "--extra",
       "100", "--classic"},
      {"--loan", "7"},
      {"--loan", "7", "--extra", "25", "--mono"},
  };
  const std::vector<std::string>& loan = kLoans[data[0] % 4];
  std::vector<std::string_view> words(loan.begin(), loan.end());

  static const char* const kKeys[] = {
      "{Enter}", "{Esc}",   "{Tab}",  "{ShiftTab}", "{BS}",    "{Up}",    "{Down}",
      "{Left}",  "{Right}", "{Home}", "{End}",      "{PgUp}",  "{PgDn}",  "{Ins}",
      "{Del}",   "{F1}",    "{F2}",   "{F10}",      "{Break}", "{Reset}", "{Wait:1}"};
  FakeClock clock;
  VirtualTerminal vt(clock, DisplayInfo{16, false, true, true});
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 0x20 && b < 0x7f) {
      vt.Type(b == '{' ? std::string("{{}") : std::string(1, static_cast<char>(b)));
    } else if (b < 0x20) {
      if (b < sizeof kKeys / sizeof kKeys[0]) vt.Type(kKeys[b]);
    } else if (b < 0xc0) {
      vt.Click(b % 25, (b * 7) % 80, b & 1);
    } else if (b < 0xfe) {
      vt.Wheel(b % 25, (b * 3) % 80, (b & 1) ? 1 : -1);
    } else if (b == 0xfe) {
      vt.Type("{HangUp}");
    } else {
      vt.Resize({20 + static_cast<int>(i * 5 % 45), 60 + static_cast<int>(i * 13 % 160)});
    }
  }
  Console console(vt, clock);
  MemoryFileStore files;
  files.files()["LOAN07.DAT"] =
      "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MAIN STREET HOUSE   \",\"1\",\"   \"\r\n"
      "\"199211199303\",\"    25.00\"\r\n\"199306199312\",\" 1,500.00\"\r\n";
  std::ostringstream out, err;
  const FullScreenRunner full_screen = [&](const std::function<int(Console&)>& body) {
    try {
      return body(console);
    } catch (const ScriptExhausted&) {
      return -1;
    } catch (const TerminalClosed&) {
      return 1;
    }
  };
  const int status = RunExploreCommand(words, files, "/home/owner", out, err, full_screen);
  if (status != -1 && status != 0 && status != 1) std::abort();
  for (const auto& [name, bytes] : files.files()) {
    const bool loan_file = name.size() == 10 && name.starts_with("LOAN") && name.ends_with(".DAT");
    if (!loan_file && !name.ends_with(".pdf")) std::abort();
    if (name.ends_with(".pdf") && bytes.rfind("%PDF-", 0) != 0) std::abort();
  }
  return 0;
}
