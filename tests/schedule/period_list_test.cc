/*
 * Checks the list of extra payment periods, whose slots count from 1 and which is closed by an end
 * marker in the slot after the last entry. Entries may be cleared in place, leaving gaps, until
 * Sort orders the rest by from-date, closes the gaps and moves the marker. Two helpers build a
 * list from dates texts and read the dates back, so the sorting tests can compare plain strings.
 */
#include "schedule/period_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvale {
namespace {

// Fills slots 1.. with the given dates texts ("" for a cleared entry) and puts the
// end marker after them.
PeriodList ListOf(const std::vector<std::string>& dates) {
  PeriodList list;
  int slot = 1;
  for (const std::string& d : dates) {
    if (d.empty()) {
      list.ClearEntry(slot++);
    } else {
      // The amount is taken from the two-digit from-year: 199306199306 gets 93.00 after four
      // blanks, nine characters in all.
      list.slot(slot++) = ExtraPaymentPeriod{d, "    " + d.substr(2, 2) + ".00"};
    }
  }
  list.PlaceEndMarker(slot);
  return list;
}

std::vector<std::string> DatesOf(const PeriodList& list) {
  std::vector<std::string> out;
  for (const ExtraPaymentPeriod& p : list.Periods()) out.push_back(p.dates);
  return out;
}

TEST(PeriodListTest, EmptyListHasTheEndMarkerInSlotOne) {
  PeriodList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.slot(1).dates, "999999");
  EXPECT_EQ(list.end_index(), 1);
  EXPECT_EQ(list.slot(2).dates, "");
  EXPECT_TRUE(list.Periods().empty());
  EXPECT_THROW(list.slot(0), std::out_of_range);
  EXPECT_THROW(list.slot(363), std::out_of_range);
}

TEST(PeriodListTest, MarkerIsRecognisedByItsFirstFourCharacters) {
  PeriodList list;
  // Four characters decide, so 9999xx is a marker, while the dates below start with 1999 and are
  // none, for all the nines that follow.
  list.slot(1).dates = "9999xx";
  EXPECT_TRUE(list.IsEndMarker(1));
  list.slot(1).dates = "199999999999";
  EXPECT_FALSE(list.IsEndMarker(1));
}

TEST(PeriodListTest, SortOrdersByFromDateAndClosesUpClearedEntries) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      // 06/93-06/93, a cleared entry, 10/92-03/93.
      {{"199306199306", "", "199210199303"}, {"199210199303", "199306199306"}},
      {{"", "", "200001200012"}, {"200001200012"}},
      {{"199501199512", "", "199301199312", "", "199401199412", ""},
       {"199301199312", "199401199412", "199501199512"}},
      {{""}, {}},
      {{}, {}},
      // Equal from-dates keep their order: the overlap check reports them.
      {{"199303199305", "199303199304"}, {"199303199305", "199303199304"}},
  };
  for (const Case& c : cases) {
    PeriodList list = ListOf(c.in);
    list.Sort();
    EXPECT_EQ(DatesOf(list), c.out);
    // n periods must leave the marker in slot n + 1; with nothing but cleared entries it moves
    // back to slot 1.
    const int marker = static_cast<int>(c.out.size()) + 1;
    EXPECT_TRUE(list.IsEndMarker(marker));
    EXPECT_EQ(list.end_index(), marker);
  }
}

TEST(PeriodListTest, SortKeepsEachAmountWithItsDates) {
  PeriodList list;
  list.slot(1) = {"199306199306", "   500.00"};
  list.slot(2) = {"199210199303", "    25.00"};
  list.PlaceEndMarker(3);
  list.Sort();
  EXPECT_EQ(list.slot(1), (ExtraPaymentPeriod{"199210199303", "    25.00"}));
  EXPECT_EQ(list.slot(2), (ExtraPaymentPeriod{"199306199306", "   500.00"}));
}

TEST(PeriodListTest, SortHandlesAFullListInReverseOrder) {
  std::vector<std::string> dates;
  for (int i = PeriodList::kMaxPeriods - 1; i >= 0; --i) {
    // i counts months from 01/1970: i = 13 gives 1971 and month 2, hence 197102197102. Running i
    // downwards puts the latest date first, so Sort has to reverse a list with no free slot left.
    const int year = 1970 + i / 12;
    const int month = i % 12 + 1;
    const std::string d = std::to_string(year * 100 + month);
    dates.push_back(d + d);
  }
  PeriodList list = ListOf(dates);
  ASSERT_EQ(list.end_index(), PeriodList::kLastSlot);
  list.Sort();
  const std::vector<std::string> sorted = DatesOf(list);
  ASSERT_EQ(sorted.size(), dates.size());
  EXPECT_EQ(sorted.front(), "197001197001");
  EXPECT_EQ(sorted.back(), dates.front());
  EXPECT_EQ(list.end_index(), PeriodList::kLastSlot);
}

TEST(PeriodListTest, SortFindsTheMarkerWhenTheEndIndexIsStale) {
  PeriodList list = ListOf({"199501199512", "", "199301199312"});
  // A period written over the marker without moving it: the marker is gone from
  // slot 4, the next empty slot ends the list.
  list.slot(4) = {"199401199412", "    10.00"};
  // The stored end index still says 4, where the 1994 period now stands. Sort must look past it,
  // or that period would be lost.
  list.Sort();
  EXPECT_EQ(DatesOf(list),
            (std::vector<std::string>{"199301199312", "199401199412", "199501199512"}));
}

TEST(PeriodListTest, NumericViews) {
  const ExtraPaymentPeriod p{"199210199303", " 1,500.00"};
  // The first six characters are the from-date and the last six the to-date; the thousands comma
  // is skipped and blanks count as 0.
  EXPECT_EQ(FromDate(p), 199210);
  EXPECT_EQ(ToDate(p), 199303);
  EXPECT_DOUBLE_EQ(AmountValue(p), 1500.0);
  const ExtraPaymentPeriod cleared{"            ", "            "};
  EXPECT_EQ(FromDate(cleared), 0);
  EXPECT_EQ(ToDate(cleared), 0);
  EXPECT_DOUBLE_EQ(AmountValue(cleared), 0.0);
}

}  // namespace
}  // namespace morvale
