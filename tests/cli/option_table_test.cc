#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/option_values.h"
#include "support/command_runner.h"
#include "support/memory_files.h"
#include "support/tool_run.h"

namespace morvale {
namespace {

using testing::CommandOutcome;
using testing::CommandTest;
using Args = std::vector<std::string>;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SourcePage() {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  return ReadBytes(std::string(src ? src : ".") + "/doc/morvale.1.in");
}

std::string BuiltPage() {
  const char* build = std::getenv("MORVALE_BUILD_DIR");
  return std::string(build ? build : "..") + "/doc/morvale.1";
}

// An option as roff writes it: \-\-payoff\-by.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '-') out += '\\';
    out += c;
  }
  return out;
}

// The manual page lists each command's options as the table has them, and describes
// every option with the value the help names.
TEST(ManualPageAndTable, OptionListsAreTheTables) {
  const std::string page = SourcePage();
  ASSERT_FALSE(page.empty());
  for (const CommandEntry& command : CommandTable()) {
    if (command.name.empty()) continue;
    std::string list;
    for (const OptionEntry& option : OptionTable()) {
      if (!Takes(command.command, option)) continue;
      list += (list.empty() ? "" : ", ") + Roff(option.name);
    }
    const std::string entry = ".TP\n.B " + std::string(command.name) + "\n" + list + ".\n";
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
  }
  std::set<std::string> described;
  for (const OptionEntry& option : OptionTable()) {
    const std::string entry = option.value.empty() ? "\n.B " + Roff(option.name) + "\n"
                                                   : "\n.BI " + Roff(option.name) + " \" " +
                                                         std::string(option.value) + "\"";
    EXPECT_NE(page.find(entry), std::string::npos) << entry;
    described.insert(std::string(option.name));
  }
  // And no option the table does not have.
  const std::regex tagged(R"(\.TP\n\.BI? ((?:\\-)+[a-z\\-]+))");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), tagged);
       it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1];
    name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
    if (name == "-h" || name == "--version") continue;
    EXPECT_TRUE(described.count(name)) << name;
  }
}

// `man morvale` in an 80-column terminal: no line is wider.
TEST(ManualPageAndTable, EveryLineOfManFitsEightyColumns) {
  if (std::system("command -v man >/dev/null 2>&1 && command -v col >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "man or col is not installed";
  }
  const std::string page = BuiltPage();
  ASSERT_FALSE(ReadBytes(page).empty()) << page;
  const std::string command =
      "MANWIDTH=80 MAN_KEEP_FORMATTING= man -P cat -l '" + page + "' 2>&1 | col -bx";
  const testing::ToolRun man = testing::RunTool(command);
  const std::string& text = man.output;
  EXPECT_EQ(man.status, 0) << text;
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // Counted in characters: the page's hyphens may come out as UTF-8.
    std::size_t width = 0;
    for (unsigned char c : line) width += (c & 0xc0) != 0x80;
    EXPECT_LE(width, 80u) << line;
  }
  EXPECT_GT(count, 300);
}

// Every option a command does not take is refused, naming the option and the command,
// whichever command it belongs to.
TEST_F(CommandTest, OptionsOfOtherCommandsAreRefusedNamingBoth) {
  for (const CommandEntry& entry : CommandTable()) {
    if (entry.name.empty()) continue;
    for (const OptionEntry& option : OptionTable()) {
      if (Takes(entry.command, option)) continue;
      const std::string name(option.name);
      SCOPED_TRACE(std::string(entry.name) + " " + name);
      Args args{std::string(entry.name), name};
      if (!option.value.empty()) args.push_back("1");
      const std::string why = entry.redirected.find(name) != std::string_view::npos
                                  ? name + ": " + std::string(entry.redirect_why)
                                  : name + " does not apply to " + std::string(entry.subject);
      const std::vector<std::string_view> words(args.begin() + 1, args.end());
      try {
        ParseArguments(entry.command, words);
        ADD_FAILURE() << "taken";
      } catch (const UsageError& error) {
        EXPECT_EQ(error.what(), why);
      }
      // explore needs the terminal: main runs it (tests/explore checks its refusals).
      if (entry.command == Command::kExplore) continue;
      const CommandOutcome o = Run(args);
      EXPECT_EQ(o.status, kExitUsage);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err, "morvale: " + std::string(entry.name) + ": " + why + "\n");
    }
  }
}

// A refusal of any command is one line on stderr and nothing on stdout, whatever else
// the words would have said (a warning, the notes on a loan file).
TEST_F(CommandTest, EveryRefusalIsOneLine) {
  // A line of LOAN07.DAT that is not read: a note when the job is done.
  files_.files()["LOAN07.DAT"] += "\"199213199303\",\"    25.00\"\r\n";
  const Args low_rate = {"--amount", "5000", "--rate", ".001", "--months", "10"};
  const Args loan7 = {"--loan", "7"};
  const std::vector<Args> refusals = {
      testing::Join({"report", "comparison", "--extra", "5", "--by", "week"}, low_rate),
      testing::Join({"report", "comparison", "--extra", "5", "--paper", "b5"}, low_rate),
      testing::Join({"report", "summary", "--csv"}, low_rate),
      testing::Join({"report", "comparison", "--by", "week"}, loan7),
      testing::Join({"chart", "--extra", "5", "--size", "1x1", "--png", "c.png"}, low_rate),
      testing::Join({"chart", "--years", "40"}, loan7),
      testing::Join({"plan", "--payments", "x"}, low_rate),
      testing::Join({"plan", "--payments", "x"}, loan7),
      testing::Join({"compare", "--scenario", "--extra 1", "--scenario", "--extra x"}, low_rate),
      testing::Join({"compare", "--scenario", "--name a --extra 1", "--scenario", "--name a"},
                    loan7),
      testing::Join({"compare", "--scenario", "--extra 1"}, loan7),
      {"batch", "--jobs", "0"},
      {"help", "nothing"},
      {"nothing"},
      {"--nothing"},
  };
  for (const Args& args : refusals) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CommandOutcome o = Run(args);
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
  }
  // Where the job is done, the warning and the note are told.
  const CommandOutcome done = Run(testing::Join({"report", "summary"}, low_rate));
  EXPECT_EQ(done.status, 0);
  EXPECT_NE(done.err.find("0.001"), std::string::npos) << done.err;
  const CommandOutcome noted = Run({"plan", "--payments", "300", "--loan", "7"});
  EXPECT_EQ(noted.status, 0);
  EXPECT_NE(noted.err.find("LOAN07.DAT line 5 not read"), std::string::npos) << noted.err;
}

// Files in memory that count how often each is read.
class CountingFiles : public MemoryFileStore {
 public:
  ErrorCode Read(std::string_view name, std::string& contents) override {
    ++reads_[std::string(name)];
    return MemoryFileStore::Read(name, contents);
  }
  int reads(const std::string& name) { return reads_[name]; }

 private:
  std::map<std::string, int> reads_;
};

// A command reads its options once into its request: the --loan file once, however
// many jobs the command makes of it.
TEST(OptionTable, TheLoanFileIsReadOncePerCommand) {
  const std::vector<Args> commands = {
      {"report", "comparison", "--loan", "7"},
      {"chart", "--loan", "7"},
      {"plan", "--loan", "7", "--payments", "300"},
      {"compare", "--loan", "7", "--scenario", "--extra 10", "--scenario", "--extra 20",
       "--scenario", "--lump 11/93=500"},
  };
  for (const Args& args : commands) {
    SCOPED_TRACE(args[0]);
    CountingFiles files;
    files.files()["LOAN07.DAT"] = testing::ReadTestFile("LOAN07.DAT");
    const CommandOutcome o = testing::RunMorvale(args, files);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(files.reads("LOAN07.DAT"), 1);
  }
}

TEST(OptionTable, ValuesAndFlagsAreCheckedOnceForEveryCommand) {
  const auto refused = [](Command command, std::vector<std::string_view> args) {
    try {
      ParseArguments(command, args);
    } catch (const UsageError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_EQ(refused(Command::kReport, {"--amount"}), "--amount needs a value");
  EXPECT_EQ(refused(Command::kChart, {"--png"}), "--png needs a value");
  EXPECT_EQ(refused(Command::kPlan, {"--from"}), "--from needs a value");
  EXPECT_EQ(refused(Command::kCompare, {"--json=1"}), "--json takes no value");
  EXPECT_EQ(refused(Command::kBatch, {"--cents=no"}), "--cents takes no value");
  EXPECT_EQ(refused(Command::kScenario, {"--extra"}), "--extra needs a value");
  EXPECT_EQ(refused(Command::kScenario, {"--help"}),
            "'--help' is not a scenario option: --extra, --period, --lump, --rate-change, "
            "--recast, --every, --half-payment, --quarter-payment or --name");
  // A value may start with "-", and "--" ends the options.
  const ParsedArguments parsed = ParseArguments(
      Command::kReport,
      std::vector<std::string_view>{"--amount", "-5", "--rate=1", "plain", "--", "--csv"});
  ASSERT_EQ(parsed.options.size(), 2u);
  EXPECT_EQ(parsed.options[0].value, "-5");
  EXPECT_EQ(parsed.options[1].name, "--rate");
  EXPECT_EQ(parsed.words, (std::vector<std::string>{"plain", "--csv"}));
}

}  // namespace
}  // namespace morvale
