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

}  // namespace
}  // namespace morvale
