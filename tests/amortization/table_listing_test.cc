/*
 * Runs loan table listings into recording sinks and checks the text, kinds and figures that come
 * out. A request from SmallLoan, or one filled in by hand, goes with its schedule into a
 * TableListing, whose Run calls back every sink in the array; the recorders keep those calls for
 * the assertions. Layout is pinned by fixture files, separator handling by driving TableTemplates
 * directly, and raw figures by recomputing them from the schedule. The templates are stateful, so
 * the order of the Adjust calls within a test matters.
 */
#include "listing/table_listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/loan_request.h"

namespace morvale {
namespace {

// Keeps every row the listing shows, in order, as "screen_row|text".
class RowRecorder : public ListingSink {
 public:
  void Show(const ListingRow& row) override {
    // The screen row is stored in front of the text, so a fixture fails when a line moves on the
    // screen even if its text is unchanged.
    shown.push_back(std::to_string(row.screen_row) + "|" + row.text);
  }
  void Record(const ListingRow& row) override { recorded.push_back(row.text); }
  void MonthPassed() override { ++months; }
  std::vector<std::string> shown;
  std::vector<std::string> recorded;
  int months = 0;
};

// The schedule runs 18 months from November 1992 at 1% a month, which gives a payment of 304.91.
// The literal figures further down (97.45, 14 months, 4 months left over) follow from these
// inputs.
TableRequest SmallLoan(TableKind kind, DisplayBy by) {
  return testing::LoanRequest(5000, 12, 18).Extra(100).Kind(kind).By(by).Years(1);
}

std::vector<std::string> ListAll(const TableRequest& rq, RowRecorder& rec) {
  ListingSink* sinks[] = {&rec};
  TableListing listing = ComputeTableListing(rq);
  // Run returns an empty optional on success. EXPECT is used rather than ASSERT because a gtest
  // ASSERT can only stand in a function returning void.
  EXPECT_FALSE(listing.Run(sinks).has_value());
  return rec.shown;
}

std::string GoldenPath(const std::string& name) {
  const char* src = std::getenv("MORVALE_SOURCE_DIR");
  // Without the variable the path is relative to the working directory, so the tests then have to
  // be started from the source root.
  return std::string(src ? src : ".") + "/tests/amortization/golden/" + name + ".txt";
}

// A file that cannot be opened yields an empty vector, not an error; ExpectGolden relies on that
// to report a missing fixture.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares with the fixture; MORVALE_WRITE_GOLDEN=1 writes it instead (to inspect it).
void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
  const std::string path = GoldenPath(name);
  // Only the presence of the variable is tested, so any value, 0 included, writes the file and
  // returns before anything is compared.
  if (std::getenv("MORVALE_WRITE_GOLDEN")) {
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << "\n";
    return;
  }
  const std::vector<std::string> want = ReadLines(path);
  ASSERT_FALSE(want.empty()) << "missing fixture " << path;
  // The sizes have to match before the loop, which indexes both vectors by the fixture's length;
  // ASSERT leaves the function here when they differ.
  ASSERT_EQ(lines.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(lines[i], want[i]) << name << " line " << i + 1;
}

struct GoldenCase {
  // Serves both as the fixture's file name and as the gtest parameter name, so it must be unique
  // and hold only letters, digits and underscores.
  const char* name;
  TableKind kind;
  DisplayBy by;
};

class GoldenRows : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRows, MatchTheFixture) {
  const GoldenCase& c = GetParam();
  RowRecorder rec;
  const TableRequest rq = SmallLoan(c.kind, c.by);
  ExpectGolden(c.name, ListAll(rq, rec));
}

// Covers the three kinds under each of the three groupings. A new case also needs a fixture of the
// same name, or ExpectGolden fails on the empty read.
INSTANTIATE_TEST_SUITE_P(
    KindsAndGroupings, GoldenRows,
    ::testing::Values(
        GoldenCase{"comparison_by_month", TableKind::ComparisonTable, DisplayBy::ByMonth},
        GoldenCase{"comparison_by_year", TableKind::ComparisonTable, DisplayBy::ByYear},
        GoldenCase{"comparison_by_payment", TableKind::ComparisonTable, DisplayBy::ByPaymentNumber},
        GoldenCase{"accelerated_by_month", TableKind::AcceleratedTable, DisplayBy::ByMonth},
        GoldenCase{"accelerated_by_year", TableKind::AcceleratedTable, DisplayBy::ByYear},
        GoldenCase{"accelerated_by_payment", TableKind::AcceleratedTable,
                   DisplayBy::ByPaymentNumber},
        GoldenCase{"plain_by_month", TableKind::PlainTable, DisplayBy::ByMonth},
        GoldenCase{"plain_by_year", TableKind::PlainTable, DisplayBy::ByYear},
        GoldenCase{"plain_by_payment", TableKind::PlainTable, DisplayBy::ByPaymentNumber}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// Positions count from 1, as screen columns do, so pos must lie between 1 and the length of s. In
// the comparison month row the separators sit at 9, 20 and 31 (regular interest, principal,
// balance), 40 (extra), and 51, 62 and 74 (accelerated interest, principal, balance).
char At(const std::string& s, int pos) { return s[static_cast<size_t>(pos - 1)]; }

TEST(SeparatorAdjustment, TakesOutOnlyTheSeparatorsAValueOverflows) {
  TableTemplates t(TableKind::ComparisonTable, DisplayBy::ByMonth);
  TableTemplates by_payment(TableKind::ComparisonTable, DisplayBy::ByPaymentNumber);
  // At the limits nothing changes: only values strictly above them count.
  const ScheduleRow limit{kInterestSeparatorLimit, kSeparatorLimit, kSeparatorLimit};
  t.AdjustForMonth(limit, limit);
  EXPECT_EQ(t.MonthRow(),
            "##/## ##,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##");

  // The values are interest, principal and end balance. 100000.00 takes nine characters, exactly
  // the width of "##,###.##" once the comma becomes a digit place; 1234567.89 likewise fills
  // "#######.##". The balances of 10 leave their commas alone.
  const ScheduleRow regular{100000.0f, 1234567.89f, 10.0f};
  const ScheduleRow accelerated{1000001.0f, 1000001.0f, 10.0f};
  // Both groupings get the same months because their interest columns differ: by payment number
  // the column has six digit places, so 100000.00 fits with its comma and position 9 stays as it
  // was.
  for (TableTemplates* tt : {&t, &by_payment}) tt->AdjustForMonth(regular, accelerated);
  EXPECT_EQ(t.MonthRow(),
            "##/## ######.## #######.## ###,###.## #,###.## #######.## #######.## ####,###.##");
  // The regular interest separator belongs to the month row only.
  EXPECT_EQ(by_payment.MonthRow(),
            "###  ###,###.## #######.## ###,###.## #,###.## #######.## #######.## ####,###.##");
  EXPECT_EQ(t.YearTotal(),
            "TOT#####,###.## #######.##           ##,###.## #######.## #######.##            ");
  EXPECT_EQ(t.YearRow(),
            "##   ###,###.## #######.## ###,###.## #####.## #######.## #######.## ####,###.##");

  // Later small values never bring those separators back.
  const ScheduleRow small{1.0f, 1.0f, 1.0f};
  t.AdjustForMonth(small, small);
  EXPECT_EQ(At(t.MonthRow(), 9), '#');
  EXPECT_EQ(At(t.MonthRow(), 20), '#');
  EXPECT_EQ(At(t.MonthRow(), 51), '#');
  EXPECT_EQ(At(t.MonthRow(), 62), '#');
}

// Unlike interest and principal, a balance is judged afresh each month: 1500000 takes the comma
// out and 900000 puts it back, in the regular column (31) and the accelerated one (74), for month
// and year rows alike.
TEST(SeparatorAdjustment, EndBalanceSeparatorsComeBack) {
  TableTemplates t(TableKind::ComparisonTable, DisplayBy::ByYear);
  const ScheduleRow big{10.0f, 10.0f, 1500000.0f};
  t.AdjustForMonth(big, big);
  EXPECT_EQ(At(t.MonthRow(), 31), '#');
  EXPECT_EQ(At(t.MonthRow(), 74), '#');
  EXPECT_EQ(At(t.YearRow(), 31), '#');
  EXPECT_EQ(At(t.YearRow(), 74), '#');
  EXPECT_EQ(At(t.YearTotal(), 31), ' ');  // the year total has no balance column
  const ScheduleRow later{10.0f, 10.0f, 900000.0f};
  t.AdjustForMonth(later, later);
  EXPECT_EQ(At(t.MonthRow(), 31), ',');
  EXPECT_EQ(At(t.MonthRow(), 74), ',');
  EXPECT_EQ(At(t.YearRow(), 31), ',');
  EXPECT_EQ(At(t.YearRow(), 74), ',');
}

// A year's sum can pass a limit that none of its months reached, so the year templates are
// adjusted from the sums as well.
TEST(SeparatorAdjustment, YearSumsAdjustTheYearTemplates) {
  TableTemplates t(TableKind::ComparisonTable, DisplayBy::ByMonth);
  ComparisonYearTotals sums;
  sums.regular.interest = 1000000.5f;
  sums.regular.principal = 1000000.5f;
  sums.accelerated.interest = 1000000.5f;
  sums.accelerated.principal = 1000000.5f;
  // The second argument is the balance behind position 31 of the year row; the sums carry only
  // interest and principal for this purpose.
  t.AdjustForYear(sums, 2000000.0f);
  for (const std::string* tmpl : {&t.YearTotal(), &t.YearRow()}) {
    EXPECT_EQ(At(*tmpl, 9), '#');
    EXPECT_EQ(At(*tmpl, 20), '#');
    EXPECT_EQ(At(*tmpl, 51), '#');
    EXPECT_EQ(At(*tmpl, 62), '#');
  }
  EXPECT_EQ(At(t.YearRow(), 31), '#');
  // The month row is left to the months' own values.
  EXPECT_EQ(t.MonthRow(),
            "##/## ##,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##");
}

// A listing of hand-made months: the principal of month 2 needs its separator
// taken out, the end balance of month 1 too, and month 3 gets it back.
TEST(SeparatorAdjustment, RowsOfAListingShowTheAdjustedColumns) {
  TableRequest rq;
  rq.loan_amount = 3000000.0f;
  rq.monthly_rate = 0.001f;
  rq.term_months = 3;
  rq.years = 0;
  rq.display_by = DisplayBy::ByPaymentNumber;
  rq.monthly_payment = 1000.0f;
  ComparisonSchedule s;
  // Schedules are indexed by month from 1, so element 0 is an empty placeholder. Dropping it would
  // shift every month by one.
  s.regular = {ScheduleRow{}, ScheduleRow{10.0f, 20.0f, 1500000.0f},
               ScheduleRow{10.0f, 1234567.5f, 900000.0f}, ScheduleRow{10.0f, 20.0f, 0.0f}};
  s.accelerated = {ScheduleRow{}, ScheduleRow{1.0f, 1.0f, 1.0f}, ScheduleRow{1.0f, 1.0f, 1.0f},
                   ScheduleRow{1.0f, 1.0f, 0.0f}};
  RowRecorder rec;
  ListingSink* sinks[] = {&rec};
  TableListing listing(rq, s);
  ASSERT_FALSE(listing.Run(sinks).has_value());
  // Three months plus the totals line that closes a comparison table.
  ASSERT_EQ(rec.shown.size(), 4u);
  // substr skips the recorder's prefix, a one-digit screen row and the bar, and takes template
  // positions 1 to 38: payment number, regular interest, principal and balance, and the blank
  // after them. A two-digit screen row would shift the slice.
  EXPECT_EQ(rec.shown[0].substr(2, 38), "  1       10.00      20.00 1500000.00 ");
  EXPECT_EQ(rec.shown[1].substr(2, 38), "  2       10.00 1234567.50 900,000.00 ");
  EXPECT_EQ(rec.shown[2].substr(2, 38), "  3       10.00      20.00       0.00 ");
  // Relisting keeps the template changes already made.
  RowRecorder again;
  ListingSink* again_sinks[] = {&again};
  ASSERT_FALSE(listing.Run(again_sinks).has_value());
  EXPECT_EQ(again.shown[0].substr(2, 38), "  1       10.00      20.00 1500000.00 ");
  EXPECT_EQ(again.shown[2].substr(2, 38), "  3       10.00      20.00       0.00 ");
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// What an export sink relies on: kinds, line breaks and the raw values of each row.
class KindRecorder : public ListingSink {
 public:
  // Keeps whole rows rather than their text, so kind, month and values can be checked after Run
  // has returned.
  void Record(const ListingRow& row) override { rows.push_back(row); }
  void MonthPassed() override { ++months; }
  std::vector<ListingRow> rows;
  int months = 0;
};

TEST(ListingRows, CarryKindLineBreakAndValues) {
  TableRequest rq = SmallLoan(TableKind::ComparisonTable, DisplayBy::ByYear);
  KindRecorder rec;
  ListingSink* sinks[] = {&rec};
  TableListing listing(rq, ComparisonScheduleOf(rq));
  ASSERT_FALSE(listing.Run(sinks).has_value());
  // Two complete years and the totals line; every listed month counted.
  ASSERT_EQ(rec.rows.size(), 3u);
  // Counts the four months of 1994 too, although no row is listed for them: 2 + 12 + 4 = 18.
  EXPECT_EQ(rec.months, 18);
  EXPECT_EQ(rec.rows[0].kind, RowKind::kYearRow);
  EXPECT_EQ(rec.rows[0].month, 2);  // December 1992 is month 2
  EXPECT_FALSE(rec.rows[0].line_break);
  // Index 0 is the two-digit year, 1 the regular interest, 3 the regular balance and 4 the extra
  // paid on the accelerated side.
  ASSERT_EQ(rec.rows[0].values.size(), 8u);
  EXPECT_EQ(rec.rows[0].values[0], 92);
  // Month 1 bears 1% of 5000, or 50.00; the 304.91 payment then leaves 4745.09, which bears 47.45
  // in month 2, making 97.45.
  EXPECT_FLOAT_EQ(static_cast<float>(rec.rows[0].values[1]), 97.45f);
  EXPECT_EQ(rec.rows[2].kind, RowKind::kTotals);
  EXPECT_TRUE(rec.rows[2].line_break);
  // With the extra 100 the loan is paid at 404.91 a month and is cleared in month 14, which splits
  // into 12 + 2.
  EXPECT_EQ(rec.rows[2].values[1], 1);  // paid off after 1 year
  EXPECT_EQ(rec.rows[2].values[2], 2);  // and 2 months

  TableRequest plain = SmallLoan(TableKind::PlainTable, DisplayBy::ByPaymentNumber);
  KindRecorder prec;
  ListingSink* psinks[] = {&prec};
  TableListing plain_listing(plain, AmortizationSchedule(plain));
  ASSERT_FALSE(plain_listing.Run(psinks).has_value());
  // All 18 months appear despite the extra 100 in the request, so the plain kind does not shorten
  // the loan. There is no totals row either.
  ASSERT_EQ(prec.rows.size(), 18u);
  for (const ListingRow& row : prec.rows) {
    EXPECT_EQ(row.kind, RowKind::kMonth);
    EXPECT_FALSE(row.line_break);
    EXPECT_EQ(row.values.size(), 6u);
  }
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// Everything a listing hands its sinks, the unlisted partial year included.
class ExportRecorder : public ListingSink {
 public:
  void Show(const ListingRow&) override { ++shown; }
  void Record(const ListingRow& row) override { rows.push_back(row); }
  // The unfinished year arrives through its own callback, so a sink that handles only Show and
  // Record does not see it.
  void PartialYear(const ListingRow& row) override { partial.push_back(row); }
  std::vector<ListingRow> rows;
  std::vector<ListingRow> partial;
  int shown = 0;
};

ExportRecorder ListForExport(const TableRequest& rq) {
  ExportRecorder rec;
  ListingSink* sinks[] = {&rec};
  TableListing listing = ComputeTableListing(rq);
  EXPECT_FALSE(listing.Run(sinks).has_value());
  return rec;
}

// 18 months from 11/92: 1992 has 2 of them, 1993 12 and 1994 the last 4, a year the
// tables never list.
TEST(ExportFigures, ComparisonYearsAndTheUnfinishedLastYear) {
  const TableRequest rq = SmallLoan(TableKind::ComparisonTable, DisplayBy::ByYear);
  // Computed apart from the listing, to give the expected figures a source other than the rows
  // under test.
  const ComparisonSchedule s = ComparisonScheduleOf(rq);
  const ExportRecorder rec = ListForExport(rq);
  ASSERT_EQ(rec.rows.size(), 3u);
  EXPECT_EQ(rec.shown, 3);  // the partial year is neither shown nor recorded
  EXPECT_EQ(rec.rows[0].months, 2);
  EXPECT_EQ(rec.rows[1].months, 12);
  ASSERT_EQ(rec.partial.size(), 1u);
  const ListingRow& partial = rec.partial[0];
  EXPECT_EQ(partial.kind, RowKind::kPartialYear);
  EXPECT_EQ(partial.month, 18);
  EXPECT_EQ(partial.months, 4);
  EXPECT_TRUE(partial.text.empty());

  // The year's sums as the table sums its years, and the state after its last month.
  ComparisonYearTotals year;
  RunningTotals regular, accelerated;
  for (int m = 1; m <= 18; ++m) {
    // November 1992 is month 1, so December 1993 is month 14 and the last year starts at month 15.
    // The running totals take every month from 1. The accelerated side is read up to month 18 as
    // well, past its payoff in month 14, so its schedule must have rows that far.
    if (m >= 15) year.Add(s.regular[m], s.accelerated[m]);
    regular.Add(s.regular[m]);
    accelerated.Add(s.accelerated[m]);
  }
  // The comparison is exact, so the expected sums have to add the same months in the same order
  // with the same totals types; another order could differ in the last bits.
  EXPECT_EQ(partial.figures.payment, year.regular.payment);
  EXPECT_EQ(partial.figures.interest, year.regular.interest);
  EXPECT_EQ(partial.figures.principal, year.regular.principal);
  EXPECT_EQ(partial.figures.extra, 0);
  EXPECT_EQ(partial.figures.balance, s.regular[18].end_balance);
  // Cumulative figures cover the loan from month 1, while payment, interest and principal above
  // cover only the four months of the partial year.
  EXPECT_EQ(partial.figures.cumulative_interest, regular.interest);
  EXPECT_EQ(partial.accelerated.payment, year.accelerated.payment);
  EXPECT_EQ(partial.accelerated.extra, year.accelerated.extra);
  EXPECT_EQ(partial.accelerated.cumulative_principal, accelerated.principal);
  // The regular cumulative interest ends where the totals line does.
  const ListingRow& totals = rec.rows[2];
  ASSERT_EQ(totals.kind, RowKind::kTotals);
  EXPECT_EQ(totals.values[0], regular.interest);
  EXPECT_EQ(totals.figures.interest, regular.interest);
  EXPECT_EQ(totals.accelerated.interest, accelerated.interest);
  EXPECT_EQ(totals.values[4], totals.interest_saved);
  // A listed year row holds the figures its text shows.
  EXPECT_EQ(rec.rows[1].figures.interest, rec.rows[1].values[1]);
  EXPECT_EQ(rec.rows[1].figures.balance, rec.rows[1].values[3]);
  EXPECT_EQ(rec.rows[1].accelerated.extra, rec.rows[1].values[4]);
}

TEST(ExportFigures, AmortizationMonthsAndYears) {
  TableRequest rq = SmallLoan(TableKind::AcceleratedTable, DisplayBy::ByMonth);
  // Starting in January makes month 12 a December, so the remainder of last divided by 12 is the
  // number of months in the unfinished year.
  rq.start_month = 1;
  const AmortizationRows schedule = AmortizationSchedule(rq);
  const int last = AmortizationLastMonth(schedule);
  ASSERT_NE(last % 12, 0) << "the loan must end within a year";
  const ExportRecorder rec = ListForExport(rq);
  int months = 0, year_months = 0;
  for (const ListingRow& row : rec.rows) {
    if (row.kind == RowKind::kYearTotal) {
      year_months += row.months;
      continue;
    }
    ASSERT_EQ(row.kind, RowKind::kMonth);
    ++months;
    const AmortizationRow& r = schedule[static_cast<size_t>(row.month)];
    // Payment and extra are derived from the schedule row by helpers, while the other figures are
    // compared with its fields directly.
    EXPECT_EQ(row.figures.payment, PaymentMade(r));
    EXPECT_EQ(row.figures.interest, r.interest);
    EXPECT_EQ(row.figures.principal, r.principal);
    EXPECT_EQ(row.figures.extra, ExtraPaid(r, rq.monthly_payment));
    EXPECT_EQ(row.figures.balance, r.end_balance);
    EXPECT_EQ(row.figures.cumulative_interest, r.cumulative_interest);
    EXPECT_EQ(row.figures.cumulative_principal, r.cumulative_principal);
  }
  EXPECT_EQ(months, last);
  ASSERT_EQ(rec.partial.size(), 1u);
  // The year total rows and the partial year together must account for each month once, with no
  // gap or overlap.
  EXPECT_EQ(year_months + rec.partial[0].months, last);
  YearTotals year;
  // Walks the final months only: with last at 14 and 2 partial months it adds months 13 and 14.
  for (int m = last - rec.partial[0].months + 1; m <= last; ++m) {
    year.Add(schedule[static_cast<size_t>(m)]);
  }
  EXPECT_EQ(rec.partial[0].figures.interest, year.interest);
  EXPECT_EQ(rec.partial[0].figures.extra, year.extra);
  EXPECT_EQ(rec.partial[0].figures.payment, year.payment);
  EXPECT_EQ(rec.partial[0].figures.balance, 0);
}

// Two ways to have no leftover year: a listing by payment number has no year grouping, and a loan
// ending in December closes its last year.
TEST(ExportFigures, NoPartialYearByPaymentNumberOrWhenTheLoanEndsInDecember) {
  EXPECT_TRUE(
      ListForExport(SmallLoan(TableKind::PlainTable, DisplayBy::ByPaymentNumber)).partial.empty());
  TableRequest december = SmallLoan(TableKind::PlainTable, DisplayBy::ByYear);
  december.term_months = 14;  // 11/92 to 12/93
  // The request carries a payment worked out for 18 months, so the shorter term needs its own, or
  // the loan would not be paid off by month 14.
  december.monthly_payment =
      *MonthlyPayment(december.loan_amount, december.monthly_rate, december.term_months);
  const ExportRecorder rec = ListForExport(december);
  EXPECT_TRUE(rec.partial.empty());
  ASSERT_EQ(rec.rows.size(), 2u);
  // 1992 contributes 2 months and 1993 the other 12, both as listed year rows.
  EXPECT_EQ(rec.rows[0].months + rec.rows[1].months, 14);
}

}  // namespace
}  // namespace morvale
