/*
 * Checks the chart's data against schedules, summaries and table listings computed separately from
 * the same loan request, mostly by exact equality, so that the chart can't drift from the printed
 * figures. ChartDataOf turns a request into one or two balance series, bars by year and the words
 * above them; YearTicks then places the years along the time axis. In a series, index 0 is the
 * amount borrowed and index m the balance after month m. The flag passed along with the request
 * says whether the loan has a start date, which decides between calendar years and loan years.
 */
#include "drawing/chart_data.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "amortization/loan_summary.h"
#include "drawing/chart_fixture.h"
#include "drawing/chart_scale.h"
#include "listing/table_listing.h"

namespace morvale {
namespace {

using testing_support::ChartLoan;

// The pointer to member picks the field, so the same loop adds up interest or principal.
double Sum(const std::vector<YearBar>& years, double YearBar::*field) {
  double sum = 0;
  for (const YearBar& bar : years) sum += bar.*field;
  return sum;
}

TEST(ChartDataTest, ComparisonSeriesAreTheComparisonSchedules) {
  const TableRequest rq = ChartLoan();
  const ComparisonSchedule schedule = ComparisonScheduleOf(rq);
  const ChartData chart = ChartDataOf(rq, true);

  ASSERT_TRUE(chart.accelerated.has_value());
  const BalanceSeries& regular = chart.regular;
  const BalanceSeries& accelerated = *chart.accelerated;
  EXPECT_EQ(regular.payoff_month, 360);
  EXPECT_TRUE(regular.paid_off);
  EXPECT_EQ(accelerated.payoff_month, schedule.payoff.years * 12 + schedule.payoff.months);
  // 231 months is 19 years and 3 months. With the first payment in 11/1992, payment 231 comes 230
  // months later, in 01/2012.
  EXPECT_EQ(accelerated.payoff_month, 231);
  EXPECT_TRUE(accelerated.paid_off);
  EXPECT_EQ(chart.DateOf(accelerated.payoff_month), "01/2012");
  EXPECT_EQ(chart.DateOf(regular.payoff_month), "10/2022");

  // One more entry than there are months, for the opening balance at index 0.
  ASSERT_EQ(regular.balance.size(), 361u);
  ASSERT_EQ(accelerated.balance.size(), 232u);
  EXPECT_EQ(regular.balance[0], 100000);
  EXPECT_EQ(accelerated.balance[0], 100000);
  for (int m = 1; m <= 360; ++m) {
    EXPECT_EQ(regular.balance[m], schedule.regular[m].end_balance) << m;
  }
  for (int m = 1; m <= 231; ++m) {
    EXPECT_EQ(accelerated.balance[m], schedule.accelerated[m].end_balance) << m;
  }
  EXPECT_EQ(accelerated.balance.back(), 0);
}

TEST(ChartDataTest, CentsChartsTheCentsSchedulesFromTheAmountAsEntered) {
  TableRequest rq = ChartLoan();
  // A float near ten million has a step of 1, so the cents are lost here. The exact amount below,
  // 999,999,999 cents, keeps them, and the chart must start from that one.
  rq.loan_amount = 9999999.99f;  // 10,000,000 as a float
  // The payment is derived from the amount and has to be recomputed after the amount changes.
  rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value();
  rq.arithmetic = Arithmetic::kCents;
  rq.exact = {999'999'999, 10'000, 10'000};
  const ChartData chart = ChartDataOf(rq, true);
  const ComparisonSchedule schedule = ComparisonScheduleOf(rq);
  EXPECT_EQ(chart.loan_amount, 9999999.99);
  EXPECT_EQ(chart.regular.balance[0], 9999999.99);
  ASSERT_EQ(chart.regular.balance.size(), 361u);
  for (int m = 1; m <= 360; ++m) {
    EXPECT_EQ(chart.regular.balance[m], schedule.regular[m].end_balance) << m;
  }
  // In cents the last payment brings the balance to exactly zero, so no tolerance is needed.
  EXPECT_EQ(chart.regular.balance[360], 0);
  // The accelerated table charts the plain loan as its regular schedule, in cents too.
  rq.kind = TableKind::AcceleratedTable;
  const ChartData accelerated = ChartDataOf(rq, true);
  ASSERT_TRUE(accelerated.accelerated.has_value());
  EXPECT_EQ(accelerated.regular.balance, chart.regular.balance);
}

// A loan paid every 2 weeks is charted month by month: each month's balance is the one
// after its last payment, and the year bars span the months of their payments.
TEST(ChartDataTest, PaymentsEveryTwoWeeksAreChartedByMonth) {
  TableRequest rq = ChartLoan(TableKind::AcceleratedTable);
  rq.arithmetic = Arithmetic::kCents;
  // 10,000,000 cents is the same 100,000.00 loan.
  rq.exact = {10'000'000, 10'000, 10'000};
  rq.display_by = DisplayBy::ByPaymentNumber;
  rq.frequency = {PaymentEvery::kTwoWeeks, true, 15};
  ASSERT_EQ(CheckRequest(rq), std::nullopt);
  const ComputedLoan loan = ComputeLoan(rq);
  const ChartData chart = ChartDataOf(loan, true);
  ASSERT_TRUE(chart.accelerated.has_value());
  const CalendarMonth first = loan.MonthOf(1);
  const CalendarMonth last = loan.MonthOf(loan.last_month);
  // Counts both end months. For example, 11/1992 to 01/2012 is 20 * 12 + 1 - 11 + 1 = 231.
  const int months = (last.year - first.year) * 12 + last.month - first.month + 1;
  EXPECT_LT(months, 360);
  EXPECT_EQ(chart.accelerated->payoff_month, months);
  ASSERT_EQ(chart.accelerated->balance.size(), static_cast<std::size_t>(months) + 1);
  // Stops before the last payment, because the body looks at payment m + 1; the final balance is
  // checked after the loop.
  for (int m = 1; m < loan.last_month; ++m) {
    const CalendarMonth month = loan.MonthOf(m);
    // A month can hold more than one payment, and its balance is the one after the last of them.
    // Earlier payments of the month have no entry in the chart.
    if (loan.MonthOf(m + 1) == month) continue;  // not the month's last payment
    // Turns a calendar month into a chart index, with the first payment's month as 1 because index
    // 0 is the opening balance.
    const int index = (month.year - first.year) * 12 + month.month - first.month + 1;
    EXPECT_EQ(chart.accelerated->balance[static_cast<std::size_t>(index)],
              loan.amortization[static_cast<std::size_t>(m)].end_balance)
        << m;
  }
  EXPECT_EQ(chart.accelerated->balance.back(), 0);
  // The line without extras is the monthly loan the summary and the headline compare
  // against, named so.
  const LoanSummary summary = SummarizeLoan(loan, true);
  EXPECT_EQ(chart.regular.payoff_month, summary.regular.payments);
  EXPECT_EQ(chart.regular_name, "monthly");
  EXPECT_EQ(chart.accelerated_name, "every 2 weeks");
  ASSERT_FALSE(chart.years.empty());
  EXPECT_EQ(chart.years.front().first_month, 1);
  EXPECT_EQ(chart.years.back().last_month, months);
}

TEST(ChartDataTest, YearBarsSumTheAcceleratedScheduleByCalendarYear) {
  const TableRequest rq = ChartLoan();
  const ComparisonSchedule schedule = ComparisonScheduleOf(rq);
  const ChartData chart = ChartDataOf(rq, true);
  // 11/92 to 01/2012: two months of 1992, nineteen whole years, one month of 2012.
  ASSERT_EQ(chart.years.size(), 21u);
  EXPECT_EQ(chart.years.front().year, 1992);
  EXPECT_EQ(chart.years.front().first_month, 1);
  EXPECT_EQ(chart.years.front().last_month, 2);
  EXPECT_EQ(chart.years[1].first_month, 3);
  EXPECT_EQ(chart.years[1].last_month, 14);
  EXPECT_EQ(chart.years.back().year, 2012);
  // Two months of 1992 and 19 * 12 = 228 of the whole years make 230, which leaves month 231 alone
  // in 2012.
  EXPECT_EQ(chart.years.back().first_month, 231);
  EXPECT_EQ(chart.years.back().last_month, 231);
  // The first year row of the printed comparison by year: 1,665.46 interest, 289.68
  // principal with the extras.
  EXPECT_NEAR(chart.years.front().interest, 1665.46, 0.005);
  EXPECT_NEAR(chart.years.front().principal, 289.68, 0.005);
  double interest = 0;
  for (int m = 1; m <= 231; ++m) interest += schedule.accelerated[m].interest;
  EXPECT_NEAR(Sum(chart.years, &YearBar::interest), interest, 0.01);
  EXPECT_NEAR(Sum(chart.years, &YearBar::principal), 100000, 0.5);
}

// The year rows (and the last, partial year) a listing by year records.
class YearRows : public ListingSink {
 public:
  // Keeps only the year rows. The last, partial year arrives through PartialYear, and both go into
  // one list in the order reported, so row k can be compared with bar k.
  void Record(const ListingRow& row) override {
    if (row.kind == RowKind::kYearRow) rows.push_back(row);
  }
  void PartialYear(const ListingRow& row) override { rows.push_back(row); }
  std::vector<ListingRow> rows;
};

// The bars are the table's year rows to the cent: the chart once summed them its own
// way and 70 of 965 years differed by 1 to 3 cents.
TEST(ChartDataTest, YearBarsAreTheTablesYearRows) {
  // A fixed seed gives the same generator sequence on each run, so a failing loan number can be
  // looked up again.
  std::mt19937 random(965);
  int years = 0;
  for (int i = 0; i < 60; ++i) {
    TableRequest rq = ChartLoan(TableKind::ComparisonTable,
                                std::uniform_int_distribution<int>(1, 200000)(random) / 100.0f);
    rq.loan_amount = std::uniform_int_distribution<int>(100000, 99999999)(random) / 100.0f;
    // Draws a yearly rate of 0.001 to 35 percent and turns it into a monthly fraction: 10 percent
    // becomes 10 / 1200, about 0.00833.
    rq.monthly_rate = std::uniform_int_distribution<int>(1, 35000)(random) / 1000.0f / 1200.0f;
    rq.start_month = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 12)(random));
    // Must follow the new amount and rate, from which the payment is calculated.
    rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value();
    rq.display_by = DisplayBy::ByYear;
    const ChartData chart = ChartDataOf(rq, true);
    YearRows table;
    const std::array<ListingSink*, 1> sinks{&table};
    ComputeTableListing(rq, ListingUse::kData).Run(sinks);
    // The bars end with the accelerated payoff, while the comparison table may have rows beyond
    // it, so the table may be longer but not shorter. Stopping here also keeps the indexing below
    // within the rows.
    ASSERT_LE(chart.years.size(), table.rows.size());
    for (std::size_t k = 0; k < chart.years.size(); ++k, ++years) {
      SCOPED_TRACE(::testing::Message() << "loan " << i << " year " << chart.years[k].year);
      EXPECT_EQ(chart.years[k].interest, table.rows[k].accelerated.interest);
      EXPECT_EQ(chart.years[k].principal, table.rows[k].accelerated.principal);
    }
  }
  // Makes sure that the loop really compared many years; with few or no bars the exact checks
  // would pass without proving much.
  EXPECT_GT(years, 500);
}

TEST(ChartDataTest, AmortizationTablesChartTheirOwnSchedule) {
  // The accelerated table: its schedule with the extras against the plain one.
  TableRequest rq = ChartLoan(TableKind::AcceleratedTable);
  const AmortizationRows rows = AmortizationSchedule(rq);
  TableRequest plain = ChartLoan(TableKind::PlainTable);
  const AmortizationRows plain_rows = AmortizationSchedule(plain);
  ChartData chart = ChartDataOf(rq, true);
  ASSERT_TRUE(chart.accelerated.has_value());
  EXPECT_EQ(chart.accelerated->payoff_month, AmortizationLastMonth(rows));
  EXPECT_EQ(chart.regular.payoff_month, AmortizationLastMonth(plain_rows));
  // Samples the first, a middle and the last month. The int{} conversion gives the braced list a
  // single element type, which the range loop needs to deduce it.
  for (int m : {1, 100, int{AmortizationLastMonth(rows)}}) {
    EXPECT_EQ(chart.accelerated->balance[m], rows[m].end_balance) << m;
  }
  for (int m : {1, 200, int{AmortizationLastMonth(plain_rows)}}) {
    EXPECT_EQ(chart.regular.balance[m], plain_rows[m].end_balance) << m;
  }

  // The plain table: one series, and the bars of that schedule.
  chart = ChartDataOf(plain, true);
  EXPECT_FALSE(chart.accelerated.has_value());
  EXPECT_EQ(chart.regular.payoff_month, AmortizationLastMonth(plain_rows));
  EXPECT_EQ(chart.years.size(), 31u);  // 1992 to 2022
  EXPECT_NEAR(Sum(chart.years, &YearBar::principal), 100000, 0.5);
}

TEST(ChartDataTest, WithoutAStartYearsCountFromTheFirstPayment) {
  const ChartData chart = ChartDataOf(ChartLoan(), false);
  EXPECT_EQ(chart.DateOf(231), "at payment 231");
  // Without a calendar the bars are blocks of 12 payments, so the first one is full and the 20th
  // starts at 19 * 12 + 1 = 229 and holds three months.
  ASSERT_EQ(chart.years.size(), 20u);  // 231 months: 19 years and 3 months
  EXPECT_EQ(chart.years.front().year, 1);
  EXPECT_EQ(chart.years.front().last_month, 12);
  EXPECT_EQ(chart.years.back().year, 20);
  EXPECT_EQ(chart.years.back().first_month, 229);
}

// The words over the chart: the loan and its extra, then the summary's payoff,
// payments saved and interest saved to the cent.
TEST(ChartDataTest, TitleNamesTheLoanAndTheHeadlineWhatTheExtrasChange) {
  TableRequest periods = ChartLoan();
  periods.variable_schedule = true;
  // Period ends are written as year * 100 + month: 199211 is 11/1992. The two periods adjoin and
  // cover the full 30 years.
  periods.periods = {ExtraPeriod{199211, 199710, 100}, ExtraPeriod{199711, 202210, 400}};
  struct Case {
    const char* name;
    TableRequest request;
    bool has_start;
    const char* title;
    const char* headline;
  };
  // The total for the periods counts extras up to the payoff in 07/2006, payment 165: 60 months at
  // 100 and 104 at 400 make 47,600. The final payment carries none. Payments saved are the regular
  // count less the accelerated one, such as 360 - 231 = 129.
  const Case cases[] = {
      {"fixed extra", ChartLoan(), true,
       "100,000.00 at 10.000 % for 30 years, 100.00 extra a month",
       "paid off 01/2012, 129 payments sooner; interest saved 90,510.45"},
      {"periods", periods, true,
       "100,000.00 at 10.000 % for 30 years, extra by periods, 47,600.00 in all",
       "paid off 07/2006, 195 payments sooner; interest saved 123,935.13"},
      {"no start", testing_support::ShortChartLoan(), false,
       "5,000.00 at 12.000 % for 10 months, 600.00 extra a month",
       "paid off with payment 5, 5 payments sooner; interest saved 137.98"},
      {"plain", ChartLoan(TableKind::PlainTable), true, "100,000.00 at 10.000 % for 30 years",
       "paid off 10/2022 after 360 payments; interest paid 215,928.39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartData chart = ChartDataOf(c.request, c.has_start);
    EXPECT_EQ(chart.title, c.title);
    EXPECT_EQ(chart.headline, c.headline);
  }
}

TEST(ChartScaleTest, MoneyLabelsAndRoundTops) {
  struct Case {
    double amount;
    bool compact;
    const char* label;
  };
  // Amounts are rounded to whole units before the commas are set, so 99999.99 becomes "100,000".
  // The compact form leaves 999,999 written out and shortens 1,234,567 to "1.2M".
  for (const Case& c :
       {Case{0, false, "0"}, Case{999.4, false, "999"}, Case{1000, false, "1,000"},
        Case{99999.99, false, "100,000"}, Case{1234567, false, "1,234,567"},
        Case{1234567, true, "1.2M"}, Case{999999, true, "999,999"}, Case{-1500, false, "-1,500"}}) {
    EXPECT_EQ(MoneyLabel(c.amount, c.compact), c.label) << c.amount;
  }
  struct Top {
    double amount, top;
  };
  // The top is rounded up to a round value and never falls below the amount: 100,000 stays, while
  // 100,001 goes to 120,000. Zero and negative amounts give 1, so the scale keeps a positive
  // height.
  for (const Top& c :
       {Top{100000, 100000}, Top{100001, 120000}, Top{150000, 160000}, Top{11730, 12000}, Top{7, 8},
        Top{0.5, 0.6}, Top{9999999.99, 10000000}, Top{0, 1}, Top{-5, 1}}) {
    EXPECT_DOUBLE_EQ(RoundTop(c.amount), c.top) << c.amount;
  }
}

TEST(ChartScaleTest, YearTicksStartEachCalendarYearAndLabelEveryFewYears) {
  const ChartData chart = ChartDataOf(ChartLoan(), true);
  // One month 2 units wide and labels 25 apart: every second year is labelled.
  const std::vector<YearTick> ticks = YearTicks(chart, 2, 25);
  ASSERT_EQ(ticks.size(), 30u);        // January 1993 to January 2022
  EXPECT_EQ(ticks.front().months, 2);  // after the payments of 11/92 and 12/92
  EXPECT_EQ(ticks.front().label, 1993);
  EXPECT_FALSE(ticks.front().labelled);
  EXPECT_TRUE(ticks[1].labelled);
  // The first tick is at 2 months and 29 more years follow: 2 + 29 * 12 = 350.
  EXPECT_EQ(ticks.back().months, 350);
  EXPECT_EQ(ticks.back().label, 2022);
  // Without a start: loan years from month 0.
  const std::vector<YearTick> years = YearTicks(ChartDataOf(ChartLoan(), false), 0.1, 6);
  // Ticks for years 0 to 30, both ends included, over the 360 months of the regular loan.
  ASSERT_EQ(years.size(), 31u);
  EXPECT_EQ(years[5].months, 60);
  EXPECT_EQ(years[5].label, 5);
  EXPECT_TRUE(years[5].labelled);
  EXPECT_FALSE(years[4].labelled);  // 0.1 a month: 5 years are 6 wide
}

}  // namespace
}  // namespace morvale
