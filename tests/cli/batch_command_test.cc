#include "cli/batch_command.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "support/command_runner.h"
#include "support/failing_output.h"
#include "support/json_reader.h"
#include "support/memory_files.h"
#include "support/scratch_dir.h"

namespace morvale {
namespace {

using testing::CommandOutcome;
using testing::CommandTest;
using testing::JsonReader;
using testing::JsonValue;
using Args = std::vector<std::string>;

// A value written out canonically, so that two values can be compared.
std::string Flat(const JsonValue& value) {
  std::string text = std::to_string(static_cast<int>(value.type)) + ":" + value.text +
                     (value.boolean ? "t" : "") + "[";
  for (const JsonValue& item : value.items) text += Flat(item) + ",";
  text += "]{";
  for (const auto& [key, member] : value.members) text += key + "=" + Flat(member) + ",";
  return text + "}";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An input that hands out `count` copies of `line` (with its line break) as they are
// read, never all at once, and fails on the read after them when `fail_at_end`.
class RepeatedLines : public std::streambuf {
 public:
  RepeatedLines(std::string line, long long count, bool fail_at_end = false)
      : line_(std::move(line)), left_(count), fail_at_end_(fail_at_end) {}

  long long handed_out() const { return handed_out_; }

 protected:
  int_type underflow() override {
    if (left_ == 0) {
      if (fail_at_end_) throw std::runtime_error("the disk failed");
      return traits_type::eof();
    }
    --left_;
    handed_out_ += static_cast<long long>(line_.size());
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::string line_;
  long long left_;
  bool fail_at_end_;
  long long handed_out_ = 0;
};

// An output that counts the lines written and, at each write, how far the input's
// reading is ahead of them; it fails once it has taken `room` lines.
class WatchedOutput : public std::streambuf {
 public:
  WatchedOutput(const RepeatedLines& input, std::size_t line_bytes, long long room = -1)
      : input_(input), line_bytes_(static_cast<long long>(line_bytes)), room_(room) {}

  long long lines() const { return lines_; }
  long long most_ahead() const { return most_ahead_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (room_ >= 0 && lines_ >= room_) return 0;
    lines_ += std::count(text, text + count, '\n');
    most_ahead_ = std::max(most_ahead_, input_.handed_out() - lines_ * line_bytes_);
    return count;
  }
  int_type overflow(int_type c) override {
    const char one = traits_type::to_char_type(c);
    return traits_type::eq_int_type(c, traits_type::eof()) ? 0 : (xsputn(&one, 1), c);
  }

 private:
  const RepeatedLines& input_;
  long long line_bytes_;
  long long room_;
  long long lines_ = 0;
  long long most_ahead_ = 0;
};

class BatchCommandTest : public CommandTest {
 protected:
  CommandOutcome Batch(const std::string& input, const Args& options = {}) {
    std::istringstream in(input);
    return BatchFrom(in, options);
  }

  CommandOutcome BatchFrom(std::istream& in, const Args& options = {}) {
    CommandOutputs outputs;
    outputs.input = &in;
    return testing::RunMorvale(testing::Join({"batch"}, options), files_, outputs);
  }

  // The summary `report summary --json` gives for the options.
  JsonValue ReportSummary(const Args& options) {
    return Json(testing::Join({"report", "summary", "--json"}, options));
  }
};

// Each line's keys are the long option names; its summary is report's for them.
TEST_F(BatchCommandTest, EveryLineIsReportsSummaryOfThoseOptionsWithItsLineNumber) {
  const struct {
    std::string line;
    Args options;
  } cases[] = {
      {R"({"amount": 250000, "rate": 6.25, "years": 30, "start": "2026-01", "extra": 150})",
       {"--amount", "250000", "--rate", "6.25", "--years", "30", "--start", "2026-01", "--extra",
        "150"}},
      {R"({"amount": "$100,000", "rate": "10", "years": 30, "start": "11/92"})",
       {"--amount", "$100,000", "--rate", "10", "--years", "30", "--start", "11/92"}},
      {R"({"amount": 100000, "rate": 10, "years": 30, "start": "11/92", "lump": ["11/93=20000", )"
       R"("11/95=5000"], "period": "01/00-end=100"})",
       {"--amount", "100000", "--rate", "10", "--years", "30", "--start", "11/92", "--lump",
        "11/93=20000", "--lump", "11/95=5000", "--period", "01/00-end=100"}},
      {R"({"amount": 5000, "rate": 12, "months": 10, "extra": 50.5, "cents": true})",
       {"--amount", "5000", "--rate", "12", "--months", "10", "--extra", "50.5", "--cents"}},
      {R"({"amount": 5000, "rate": 12, "months": 10, "cents": false})",
       {"--amount", "5000", "--rate", "12", "--months", "10"}},
  };
  std::string input;
  for (const auto& c : cases) input += c.line + "\n";
  const CommandOutcome o = Batch(input);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    const std::optional<JsonValue> line = JsonReader::Parse(lines[i]);
    ASSERT_TRUE(line.has_value()) << lines[i];
    ASSERT_FALSE(line->members.empty());
    EXPECT_EQ(line->members[0].first, "line");
    EXPECT_EQ(line->members[0].second.text, std::to_string(i + 1));
    JsonValue rest = *line;
    rest.members.erase(rest.members.begin());
    EXPECT_EQ(Flat(rest), Flat(ReportSummary(cases[i].options)));
  }
}

// A line that cannot be summarised is an error line with report's message; the others
// go on, and the status says at the end that one failed.
TEST_F(BatchCommandTest, BadLinesAreErrorLinesAndTheRestGoesOn) {
  const std::string good = R"({"amount": 5000, "rate": 12, "months": 10, "extra": 50})";
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
      {"not json", "not valid JSON at column 2"},
      {R"({"amount": 5000, "rate": 12)", "not valid JSON at column 28"},
      {"[1, 2]", "not a JSON object"},
      {"", "an empty line"},
      {" \t", "an empty line"},
      {R"({"amount": 5000, "rate": 40, "months": 10})", "--rate: 40 is outside .001 to 35"},
      {R"({"amount": 5000, "months": 10})", "--rate is required"},
      {R"({"amount": 5000, "rate": 12, "months": 10, "colour": 1})",
       "'colour' is not a loan option"},
      {R"({"amount": 5000, "rate": 12, "months": 10, "loan": 7})", "'loan' is not a loan option"},
      {R"({"amount": [5000], "rate": 12, "months": 10})", "amount: one value, not a list"},
      {R"({"amount": 5000, "rate": 12, "months": 10, "cents": "yes"})", "cents: true or false"},
      {R"({"amount": null, "rate": 12, "months": 10})", "amount: null is not a number or a text"},
      {R"({"amount": 5000, "rate": 12, "months": 10, "extra": 1e400})", "a number out of range"},
      // A key given twice is ambiguous; the parser alone would keep the last silently.
      {R"({"amount": 5000, "rate": 12, "months": 10, "amount": 50})", "'amount' is given twice"},
      // The parser would end the text at a NUL and take the loan before it.
      {std::string(R"({"amount": 5000, "rate": 12, "months": 10})") + '\0' + "junk",
       "the line holds a NUL byte"},
  };
  std::string input = good + "\n";
  for (const auto& c : cases) input += c.line + "\n";
  input += good + "\n";
  const CommandOutcome o = Batch(input);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "");
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), std::size(cases) + 2);
  const std::optional<JsonValue> first = JsonReader::Parse(lines.front());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ((*first)["payment"].text, "527.91");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    const std::optional<JsonValue> line = JsonReader::Parse(lines[i + 1]);
    ASSERT_TRUE(line.has_value()) << lines[i + 1];
    EXPECT_EQ(line->Keys(), (std::vector<std::string>{"line", "error"}));
    EXPECT_EQ((*line)["line"].text, std::to_string(i + 2));
    EXPECT_EQ((*line)["error"].text, cases[i].error);
  }
  EXPECT_EQ(JsonReader::Parse(lines.back()).value_or(JsonValue{})["line"].text,
            std::to_string(std::size(cases) + 2));
}

// An endless line (/dev/zero as FILE) costs no more than the longest line a loan
// could have: it is an error line, and the next line is read.
TEST_F(BatchCommandTest, ALineTooLongIsAnErrorLine) {
  const std::string good = R"({"amount": 5000, "rate": 12, "months": 10})";
  const std::string spaces = "{" + std::string(70000, ' ') + "}";
  const CommandOutcome o = Batch(spaces + "\n" + good + "\n");
  EXPECT_EQ(o.status, 1);
  const std::vector<std::string> lines = Lines(o.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"line": 1, "error": "longer than 65536 bytes"})");
  EXPECT_EQ(lines[1].rfind(R"({"line": 2, "arithmetic")", 0), 0u);
}

// The threads change nothing of what is written, nor its order, on an input of every
// kind of line: loans, error lines, blank lines, CR LF, lines at and over the longest a
// line may be (they also cross the pieces the input is read in) and a last line
// without a line break.
TEST_F(BatchCommandTest, JobsKeepTheInputsOrder) {
  const auto loan = [](int i) {
    return R"({"amount": )" + std::to_string(1000 + 997 * i) + R"(, "rate": )" +
           std::to_string(1 + i % 20) + R"(, "months": )" + std::to_string(12 + i % 300) +
           R"(, "extra": )" + std::to_string(i % 7 * 10) + "}";
  };
  const std::string longest = loan(0) + std::string(65536 - loan(0).size(), ' ');
  std::string input;
  std::vector<std::string> expected;  // the start of each output line, where it tells
  for (int i = 0; i < 1500; ++i) {
    input += loan(i) + (i % 11 == 3 ? "\r\n" : "\n");
    expected.push_back(R"("arithmetic")");
    if (i % 500 == 7) {
      input += "bad\n";
      expected.push_back(R"("error": "not valid JSON at column 1")");
    }
    if (i % 300 == 42) {
      input += i % 600 == 42 ? "\n" : "\r\n";
      expected.push_back(R"("error": "an empty line")");
    }
    if (i % 400 == 99) {
      input += longest + "\n";
      expected.push_back(R"("arithmetic")");
      input += longest + " \r\n";
      expected.push_back(R"("error": "longer than 65536 bytes")");
    }
  }
  input += loan(1500);
  expected.push_back(R"("arithmetic")");

  const CommandOutcome one = Batch(input, {"--jobs", "1"});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err, "");
  const std::vector<std::string> lines = Lines(one.out);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string start = R"({"line": )" + std::to_string(i + 1) + ", " + expected[i];
    ASSERT_EQ(lines[i].rfind(start, 0), 0u) << lines[i].substr(0, 80);
  }
  // A CR LF line is the same loan as the LF one.
  const std::string alone = Lines(Batch(loan(3) + "\n").out).at(0);
  EXPECT_EQ(lines[3].substr(lines[3].find(',')), alone.substr(alone.find(',')));

  // Two jobs take the lines in blocks, one thread reading the next while another
  // writes the finished ones; more jobs than blocks leave threads without work.
  for (const Args& jobs : std::vector<Args>{{"--jobs", "2"},
                                            {"--jobs=3"},
                                            {"--jobs", "4"},
                                            {"--jobs", "16"},
                                            {"--jobs", "256"},
                                            {}}) {
    SCOPED_TRACE(jobs.empty() ? "the cores" : jobs.back());
    const CommandOutcome many = Batch(input, jobs);
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.err, "");
    EXPECT_EQ(many.out, one.out);
  }
}

// However long the input, only a few blocks of it are read ahead of what is written.
TEST_F(BatchCommandTest, ALongInputIsNotHeldWhole) {
  const std::string line = std::string(60000, 'x') + "\n";  // an error line, cheap to make
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    RepeatedLines lines(line, 1200);  // 72 MB
    std::istream in(&lines);
    WatchedOutput watched(lines, line.size());
    std::ostream out(&watched);
    CommandOutputs outputs;
    outputs.input = &in;
    const char* argv[] = {"morvale", "batch", "--jobs", jobs};
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(4, argv, files_, out, err, outputs), 1);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(watched.lines(), 1200);
    EXPECT_LT(watched.most_ahead(), 8 << 20);
  }
}

// An input that fails is told after the lines read before it.
TEST_F(BatchCommandTest, AnInputThatFailsIsToldAfterItsLines) {
  const std::string line = R"({"amount": 5000, "rate": 12, "months": 10})";
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    RepeatedLines lines(line + "\n", 300, true);
    std::istream in(&lines);
    const CommandOutcome o = BatchFrom(in, {"--jobs", jobs});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "morvale: batch: standard input could not be read\n");
    const std::vector<std::string> written = Lines(o.out);
    ASSERT_EQ(written.size(), 300u);
    EXPECT_EQ(written.back().rfind(R"({"line": 300, "arithmetic")", 0), 0u);
  }
}

TEST_F(BatchCommandTest, ReadsAFileOrStandardInput) {
  const testing_support::ScratchDir dir;
  const std::string line = R"({"amount": 5000, "rate": 12, "months": 10})";
  dir.Put("loans.jsonl", line + "\r\n" + line + "\n");
  const CommandOutcome from_file = Batch("", {dir.File("loans.jsonl")});
  EXPECT_EQ(from_file.status, 0) << from_file.err;
  EXPECT_EQ(Lines(from_file.out).size(), 2u);
  EXPECT_EQ(Batch(line + "\n" + line + "\n", {"-"}).out, from_file.out);
  // --cents on the command line is every line's arithmetic.
  EXPECT_NE(Batch(line + "\n", {"--cents"}).out.find("\"arithmetic\": \"cents\""),
            std::string::npos);
  // A line's own choice goes before it.
  const std::string classic = R"({"amount": 5000, "rate": 12, "months": 10, "classic": true})";
  EXPECT_NE(Batch(classic + "\n", {"--cents"}).out.find("\"arithmetic\": \"classic\""),
            std::string::npos);

  const CommandOutcome missing = Batch("", {dir.File("none.jsonl")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "morvale: batch: cannot read '" + dir.File("none.jsonl") +
                             "': No such file or directory\n");
  // A folder opens like a file; it is refused as what it is, not as an unreadable file.
  const CommandOutcome folder = Batch("", {dir.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.out, "");
  EXPECT_EQ(folder.err,
            "morvale: batch: cannot read '" + dir.path().string() + "': Is a directory\n");
}

TEST_F(BatchCommandTest, BadUsageIsOneLineAndStatusTwo) {
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--jobs", "0"}, "batch: --jobs: 0 is outside 1 to 256"},
      {{"--jobs", "x"}, "batch: --jobs: 'x' is not a whole number"},
      {{"--jobs"}, "batch: --jobs needs a value"},
      {{"--cents=1"}, "batch: --cents takes no value"},
      {{"--cents", "--classic"}, "batch: --cents and --classic cannot be combined"},
      {{"--amount", "5"}, "batch: --amount does not apply to batch"},
      {{"--json"}, "batch: --json does not apply to batch"},
      {{"a.jsonl", "b.jsonl"}, "batch: unexpected argument 'b.jsonl'"},
      {{"--frob"}, "batch: unrecognized option '--frob' (see 'morvale --help')"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    const CommandOutcome o = Batch("{}\n", args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "morvale: " + message + "\n");
  }
}

TEST_F(BatchCommandTest, FailedOutputIsStatusOne) {
  std::istringstream in(R"({"amount": 5000, "rate": 12, "months": 10})"
                        "\n");
  CommandOutputs outputs;
  outputs.input = &in;
  const char* argv[] = {"morvale", "batch"};
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(RunCommandLine(2, argv, files_, out, err, outputs), kExitOutputFailed);
  EXPECT_EQ(err.str(), "morvale: batch: the output could not be written\n");
  // The cause, where the output knows it.
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    std::istringstream again(R"({"amount": 5000, "rate": 12, "months": 10})"
                             "\n");
    outputs.input = &again;
    testing::FailingOutput closed("Broken pipe");
    std::ostream failing(&closed);
    const char* with_jobs[] = {"morvale", "batch", "--jobs", jobs};
    std::ostringstream told;
    EXPECT_EQ(RunCommandLine(4, with_jobs, files_, failing, told, outputs), kExitOutputFailed);
    EXPECT_EQ(told.str(), "morvale: batch: the output could not be written: Broken pipe\n");
  }

  // An output that fails on the way (a full disk) stops the reading and every thread.
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    RepeatedLines lines("x\n", 1000000);
    std::istream many(&lines);
    outputs.input = &many;
    WatchedOutput watched(lines, 2, 1000);
    std::ostream failing(&watched);
    const char* with_jobs[] = {"morvale", "batch", "--jobs", jobs};
    std::ostringstream told;
    EXPECT_EQ(RunCommandLine(4, with_jobs, files_, failing, told, outputs), kExitOutputFailed);
    EXPECT_EQ(told.str(), "morvale: batch: the output could not be written\n");
    EXPECT_LT(lines.handed_out(), 100000);
  }
}

// Run under taskset (or in a cpuset), the default is the cores allowed, not the machine's.
TEST(BatchJobsTest, TheDefaultIsTheCoresThisProcessMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(DefaultBatchJobs(), std::clamp(CPU_COUNT(&all), 1, 64));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int jobs = DefaultBatchJobs();
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(jobs, 1);
}

}  // namespace
}  // namespace morvale
