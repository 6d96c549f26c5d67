// The one table of the command line: every command, every option, which commands take
// which option and whether it takes a value. Parsing, the check of what a command
// takes, dispatch, each command's --help and the manual page's option lists
// (tests/cli/option_table_test.cc holds doc/morvale.1.in to it) all read it.
//
// An option is GNU style: `--name VALUE`, `--name=VALUE`, or `--name` for a flag. The
// words --help, -h and --version are answered wherever they stand before "--"; after
// "--" every word is an argument.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// The commands, and the option sets of a --scenario text and of a batch line, which
// read their words with the same table.
enum class Command : std::uint8_t {
  kReport,
  kChart,
  kExplore,
  kPlan,
  kCompare,
  kBatch,
  kReconcile,
  kScenario,
  kBatchLine
};

constexpr std::uint32_t CommandBit(Command command) {
  return std::uint32_t{1} << static_cast<unsigned>(command);
}

struct OptionEntry {
  std::string_view name;   // "--amount"
  std::string_view value;  // what the help calls its value ("N"); empty for a flag
  std::uint32_t commands;  // the CommandBit of each command that takes it
  // Its text in --help, one line or more (the later ones start under the first);
  // @AMOUNT@ and the like stand for the entry limits.
  std::string_view help;
};

struct CommandEntry {
  Command command;
  std::string_view name;     // "report"; empty for the option sets
  std::string_view subject;  // how refusals name it: "--by does not apply to plan"
  std::string_view usage;    // after "morvale ": "report KIND [OPTION]..."
  std::string_view summary;  // one line for the list of commands
  std::string_view about;    // the paragraphs of its --help before the options
  std::string_view after;    // the paragraphs after them (examples), or ""
  // Options of other commands refused with a reason of their own ("--extra: plan
  // finds the extra itself ..."), separated by spaces, and that reason.
  std::string_view redirected;
  std::string_view redirect_why;
  // Set for an option set whose every unknown word is refused as "'WORD' ...this".
  std::string_view not_an_option;
};

struct GivenOption {
  std::string name;   // "--amount"
  std::string value;  // empty for a flag
};

// A command's words, read once.
struct ParsedArguments {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> words;    // the arguments that are no option
  bool help = false;
  bool version = false;

  bool Has(std::string_view name) const;
};

std::span<const OptionEntry> OptionTable();
std::span<const CommandEntry> CommandTable();

// The command called `name`, or null (the option sets have no name).
const CommandEntry* FindCommand(std::string_view name);
const CommandEntry& CommandOf(Command command);
const OptionEntry* FindOption(std::string_view name);
bool Takes(Command command, const OptionEntry& option);

// Reads `args` (the words after the command's name) by the table. Throws UsageError
// (cli/option_values.h) with one line for an option the command does not take, an
// option without its value or a flag given one.
ParsedArguments ParseArguments(Command command, std::span<const std::string_view> args);

// `morvale COMMAND --help`: the command's usage, what it does and its options.
std::string CommandHelp(Command command);
// The options of `morvale --help`: those that report and chart share, the loan's.
std::string CommonOptionsHelp();

// The text an option's help stands for, with the entry limits written in.
std::string WithLimits(std::string_view text);

}  // namespace morvale
