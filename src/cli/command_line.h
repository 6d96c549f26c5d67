// The non-interactive front door: `morvale report KIND [options]`, `morvale chart
// [options]`, `morvale plan` (cli/plan_command.h), `morvale compare`
// (cli/compare_command.h), `morvale --help` and `morvale --version`. A report is
// listed by the same calculation and listing engine as the full-screen tables; its
// text is what the printer channel receives on continuous paper, its CSV form another
// sink of the same rows.
//
// Which arguments belong here: a first argument "report", "chart", "plan", "compare"
// or one that starts with "-". Anything else (no arguments, "/B", any other word)
// means the full-screen program, and RunCommandLine hands back nothing without
// touching either stream.
//
// Exit status: 0 done; 1 the output (or an output file) could not be written, or a
// plan's goal no extra reaches; 2 a bad argument, a value outside its limit, a
// missing required value or an unusable loan file. On status 2, and on 1 for a goal,
// exactly one line goes to `err` (naming the option and the limit) and nothing to
// `out`.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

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
};

// `files` is the current directory (LOANnn.DAT for --loan). Returns nullopt when the
// arguments ask for the full-screen program.
std::optional<int> RunCommandLine(int argc, const char* const* argv, FileStore& files,
                                  std::ostream& out, std::ostream& err,
                                  const CommandOutputs& outputs = {});

// The texts of --help and --version (the version, then the licence).
const char* HelpText();
const char* VersionText();

// A command's one-line message on `err`, "morvale: " first, the user's words in it
// made printable (control characters as \xNN). Refuse is for bad usage (status 2, with
// where to look for an unknown word); Tell for a request that cannot be done.
int Refuse(std::ostream& err, std::string_view message);
void Tell(std::ostream& err, std::string_view message);

// The help or the version, written and flushed: kExitOk, or kExitOutputFailed (and
// nothing told) when the stream failed.
int WriteAnswer(std::ostream& out, std::string_view text);
// The status of a command's output: kExitOk when it was written; otherwise
// kExitOutputFailed, told as "morvale: COMMAND: the output could not be written".
int OutputStatus(bool written, std::ostream& err, std::string_view command);

}  // namespace morvale
