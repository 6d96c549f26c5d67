// The non-interactive front door: the commands of the option table
// (cli/option_table.h), each in its file (report_command, chart_command,
// plan_command, compare_command, batch_command), `morvale help [COMMAND]`, `morvale
// --help` and `morvale --version`.
//
// Which arguments belong here: a first argument that is a command, "help", or one
// that starts with "-". No arguments, or words among which the full-screen switch /B
// or /C stands, mean the full-screen program, and RunCommandLine hands back nothing
// without touching either stream. Any other first word is refused (status 2) with
// the nearest command ("did you mean 'morvale report summary'?").
//
// Exit status: 0 done; 1 the output (or an output file) could not be written, or a
// plan's goal no extra reaches; 2 a bad argument, a value outside its limit, a
// missing required value or an unusable loan file. On status 2, and on 1 for a goal,
// exactly one line goes to `err` (naming the option and the limit) and nothing to
// `out`.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/option_table.h"
#include "console/files.h"

namespace morvale {

inline constexpr int kExitOk = 0;
inline constexpr int kExitOutputFailed = 1;
// A valid request that cannot be done (a goal no extra reaches).
inline constexpr int kExitNotPossible = 1;
inline constexpr int kExitUsage = 2;

// What the commands need beyond the standard streams and the current directory.
struct CommandOutputs {
  // Where --pdf, --png and --svg write; without it such a request fails (status 1).
  OutputFiles* files = nullptr;
  // The locale's character set is UTF-8: the text chart uses block characters.
  bool unicode = false;
  // Standard input, which batch reads without a FILE; none: batch fails (status 1).
  std::istream* input = nullptr;
  // Where --actual reads; without it such a request fails (status 1).
  InputFiles* inputs = nullptr;
};

// `files` is the current directory (LOANnn.DAT for --loan). Returns nullopt when the
// arguments ask for the full-screen program.
std::optional<int> RunCommandLine(int argc, const char* const* argv, FileStore& files,
                                  std::ostream& out, std::ostream& err,
                                  const CommandOutputs& outputs = {});

// The texts of `morvale --help` (the modes, the commands and the loan's options)
// and --version (the version, then the licence).
const char* HelpText();
const char* VersionText();

// A command's one-line message on `err`, "morvale: " first, the user's words in it
// made printable (control characters as \xNN). Refuse is for bad usage (status 2, with
// where to look for an unknown word); Tell for a request that cannot be done.
int Refuse(std::ostream& err, std::string_view message);
void Tell(std::ostream& err, std::string_view message);
// Each note told as "morvale: COMMAND: note".
void TellNotes(std::ostream& err, Command command, std::span<const std::string> notes);

// The help or the version, written and flushed: kExitOk, or kExitOutputFailed told
// as OutputStatus tells it ("morvale: the output could not be written" without a
// command).
int WriteAnswer(std::ostream& out, std::ostream& err, std::string_view text,
                std::string_view command);
// The status of a command's output `out`: kExitOk when it was written; otherwise
// kExitOutputFailed, told as "morvale: COMMAND: the output could not be written", and
// ": CAUSE" after it when the stream's buffer is a FailureReason that has one
// (platform/descriptor_output.h: "No space left on device").
int OutputStatus(const std::ostream& out, bool written, std::ostream& err,
                 std::string_view command);

// The answer of `morvale COMMAND --help` or `--version` for a parse that asked.
int AnswerHelpOrVersion(const ParsedArguments& parsed, Command command, std::ostream& out,
                        std::ostream& err);

// Levenshtein's distance: the fewest letters inserted, removed or replaced.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace morvale
