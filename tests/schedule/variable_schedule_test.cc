#include "schedule/variable_schedule.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

TEST(VariableScheduleTest, PeriodsUpToTheMarkerAsNumbers) {
  PeriodList list;
  list.slot(1) = {"199210199303", "    25.00"};
  list.ClearEntry(2);
  list.slot(3) = {"199306199312", " 1,500.00"};
  list.PlaceEndMarker(4);
  list.slot(5) = {"200001200012", "    10.00"};  // after the end: not part of the list
  EXPECT_EQ(VariableSchedule(list),
            (ExtraPeriods{{199210, 199303, 25.0f, 2500}, {199306, 199312, 1500.0f, 150000}}));
  EXPECT_TRUE(VariableSchedule(PeriodList{}).empty());
}

TEST(ExtraPeriodFromTextsTest, ReadsDatesAndAmountText) {
  const auto period = ExtraPeriodFromTexts("199210199303", "    1,500.00");
  ASSERT_TRUE(period.has_value());
  EXPECT_EQ(*period, (ExtraPeriod{199210, 199303, 1500.0f, 150000}));
  EXPECT_EQ(ExtraPeriodFromTexts("200001200012", "")->amount, 0.0f);
  EXPECT_EQ(ExtraPeriodFromTexts("200001200012", "12,345.67xyz")->amount, 12345.67f);
  EXPECT_FALSE(ExtraPeriodFromTexts("999999", "").has_value());
  EXPECT_FALSE(ExtraPeriodFromTexts("            ", "            ").has_value());
  EXPECT_FALSE(ExtraPeriodFromTexts("19921019930A", "1").has_value());
  // The amount texts a loan file or an AMT field can hold read as every number reader
  // reads them.
  EXPECT_EQ(ExtraPeriodFromTexts("200001200012", "  -25")->amount, -25.0f);
  EXPECT_EQ(ExtraPeriodFromTexts("200001200012", " 1.2.3")->amount, 1.2f);
  EXPECT_EQ(ExtraPeriodFromTexts("200001200012", "+-5")->amount, 0.0f);
}

}  // namespace
}  // namespace morvale
