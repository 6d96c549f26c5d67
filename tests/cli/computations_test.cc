// How many times each face of the command line computes its loan: once, with the
// schedules its arithmetic needs, whatever the face shows of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "amortization/computation_count.h"
#include "support/command_runner.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

using testing::RunMorvale;

const std::vector<std::string> kLoan = {"--amount", "200000", "--rate",  "6.5",
                                        "--years",  "30",     "--start", "01/2027"};

struct FaceCase {
  std::vector<std::string> args;  // after the loan's options
  ComputationCount expected;
};

std::string Words(const std::vector<std::string>& args) {
  std::string words;
  for (const std::string& a : args) words += (words.empty() ? "" : " ") + a;
  return words;
}

ComputationCount CountOf(const std::vector<std::string>& args) {
  MemoryFileStore files;
  MemoryOutputFiles outputs;
  CommandOutputs to;
  to.files = &outputs;
  // The command and its kind, the loan, then the face's options (a later --start wins).
  const auto options = std::find_if(args.begin(), args.end(),
                                    [](const std::string& a) { return a.starts_with("--"); });
  std::vector<std::string> words(args.begin(), options);
  words.insert(words.end(), kLoan.begin(), kLoan.end());
  if (args[0] == "chart" || (args[0] == "report" && args[1] != "plain")) {
    words.insert(words.end(), {"--extra", "200"});
  }
  words.insert(words.end(), options, args.end());
  const ComputationCount before = ComputationsSoFar();
  const testing::CommandOutcome outcome = RunMorvale(words, files, to);
  EXPECT_EQ(outcome.status, 0) << Words(words) << ": " << outcome.err;
  return ComputationsSoFar() - before;
}

// Each face of a request computes one loan (two for the faces that set two loans side
// by side), and of it the schedules its arithmetic needs: two for a comparison; in cents
// two for a table whose summary or chart is shown too (the table lists one of the
// comparison's schedules); in classic, whose tables are an arithmetic of their own, the
// table's, that of the table without extras for a chart, and the comparison's.
TEST(FaceComputations, EachFaceComputesItsLoanOnce) {
  const FaceCase cases[] = {
      {{"report", "summary", "--classic"}, {1, 2}},
      {{"report", "summary"}, {1, 2}},
      {{"report", "summary", "--json"}, {1, 2}},
      {{"report", "comparison", "--classic"}, {1, 2}},
      {{"report", "comparison", "--cents"}, {1, 2}},
      {{"report", "accelerated", "--classic"}, {1, 1}},
      {{"report", "accelerated", "--cents"}, {1, 1}},
      {{"report", "plain", "--classic"}, {1, 1}},
      {{"report", "plain", "--cents"}, {1, 1}},
      {{"report", "comparison", "--csv", "--classic"}, {1, 2}},
      {{"report", "comparison", "--csv"}, {1, 2}},
      {{"report", "accelerated", "--csv", "--classic"}, {1, 1}},
      {{"report", "accelerated", "--csv"}, {1, 1}},
      {{"report", "plain", "--csv", "--classic"}, {1, 1}},
      {{"report", "plain", "--csv"}, {1, 1}},
      {{"report", "comparison", "--json", "--classic"}, {1, 2}},
      {{"report", "comparison", "--json"}, {1, 2}},
      {{"report", "accelerated", "--json", "--classic"}, {1, 3}},
      {{"report", "accelerated", "--json"}, {1, 2}},
      {{"report", "plain", "--json", "--classic"}, {1, 3}},
      {{"report", "plain", "--json"}, {1, 2}},
      {{"report", "comparison", "--pdf", "r.pdf"}, {1, 2}},
      {{"report", "comparison", "--pdf", "r.pdf", "--cents"}, {1, 2}},
      {{"report", "accelerated", "--pdf", "r.pdf"}, {1, 4}},
      {{"report", "accelerated", "--pdf", "r.pdf", "--cents"}, {1, 2}},
      {{"report", "plain", "--pdf", "r.pdf"}, {1, 3}},
      {{"report", "plain", "--pdf", "r.pdf", "--cents"}, {1, 2}},
      {{"report", "accelerated", "--ledger"}, {1, 1}},
      {{"report", "accelerated", "--hledger"}, {1, 1}},
      {{"report", "plain", "--beancount"}, {1, 1}},
      {{"chart", "--classic"}, {1, 2}},
      {{"chart", "--cents"}, {1, 2}},
      {{"chart", "--svg", "c.svg"}, {1, 2}},
      {{"chart", "--png", "c.png"}, {1, 2}},
      // The payments the events change come from the schedules' own passes.
      {{"report", "summary", "--rate-change", "01/2028=7"}, {1, 2}},
      // The chart's table without extras has payment changes of its own (its schedule
      // without extras re-amortized): two passes more.
      {{"report", "accelerated", "--pdf", "r.pdf", "--cents", "--rate-change", "01/2028=7"},
       {1, 4}},
      // Two loans: the recast one and the one that keeps its payment, for what the recast
      // costs.
      {{"report", "summary", "--recast", "12/2028"}, {2, 4}},
      {{"report", "comparison", "--json", "--recast", "12/2028"}, {2, 4}},
      // Two loans: the monthly one without extras against the payments every 2 weeks.
      {{"report", "summary", "--every", "2-weeks", "--start", "2027-01-15"}, {2, 3}},
      // The accelerated table is itself the payments the summary sets against the monthly
      // loan, computed with it; the chart's line without extras is that monthly loan.
      {{"report", "accelerated", "--json", "--every", "2-weeks", "--start", "2027-01-15"}, {1, 3}},
      {{"report", "accelerated", "--pdf", "r.pdf", "--cents", "--every", "2-weeks", "--start",
        "2027-01-15"},
       {1, 3}},
      // The statements and the journal read one booked loan; a cents table written is that
      // loan.
      {{"report", "accelerated", "--statement", "12/27=195291.71", "--cents"}, {1, 1}},
      {{"report", "accelerated", "--csv", "--statement", "12/27=195291.71"}, {1, 1}},
      {{"report", "accelerated", "--json", "--statement", "12/27=195291.71"}, {1, 2}},
      // (A comparison is not the loan a statement is checked on.)
      {{"report", "comparison", "--statement", "12/27=195291.71", "--cents"}, {2, 3}},
      {{"report", "accelerated", "--ledger", "--statement", "12/27=195291.71"}, {1, 1}},
      // One loan a scenario, and the loan without extras.
      {{"compare", "--scenario", "--extra 100", "--scenario", "--extra 300", "--scenario",
        "--extra 500"},
       {4, 8}},
  };
  for (const FaceCase& c : cases) {
    const ComputationCount count = CountOf(c.args);
    EXPECT_EQ(count.loans, c.expected.loans) << Words(c.args);
    EXPECT_EQ(count.schedules, c.expected.schedules) << Words(c.args);
  }
}

}  // namespace
}  // namespace morvale
