/*
 * Checks the way between a screen page of typed rows and the period list. ShowPage turns slots
 * into rows, and StorePage checks the rows in order, writes the good ones back and stops at the
 * first that fails. Sort then runs before FindOverlap looks for periods that share a month.
 * CheckPeriodRow, which gives a message number or 0, is also tested on its own. Slots and failed
 * rows count from 1, but the page array counts from 0.
 */
#include "schedule/period_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvale {

// Readable failures.
void PrintTo(const PeriodRow& row, std::ostream* os) {
  *os << '[' << row.from_month << '/' << row.from_year << '-' << row.to_month << '/' << row.to_year
      << ' ' << '"' << row.amount << "\"]";
}

namespace {

// A 360-month loan of 90,000 starting 11/92: its end date is 11/22.
const PeriodLimits kLoan{90000.0f, 199211, 202211};

PeriodRow Row(const char* fm, const char* fy, const char* tm, const char* ty, const char* amt) {
  return PeriodRow{fm, fy, tm, ty, amt};
}
// Nine blanks in the amount, the width of a typed amount; a cleared slot is shown with twelve
// blanks instead and does not equal this row.
const PeriodRow kBlank = Row("  ", "  ", "  ", "  ", "         ");

TEST(PeriodPageTest, RowChecksLastFailingOneDecides) {
  struct Case {
    const char* what;
    PeriodRow row;
    int message;
  };
  // With from year 93 and no month the date comes out as 9300, far below the start 199211, hence
  // 11. The loan amount itself is still allowed: 90,000.00 passes and 90,000.01 does not.
  const Case cases[] = {
      {"a good period", Row("12", "92", " 3", "93", "    25.00"), 0},
      {"blank", kBlank, 0},
      {"dates without an amount", Row("12", "92", " 3", "93", "         "), 13},
      // from > to (0) fails first, then the amount without a to-date decides.
      {"amount and only a from date", Row("12", "92", "  ", "  ", "    25.00"), 12},
      {"to date only, no amount: blank", Row("  ", "  ", " 3", "93", "         "), 0},
      {"amount only", Row("  ", "  ", "  ", "  ", "    25.00"), 12},
      {"before the start", Row("10", "92", " 3", "93", "    25.00"), 11},
      {"after the end (11/22 is the month after the last payment)",
       Row("12", "21", "12", "22", "    25.00"), 11},
      {"last payment month", Row("10", "22", "10", "22", "    25.00"), 0},
      {"from after to", Row(" 6", "93", " 3", "93", "    25.00"), 9},
      {"amount above the loan", Row("12", "92", " 3", "93", "100000.00"), 6},
      {"amount above the loan, with thousands separators", Row("12", "92", " 3", "93", "90,000.01"),
       6},
      {"amount equal to the loan", Row("12", "92", " 3", "93", "90,000.00"), 0},
      {"from year without a month", Row("  ", "93", " 3", "93", "    25.00"), 11},
      {"two-digit years of the 2000s", Row(" 1", "05", "12", "05", "    25.00"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckPeriodRow(c.row, kLoan), c.message) << c.what;
}

TEST(PeriodPageTest, RowDates) {
  EXPECT_EQ(RowFromDate(Row("10", "92", "", "", "")), 199210);
  EXPECT_EQ(RowFromDate(Row(" 1", " 0", "", "", "")), 200001);
  // Without a month no century is added: 92 * 100 + 0. With a month, year 0 becomes 2000 and year
  // 65 becomes 1965.
  EXPECT_EQ(RowFromDate(Row("  ", "92", "", "", "")), 9200);
  EXPECT_EQ(RowFromDate(Row("  ", "  ", "", "", "")), 0);
  EXPECT_EQ(RowToDate(Row("", "", " 3", "65", "")), 196503);
}

std::vector<ExtraPaymentPeriod> Periods(const PeriodList& list) { return list.Periods(); }

TEST(PeriodPageTest, BlankRowsOnANewListCloseUp) {
  PeriodList list;
  PeriodPage page;
  page.fill(kBlank);
  page[0] = Row("12", "92", " 3", "93", "    25.00");
  page[2] = Row(" 6", "93", " 6", "93", "   500.00");
  const StoreResult result = StorePage(list, 1, page, kLoan);
  EXPECT_TRUE(result.ok());
  // Rows 1 and 3 land in slots 1 and 2, as a blank row past the end of the list takes no slot;
  // slot 3 is the next free one and holds the marker.
  EXPECT_EQ(result.next_slot, 3);
  EXPECT_EQ(Periods(list), (std::vector<ExtraPaymentPeriod>{{"199212199303", "    25.00"},
                                                            {"199306199306", "   500.00"}}));
  EXPECT_EQ(list.end_index(), 3);
}

TEST(PeriodPageTest, FailingRowStopsStoringAndKeepsTheRowsAbove) {
  PeriodList list;
  PeriodPage page;
  page.fill(kBlank);
  page[0] = Row("12", "92", " 3", "93", "    25.00");
  page[1] = Row("12", "93", " 3", "94", "         ");
  page[2] = Row(" 6", "95", " 6", "95", "   500.00");
  const StoreResult result = StorePage(list, 1, page, kLoan);
  // Row 2 is page[1]. The good row below it is not stored either, since storing stops at the
  // failure instead of skipping it.
  EXPECT_EQ(result.failed_row, 2);
  EXPECT_EQ(result.message, 13);
  EXPECT_EQ(Periods(list), (std::vector<ExtraPaymentPeriod>{{"199212199303", "    25.00"}}));
}

TEST(PeriodPageTest, BlankingARowInsideTheListClearsItsSlotUntilSorted) {
  PeriodList list;
  list.slot(1) = {"199212199303", "    25.00"};
  list.slot(2) = {"199306199306", "   500.00"};
  list.slot(3) = {"199401199412", "   100.00"};
  list.PlaceEndMarker(4);
  PeriodPage page = ShowPage(list, 1);
  page[1] = kBlank;
  ASSERT_TRUE(StorePage(list, 1, page, kLoan).ok());
  // Inside the list a row belongs to its slot, so blanking it leaves a gap here rather than
  // closing up as on a new list.
  EXPECT_TRUE(list.IsCleared(2));
  list.Sort();
  EXPECT_EQ(Periods(list), (std::vector<ExtraPaymentPeriod>{{"199212199303", "    25.00"},
                                                            {"199401199412", "   100.00"}}));
}

TEST(PeriodPageTest, SecondPageStartsAtTheMarkerAndGrowsTheList) {
  PeriodList list;
  for (int s = 1; s <= 9; ++s)
    list.slot(s) = {"1993" + std::string(s < 10 ? "0" : "") + std::to_string(s) + "1993" + "0" +
                        std::to_string(s),
                    "    10.00"};
  list.PlaceEndMarker(10);
  PeriodPage page = ShowPage(list, 10);
  // Slot 10 holds the marker, whose 999999 must not appear on the page as a period.
  EXPECT_EQ(page[0], kBlank);
  page[0] = Row("11", "93", "12", "93", "    20.00");
  const StoreResult result = StorePage(list, 10, page, kLoan);
  ASSERT_TRUE(result.ok());
  // The new period takes the marker's slot 10, so the marker has to move on to 11.
  EXPECT_EQ(result.next_slot, 11);
  EXPECT_EQ(list.slot(10).dates, "199311199312");
  EXPECT_TRUE(list.IsEndMarker(11));
  EXPECT_EQ(list.end_index(), 11);
}

TEST(PeriodPageTest, OverlapIsFoundAfterSorting) {
  PeriodList list;
  PeriodPage page;
  page.fill(kBlank);
  page[0] = Row(" 3", "93", " 5", "93", "    50.00");
  page[1] = Row("12", "92", " 3", "93", "    25.00");
  ASSERT_TRUE(StorePage(list, 1, page, kLoan).ok());
  list.Sort();
  // Sorted, slot 1 ends in 199303 and slot 2 starts in 199303. One shared month is an overlap
  // already, and the result is the slot of the later period; 0 means none.
  EXPECT_EQ(FindOverlap(list), 2);
  // The page shown from slot k - 1 has the two periods in rows 1 and 2.
  const PeriodPage shown = ShowPage(list, 1);
  // Typed as a blank and 3, shown as 03: rows come back from the stored six-digit dates.
  EXPECT_EQ(shown[0], Row("12", "92", "03", "93", "    25.00"));
  EXPECT_EQ(shown[1], Row("03", "93", "05", "93", "    50.00"));

  // Starting in 199304, the month after the first period ends, is enough to be clear of it.
  list.slot(2) = {"199304199305", "    50.00"};
  EXPECT_EQ(FindOverlap(list), 0);
}

TEST(PeriodPageTest, ShowPageBlanksFromTheMarkerOn) {
  PeriodList list;
  list.slot(1) = {"199210199303", "    25.00"};
  list.ClearEntry(2);
  list.slot(3) = {"200106200112", " 1,500.00"};
  list.PlaceEndMarker(4);
  const PeriodPage page = ShowPage(list, 1);
  EXPECT_EQ(page[0], Row("10", "92", "03", "93", "    25.00"));
  EXPECT_EQ(page[1], Row("  ", "  ", "  ", "  ", "            "));
  EXPECT_EQ(page[2], Row("06", "01", "12", "01", " 1,500.00"));
  for (int r = 3; r < kPeriodRowsPerPage; ++r) EXPECT_EQ(page[r], kBlank);
  EXPECT_EQ(ShowPage(PeriodList{}, 351)[8], kBlank);
}

}  // namespace
}  // namespace morvale
