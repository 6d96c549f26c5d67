/*
 * Decides from the first word whether a command, a help or version text, a refusal or the
 * full-screen program is wanted, and runs the first three. RunCommandLine looks the word up in the
 * command table, then passes the remaining words to that command's function and returns its
 * status; nullopt leaves the work to the caller. Messages to the user go through Refuse or Tell,
 * which make them printable, and texts go through WriteAnswer, which turns a failed write into a
 * status. Unknown commands are compared with the known names by EditDistance to find a suggestion.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "cli/batch_command.h"
#include "cli/chart_command.h"
#include "cli/compare_command.h"
#include "cli/loans_command.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "cli/plan_command.h"
#include "cli/reconcile_command.h"
#include "cli/report_command.h"
#include "version.h"

namespace morvale {
namespace {

// `morvale --help`: the modes, the commands and the options they share; each
// command's own are in its --help (cli/option_table.h).
constexpr std::string_view kHelpHead =
    R"(Usage: morvale [/B] [/C]
  or:  morvale COMMAND [OPTION]...
  or:  morvale help [COMMAND]
  or:  morvale --help | --version
Show how paying extra each month shortens a loan and the interest that saves.

Without arguments Morvale runs full screen in the terminal, which must be at
least 80 columns by 25 rows. /B (in any case, anywhere on the line) selects the
monochrome look; /C (the same way) computes the tables in cents, as --cents
does.

Commands (morvale COMMAND --help, or morvale help COMMAND, shows one):
)";

// The raw text opens with a line break, which puts a blank line after the command list in
// MakeHelp.
constexpr std::string_view kHelpOptions =
    R"(
Options of the loan, for every command that computes one (a value may also
follow as --option=VALUE; plan and compare take the extras in their own way):
)";

// Opens without a line break, since MakeHelp puts it straight after CommonOptionsHelp and its
// first two lines carry on that option list.
constexpr std::string_view kHelpTail =
    R"(  -h, --help        show this help (after a command: that command's) and exit
      --version     show the version and exit

A MONTH (--start, FROM, TO) is MM/YY, MM/YYYY or YYYY-MM; a two-digit year of a
period is read in the century that puts it within the loan. Numbers take a
point for decimals; a comma only separates thousands (1,234,567.89).

Keys of the full-screen program:
  Main menu: 1 comparison, 2 accelerated, 3 plain table, 4 program description
  F1              help for the field under the cursor
  F2              process: list the table (with the entries checked first)
  F3              compute the monthly payment
  F4              the extra payment periods of the loan (loan number needed)
  Esc             back to the main menu (asks Y/N); at the menu, ends Morvale
  Enter, Tab, Shift+Tab, arrows, Home, End, Ins, Del   move and edit in a form
  Extra payment periods: F2 list the table, F3 save and go back, F4 clear all
    and delete the file, F5 clear all, F6 sort, F7 help, F8 loan information,
    F9 previous page, F10 next page
  Tables: Enter next screen, 1 new values, 2 the same values again, M the menu
  Ctrl+C          break (asks Y/N)
  Ctrl+Alt+Del    reset (asks Y/N); also Ctrl+Alt+End, or Esc then Ctrl+R

Environment:
  MORVALE_PRINTER where printed tables and the documentation go: unset or
                  empty, appended to MORVALE.PRN in the current directory;
                  '|command', piped to the command (for example '|lp');
                  anything else, the path of a file to append to
  NO_COLOR        when set, the full-screen program uses the monochrome look,
                  as with /B

Files: LOANnn.DAT (the terms and extra payment periods of loan nn) in the
current directory; MORVAL.DOC, the documentation, in the current directory or
as installed in share/morvale.

Exit status: 0 done; 1 the output or an output file could not be written, a
plan's goal is out of reach or a batch line failed; 2 a bad argument, a value
outside its limit or an unusable loan file (with a message on standard error
and nothing on standard output).

See also: man morvale.
)";

constexpr const char* kVersion =
    "morvale " MORVALE_VERSION
    "\n"
    "Copyright (c) 2026 The Morvale developers.\n"
    "License MIT: the LICENSE file that comes with the program.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

constexpr std::string_view kTryHelp = " (see 'morvale --help')";

// Messages quote the user's words; control characters in them (a line break, a
// terminal escape) are written as \xNN so that a message stays one harmless line.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the cast, a byte of 0x80 or more would be negative where char is signed and would
    // pass for a control character. As it is, UTF-8 letters go through unchanged, while an escape
    // character becomes the four characters \x1b.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The hint depends on the wording of the message: a caller that rephrases "unrecognized option" or
// "unknown table" loses it. The hint and the line break are added after Printable, which would
// otherwise write the break as \x0a.
int Refuse(std::ostream& err, std::string_view message) {
  err << "morvale: " << Printable(message);
  // A mistyped word is best answered with where the right ones are.
  if (message.find("unrecognized option") != std::string_view::npos ||
      message.find("unknown table") != std::string_view::npos) {
    err << kTryHelp;
  }
  err << '\n';
  return kExitUsage;
}

void Tell(std::ostream& err, std::string_view message) {
  err << "morvale: " << Printable(message) << '\n';
}

// Each note goes through Tell on its own, so each gets its own line and prefix; one joined text
// would have its line breaks escaped.
void TellNotes(std::ostream& err, Command command, std::span<const std::string> notes) {
  const std::string name(CommandOf(command).name);
  for (const std::string& note : notes) Tell(err, name + ": " + note);
}

int WriteAnswer(std::ostream& out, std::ostream& err, std::string_view text,
                std::string_view command) {
  // The flush must come before good() is asked: a write error may show only when the buffered text
  // is really sent.
  out << text << std::flush;
  return OutputStatus(out, out.good(), err, command);
}

int OutputStatus(const std::ostream& out, bool written, std::ostream& err,
                 std::string_view command) {
  if (written) return kExitOk;
  // For "chart" this gives "chart: the output could not be written"; an empty command, as for
  // `morvale --help`, leaves the prefix out.
  std::string message =
      std::string(command) + (command.empty() ? "" : ": ") + "the output could not be written";
  // The buffer of the real standard output knows the cause; a stream's state does not.
  if (const auto* cause = dynamic_cast<const FailureReason*>(out.rdbuf());
      cause != nullptr && !cause->failure_reason().empty()) {
    message += ": " + cause->failure_reason();
  }
  Tell(err, message);
  return kExitOutputFailed;
}

namespace {

std::string MakeHelp() {
  std::string help(kHelpHead);
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.name.empty()) continue;
    std::string name = "  " + std::string(entry.name);
    // Pads every name to column 16, where the summaries start: "  plan" is 6 characters and gets
    // 10 spaces. A name longer than 14 letters would be cut, and the "help" line below is spaced
    // by hand to the same column.
    name.resize(16, ' ');
    help += name + std::string(entry.summary) + "\n";
  }
  help += "  help          the usage of one command\n";
  help += kHelpOptions;
  help += CommonOptionsHelp();
  help += kHelpTail;
  return help;
}

// The words a mistyped first word may have meant: the commands, and report's kinds.
std::string NearestCommand(std::string_view word) {
  // Lower case first, so that a word differing from a name only in its capitals has distance 0.
  std::string lower;
  for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::pair<std::string, std::string>> known;  // what is typed, what to suggest
  for (const CommandEntry& entry : CommandTable()) {
    if (!entry.name.empty()) known.emplace_back(entry.name, entry.name);
  }
  known.emplace_back("help", "help");
  for (const char* kind : {"summary", "comparison", "accelerated", "plain"}) {
    known.emplace_back(kind, std::string("report ") + kind);
  }
  std::string best;
  // The largest possible value, so the first near miss is taken. Later ones must be strictly
  // closer, so on a tie the earlier entry wins: "plann" is one edit from both "plan" and "plain",
  // and the command comes before report's kind.
  std::size_t best_distance = std::string::npos;
  for (const auto& [typed, suggestion] : known) {
    const std::size_t distance = EditDistance(lower, typed);
    // A near miss only: two edits at most, and no more than half the letters.
    if (distance <= 2 && 2 * distance <= typed.size() && distance < best_distance) {
      best = suggestion;
      best_distance = distance;
    }
  }
  return best;
}

int RefuseCommand(std::ostream& err, std::string_view prefix, std::string_view word) {
  const std::string nearest = NearestCommand(word);
  std::string message = std::string(prefix) + "unknown command " + Quoted(word);
  // An empty string means that no name was near. The help hint is added here because Refuse does
  // not look for "unknown command", so it cannot appear twice.
  message += nearest.empty() ? std::string(kTryHelp) : ": did you mean 'morvale " + nearest + "'?";
  return Refuse(err, message);
}

// `morvale help [COMMAND]`.
int RunHelp(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return WriteAnswer(out, err, HelpText(), "help");
  if (args.size() > 1) return Refuse(err, "help: one command at a time");
  const CommandEntry* entry = FindCommand(args[0]);
  if (entry == nullptr) return RefuseCommand(err, "help: ", args[0]);
  return WriteAnswer(out, err, CommandHelp(entry->command), "help");
}

// The words name the full-screen program: its switches /B or /C stand among them.
bool ForFullScreen(int argc, const char* const* argv) {
  // The words are joined with a space after each, because the switch tests take a whole command
  // line; this lets a switch stand anywhere among the words.
  std::string line;
  for (int i = 1; i < argc; ++i) line += std::string(argv[i] != nullptr ? argv[i] : "") + " ";
  return HasMonochromeSwitch(line) || HasCentsSwitch(line);
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the distance table is enough. After round i, row[j] is the distance between the
  // first i letters of `a` and the first j of `b`; the starting row is the cost of inserting j
  // letters. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, and the answer is 1. Bytes are
  // compared, so a letter of several bytes can count more than once.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs the previous row's value as
      // its diagonal, the cost of keeping or replacing a letter.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

const char* HelpText() {
  // Built at the first call and kept, so the returned pointer stays valid for later use and
  // repeated calls cost nothing.
  static const std::string help = MakeHelp();
  return help.c_str();
}
const char* VersionText() { return kVersion; }

int AnswerHelpOrVersion(const ParsedArguments& parsed, Command command, std::ostream& out,
                        std::ostream& err) {
  const std::string_view name = CommandOf(command).name;
  // Help wins when both were asked for. Anything else gets the version, so call this only for a
  // parse that asked for one of them.
  if (parsed.help) return WriteAnswer(out, err, CommandHelp(command), name);
  return WriteAnswer(out, err, kVersion, name);
}

std::optional<int> RunCommandLine(int argc, const char* const* argv, FileStore& files,
                                  std::ostream& out, std::ostream& err,
                                  const CommandOutputs& outputs) {
  if (argc < 2 || argv[1] == nullptr) return std::nullopt;
  const std::string_view first = argv[1];
  std::vector<std::string_view> args;
  // A null word becomes an empty one, so the words after it keep their places.
  for (int i = 2; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");

  // The table is asked first, so a command name in front is not overruled by a /B or /C later on
  // the line.
  const CommandEntry* command = FindCommand(first);
  if (command == nullptr) {
    if (first == "--help" || first == "-h") return WriteAnswer(out, err, HelpText(), "");
    if (first == "--version") return WriteAnswer(out, err, kVersion, "");
    if (first == "help") return RunHelp(args, out, err);
    // Stands before the full-screen test: a first word starting with "-" is refused even when /B
    // follows it.
    if (first.starts_with("-")) return Refuse(err, "unrecognized option " + Quoted(first));
    if (ForFullScreen(argc, argv)) return std::nullopt;
    return RefuseCommand(err, "", first);
  }
  switch (command->command) {
    case Command::kReport:
      return RunReportCommand(args, files, out, err, outputs);
    case Command::kChart:
      return RunChartCommand(args, files, out, err, outputs);
    case Command::kPlan:
      return RunPlanCommand(args, files, out, err);
    case Command::kCompare:
      return RunCompareCommand(args, files, out, err);
    case Command::kBatch:
      return RunBatchCommand(args, files, outputs.input, out, err);
    case Command::kLoans:
      return RunLoansCommand(args, files, out, err);
    case Command::kReconcile:
      return RunReconcileCommand(args, files, outputs.inputs, out, err);
    case Command::kExplore:  // main runs it on the terminal (explore/explore_command.h)
    case Command::kScenario:
    case Command::kBatchLine:
      // These three end in the same nullopt as the full-screen program, with nothing written, so
      // the caller has to tell explore apart by itself.
      break;
  }
  return std::nullopt;
}

}  // namespace morvale
