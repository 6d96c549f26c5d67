/*
 * Runs the chart command the way the command line would and checks its exit status, standard
 * output, error text and written files. Loan files come from an in-memory store, while PNG and SVG
 * output goes to real files in a scratch directory, so the tests can read back what landed on
 * disk. Text charts are compared byte for byte with golden files from the source tree. Refused or
 * failed runs must give one error line and leave no new file behind.
 */
#include "cli/chart_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/files.h"
#include "platform/disk_output_files.h"
#include "support/command_runner.h"
#include "support/memory_files.h"
#include "support/scratch_dir.h"

namespace morvale {
namespace {

using Args = std::vector<std::string>;

// Reads a file under tests/ whole and in binary, so that no line break is translated before a
// comparison. The root is MORVALE_SOURCE_DIR, or the working directory when that is unset. A file
// that cannot be opened comes back as an empty string, not as an error.
std::string SourceFile(const std::string& relative) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/tests/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Outcome = testing::CommandOutcome;

// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
  const auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    // PNG stores numbers with the high byte first: bytes 00 00 04 B0 give 4 * 256 + 176 = 1200.
    // The cast matters where char is signed, as B0 would otherwise extend its sign over the higher
    // bits.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  // The 24 bytes are the 8-byte signature, the header chunk's length and type (8), then width and
  // height (4 each). Anything shorter or unsigned gives {0, 0}, which matches no expected size and
  // keeps word() within the string.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  return {word(16), word(20)};
}

class ChartCommandTest : public ::testing::Test {
 protected:
  // Stored under this name, the loan is what `--loan 7` finds.
  void SetUp() override { loans_.files()["LOAN07.DAT"] = SourceFile("cli/LOAN07.DAT"); }

  // Puts "chart" before the arguments; `unicode` chooses between block characters and plain ASCII
  // in the text chart.
  Outcome Run(const Args& args, bool unicode = true) {
    return testing::RunMorvale(testing::Join({"chart"}, args), loans_,
                               CommandOutputs{&outputs_, unicode});
  }

  MemoryFileStore loans_;
  DiskOutputFiles outputs_;
  testing_support::ScratchDir dir_;
};

// The extra payment is part of the base loan because the chart refuses a loan that has no --extra,
// --period or --loan.
const Args kLoan = {"--amount", "100000",  "--rate", "10",      "--years",
                    "30",       "--start", "11/92",  "--extra", "100"};

// Takes the arguments by value, so kLoan stays as it is for the next case. The additions go last,
// and may repeat an option already there, as the `--rate 36` case does.
Args With(Args args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ChartCommandTest, TextChartOfAKnownLoan) {
  const Outcome blocks = Run(kLoan, true);
  EXPECT_EQ(blocks.status, kExitOk);
  EXPECT_EQ(blocks.err, "");
  EXPECT_EQ(blocks.out, SourceFile("drawing/golden/chart_comparison.txt"));
  const Outcome ascii = Run(kLoan, false);
  EXPECT_EQ(ascii.status, kExitOk);
  EXPECT_EQ(ascii.out, SourceFile("drawing/golden/chart_comparison_ascii.txt"));
  // The option forms of report are taken alike.
  EXPECT_EQ(
      Run({"--amount=100,000", "--rate=10", "--years=30", "--start=11/92", "--extra=100"}).out,
      blocks.out);
}

// The chart takes the arithmetic of report: the same loan in cents pays off in the
// same months, so only the figures behind the picture differ (chart_data_test).
TEST_F(ChartCommandTest, CentsIsTaken) {
  Args cents = kLoan;
  cents.push_back("--cents");
  const Outcome o = Run(cents, true);
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_NE(o.out.find("with the extras paid off 01/2012"), std::string::npos) << o.out;
}

TEST_F(ChartCommandTest, LoanFileWithPeriods) {
  // No --extra is needed here: a loan file is enough for the chart to be drawn.
  const Outcome o = Run({"--loan", "7"});
  EXPECT_EQ(o.status, kExitOk) << o.err;
  EXPECT_NE(o.out.find("with the extras paid off"), std::string::npos) << o.out;
}

TEST_F(ChartCommandTest, PngAndSvgFiles) {
  const std::string png = dir_.File("chart.png");
  const std::string svg = dir_.File("chart.svg");
  // One run writes both files, with the option's value given once as a separate argument and once
  // after '='.
  Outcome o = Run(With(kLoan, {"--png", png, "--svg=" + svg}));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(PngSize(dir_.Contents("chart.png")),
            (std::pair<std::uint32_t, std::uint32_t>{1200, 800}));
  const std::string text = dir_.Contents("chart.svg");
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("width=\"1200pt\" height=\"800pt\""), std::string::npos);

  // Writes over the 1200x800 PNG of the first run. The SVG stays from that run, so the final
  // listing must hold exactly these two names, with no temporary file left over.
  o = Run(With(kLoan, {"--size", "640x480", "--png", png}));
  ASSERT_EQ(o.status, kExitOk) << o.err;
  EXPECT_EQ(PngSize(dir_.Contents("chart.png")),
            (std::pair<std::uint32_t, std::uint32_t>{640, 480}));
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"chart.png", "chart.svg"}));
}

TEST_F(ChartCommandTest, UnwritableFileIsOneLineStatusOneAndNoFile) {
  std::filesystem::create_directory(dir_.File("taken"));
  // Two ways to fail: the parent folder does not exist, or the target is itself a directory.
  for (const std::string& path : {dir_.File("missing/c.png"), dir_.File("taken")}) {
    const Outcome o = Run(With(kLoan, {"--png", path}));
    EXPECT_EQ(o.status, kExitOutputFailed) << path;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("morvale: chart: --png: cannot write '" + path + "': ", 0), 0u) << o.err;
    // The first line break must be the last character, which makes it one line. Empty text would
    // pass as well, both sides being npos, so the prefix check before it is needed too.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_empty(dir_.File("taken")));
  }
}

TEST_F(ChartCommandTest, RefusedArgumentsAreUsageErrors) {
  struct Case {
    Args args;
    // Compared as a prefix of what follows "morvale: chart: ", so a message must end in a line
    // break where nothing more may follow it.
    const char* message;
  };
  const std::string png = dir_.File("c.png");
  for (const Case& c : {
           Case{With(kLoan, {"comparison"}), "unexpected argument 'comparison'"},
           Case{With(kLoan, {"--csv"}), "--csv does not apply to the chart"},
           Case{With(kLoan, {"--json"}), "--json does not apply to the chart"},
           Case{With(kLoan, {"summary"}), "unexpected argument 'summary'"},
           Case{With(kLoan, {"--by", "year"}), "--by does not apply to the chart"},
           Case{With(kLoan, {"--pdf", "x.pdf"}), "--pdf does not apply to the chart"},
           Case{With(kLoan, {"--size", "640x480"}), "--size applies only with --png or --svg"},
           Case{With(kLoan, {"--png", png, "--size", "100x100"}),
                "--size: 100x100 is outside 320x200 to 4096x4096"},
           Case{With(kLoan, {"--png", png, "--size", "5000x600"}),
                "--size: 5000x600 is outside 320x200 to 4096x4096"},
           Case{With(kLoan, {"--png", png, "--size", "1200"}),
                "--size: '1200' is not WIDTHxHEIGHT"},
           Case{With(kLoan, {"--png", png, "--size", "-640x480"}),
                "--size: '-640x480' is not WIDTHxHEIGHT"},
           Case{With(kLoan, {"--png"}), "--png needs a value"},
           Case{With(kLoan, {"--svg="}), "--svg needs a file name"},
           // One would replace the other, or both run together on standard output.
           Case{With(kLoan, {"--svg", png, "--png", png}), "--svg and --png name the same file"},
           Case{With(kLoan, {"--svg", dir_.File("./c.png"), "--png", png}),
                "--svg and --png name the same file"},
           Case{With(kLoan, {"--svg", "-", "--png", "-"}), "--svg and --png name the same file"},
           Case{{"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92"},
                "the chart needs --extra, --period or a --loan file"},
           // The chart has no --by, so its message names none.
           Case{{"--amount", "100000", "--rate", "10", "--years", "30", "--extra", "100"},
                "--start is required\n"},
           Case{With(kLoan, {"--payments", "5"}), "--payments does not apply to the chart"},
           Case{With(kLoan, {"--rate", "36"}), "--rate: 36 is outside .001 to 35"},
       }) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, kExitUsage) << c.message;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err.rfind("morvale: chart: " + std::string(c.message), 0), 0u) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    // The directory is shared by all the cases, several of which name a PNG path in it: a refusal
    // has to come before any file is created.
    EXPECT_TRUE(dir_.Names().empty());
  }
}

TEST_F(ChartCommandTest, HelpNamesTheChartAndItsOptionsOnly) {
  const Outcome o = Run({"--help"});
  EXPECT_EQ(o.status, kExitOk);
  EXPECT_EQ(o.out, CommandHelp(Command::kChart));
  for (const char* word : {"morvale chart [OPTION]...", "--svg FILE", "--png FILE", "--size WxH"}) {
    EXPECT_NE(o.out.find(word), std::string::npos) << word;
  }
  // Options of other commands must not appear anywhere in the text, not even in passing, since
  // this is a plain substring search.
  for (const char* word : {"--pdf", "--paper", "--by", "--csv"}) {
    EXPECT_EQ(o.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace morvale
