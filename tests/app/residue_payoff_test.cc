// A loan whose accelerated balance the single-precision arithmetic leaves a few
// millionths above 0 in 04/2047: 150,000.00 at 5 % for 30 years from 01/26 with 150.00
// extra. Every face shows it paid off in that month, after 256 payments, where each
// once said it was never paid off (360 payments, a last payment of 0.00).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "support/command_runner.h"
#include "support/json_reader.h"

namespace morvale {
namespace {

using testing::Join;
using testing::RunMorvale;

const std::vector<std::string> kResidueLoan = {"--amount", "150000", "--rate",  "5",
                                               "--years",  "30",     "--start", "01/26"};
constexpr const char* kPaidOff = "Pd off: 21 Yrs  4 Mths";

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ResiduePayoffTest, EveryCommandShowsThePayoffMonth) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {"summary",
       Join({"report", "summary", "--extra", "150"}, kResidueLoan),
       {"Payments                       360            256   (104 fewer)",
        "Paid off                   12/2055        04/2047",
        "Last payment                807.82         430.16"}},
      {"comparison",
       Join({"report", "comparison", "--by", "year", "--extra", "150"}, kResidueLoan),
       {kPaidOff}},
      {"plan",
       Join({"plan", "--save", "45871.57"}, kResidueLoan),
       {"Extra needed  150.00 every month",
        "Payments                       360            256   (104 fewer)"}},
      {"compare",
       Join({"compare", "--scenario", "--extra 150", "--scenario", "--extra 151"}, kResidueLoan),
       {"scenario 1  38,250.00   256 04/2047     104", "scenario 2  38,480.19   255 03/2047*"}},
      {"chart",
       Join({"chart", "--extra", "150"}, kResidueLoan),
       {"with the extras paid off 04/2047"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileStore files;
    const testing::CommandOutcome o = RunMorvale(c.args, files);
    ASSERT_EQ(o.status, 0) << o.err;
    for (const std::string& part : c.shown) EXPECT_TRUE(Has(o.out, part)) << part << "\n" << o.out;
  }

  MemoryFileStore files;
  const testing::CommandOutcome json =
      RunMorvale(Join({"report", "summary", "--json", "--extra", "150"}, kResidueLoan), files);
  ASSERT_EQ(json.status, 0) << json.err;
  const std::optional<testing::JsonValue> value = testing::JsonReader::Parse(json.out);
  ASSERT_TRUE(value.has_value()) << json.out;
  const testing::JsonValue& accelerated = (*value)["accelerated"];
  EXPECT_EQ(accelerated["payments"].Number(), 256);
  EXPECT_EQ(accelerated["last_date"].text, "2047-04");
}

class ResiduePayoffScreenTest : public ShellTest {};

// The comparison table on the screen and on the printer, by year: the totals line.
TEST_F(ResiduePayoffScreenTest, TheTablesTotalsLineShowsThePayoff) {
  Reach({"x", "1", "{Enter}", "150000{Enter}", "5{Enter}", "30", "{Enter}", "2", "{Enter}", "01",
         "26", "Y", "N", "150{Enter}", "{F2}", "{Enter}"});
  EXPECT_TRUE(Shows(kPaidOff)) << Text();
  bool printed = false;
  for (const std::string& line : printer_.Lines()) printed = printed || Has(line, kPaidOff);
  EXPECT_TRUE(printed) << printer_.Bytes();
}

}  // namespace
}  // namespace morvale
