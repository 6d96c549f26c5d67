#include "amortization/scenario_marks.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvale {
namespace {

LoanSummary Row(int payments, double extra, std::optional<double> per_extra, double saved) {
  LoanSummary s;
  s.regular.payments = 360;
  if (extra == 0 && !per_extra) {
    s.regular.payments = payments;
    return s;
  }
  s.accelerated = ScheduleSummary{};
  s.accelerated->payments = payments;
  s.accelerated->extra = extra;
  s.saved_per_extra = per_extra;
  s.interest_saved = saved;
  return s;
}

TEST(ScenarioMarks, BestRatioAndSoonestWithTheirTies) {
  struct Case {
    const char* name;
    std::vector<LoanSummary> rows;
    std::optional<std::size_t> most;
    std::optional<std::size_t> soonest;
  };
  const std::vector<Case> cases = {
      {"distinct",
       {Row(360, 0, {}, 0), Row(231, 23000, 3.94, 90510), Row(182, 20000, 6.81, 136248),
        Row(166, 47600, 2.60, 123935)},
       2,
       3},
      // The same ratio: more interest saved wins; the same payments: less extra wins.
      {"ties",
       {Row(360, 0, {}, 0), Row(200, 30000, 3.00, 90000), Row(200, 20000, 3.00, 60000)},
       1,
       2},
      // Equal in everything: the earlier scenario.
      {"equal", {Row(360, 0, {}, 0), Row(200, 100, 2.00, 200), Row(200, 100, 2.00, 200)}, 1, 1},
      // Both show 3.00, but 60,010.00 / 20,000.00 is the higher ratio.
      {"exact_ratio",
       {Row(360, 0, {}, 0), Row(200, 30000, 3.00, 90000), Row(200, 20000, 3.00, 60010)},
       2,
       2},
      // 3.9373 against 3.9352, both shown 3.94: the ratio decides before the saving.
      {"exact_ratio_less_saved",
       {Row(360, 0, {}, 0), Row(232, 22869, 3.94, 90042.48), Row(231, 23000, 3.94, 90510.45)},
       1,
       2},
      // No scenario pays extra: no ratio, and no scenario is paid off sooner.
      {"no_extra", {Row(360, 0, {}, 0), Row(360, 0, {}, 0), Row(360, 0, {}, 0)}, {}, {}},
      // Extras that save interest but no payment: a ratio, nothing sooner.
      {"none_sooner",
       {Row(360, 0, {}, 0), Row(360, 1, 0.01, 0.01), Row(360, 2, 0.01, 0.01)},
       1,
       {}},
      // An extra that saves nothing is no better than none.
      {"saves_nothing", {Row(360, 0, {}, 0), Row(360, 5, 0.00, 0)}, {}, {}},
      // An extra too small to count has no ratio.
      {"no_ratio", {Row(360, 0, {}, 0), Row(359, 0.004, {}, 3)}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScenarioMarks marks = MarkScenarios(c.rows);
    EXPECT_EQ(marks.most_saved_per_extra, c.most);
    EXPECT_EQ(marks.soonest, c.soonest);
  }
}

}  // namespace
}  // namespace morvale
