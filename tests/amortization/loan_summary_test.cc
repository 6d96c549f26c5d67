// The loan summary against the comparison table's totals line and against the
// independent reference of the schedules (tests/oracle, joined to this test program
// by oracle_test.cc).
#include "amortization/loan_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../oracle/reference_report.h"
#include "support/loan_request.h"

namespace morvale {
namespace {

namespace ref = reference;

TableRequest Loan(float amount, float annual_rate, int months, float extra, int start_month = 11,
                  int start_year = 92) {
  testing::LoanRequest loan(amount, annual_rate, months);
  if (extra > 0) loan.Extra(extra);
  return loan.Start(start_month, start_year);
}

TableRequest WithPeriods(TableRequest rq, ExtraPeriods periods) {
  rq.kind = TableKind::ComparisonTable;
  rq.fixed_extra = 0;
  rq.variable_schedule = true;
  rq.periods = std::move(periods);
  return rq;
}

// The comparison of the request as the reference lists it on paper.
ref::RefLoan ReferenceComparison(const TableRequest& rq) {
  ref::RefLoan l;
  l.amount = rq.loan_amount;
  l.monthly_rate = rq.monthly_rate;
  l.years = rq.years;
  l.months = rq.term_months;
  l.fixed_extra = HasExtras(rq) && !rq.variable_schedule ? rq.fixed_extra : 0;
  l.by = ref::RefBy::kMonth;
  l.start_month = rq.start_month;
  l.start_year = rq.start_year;
  l.variable = HasExtras(rq) && rq.variable_schedule;
  for (const ExtraPeriod& p : rq.periods) l.periods.push_back({p.from_date, p.to_date, p.amount});
  l.kind = ref::RefKind::kComparison;
  l.payment = rq.monthly_payment;
  return l;
}

// Two decimals rounded half away from zero, as the tables round (printf would round
// an exact half to even).
std::string Cents(double value) {
  const long long cents = std::llround(value * 100);
  char text[64];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                std::llabs(cents) % 100);
  return text;
}

// The figures of the reference's totals line: TOT interest, Pd off years and months,
// accelerated interest, Saved; without thousands separators.
struct TotalsLine {
  std::string regular_interest, accelerated_interest, saved;
  int payoff_years = -1, payoff_months = -1;
};

TotalsLine ReferenceTotals(const ref::RefLoan& loan) {
  TotalsLine totals;
  // The line is the end of the stream; a figure too wide for its field widens it past
  // the paper's 80 columns and shows after a "%".
  const std::string stream = ref::RefPrintedStream(loan);
  const std::size_t pd = stream.rfind("Pd off:");
  const std::size_t at = pd == std::string::npos ? pd : stream.rfind("TOT", pd);
  if (at == std::string::npos) return totals;
  std::string bare;
  for (char c : stream.substr(at + 3, stream.find('\n', at) - at - 3)) {
    if (c != ',' && c != '%') bare += c;
    if (c == ':') bare += ' ';  // "Saved:" touches a figure that fills its field
  }
  std::istringstream words(bare);
  std::string pd_word, off, yrs, mths, saved_word;
  words >> totals.regular_interest >> pd_word >> off >> totals.payoff_years >> yrs >>
      totals.payoff_months >> mths >> totals.accelerated_interest >> saved_word >> totals.saved;
  return totals;
}

std::int64_t ToCents(float value) { return std::llround(static_cast<double>(value) * 100.0); }

// Checks the summary of `rq` against the reference schedules.
void ExpectSummaryMatchesReference(const TableRequest& rq, bool has_start,
                                   const std::string& label) {
  SCOPED_TRACE(label);
  const LoanSummary s = SummarizeLoan(rq, has_start);
  const ref::RefLoan loan = ReferenceComparison(rq);
  const ref::RefSchedules schedules = ref::RefCompute(loan);
  const TotalsLine totals = ReferenceTotals(loan);
  ASSERT_GE(totals.payoff_years, 0) << "no totals line";

  EXPECT_EQ(s.arithmetic, "classic");
  EXPECT_EQ(s.amount, rq.loan_amount);
  EXPECT_EQ(s.term_months, rq.term_months);
  EXPECT_EQ(s.payment, rq.monthly_payment);
  EXPECT_EQ(s.start.has_value(), has_start);

  // The regular schedule is listed up to the month its balance reaches 0.
  const int n = rq.term_months;
  int end = n;
  for (int m = 1; m <= n; ++m) {
    if (schedules.regular[m].end_balance == 0) {
      end = m;
      break;
    }
  }
  const auto paid = [](const ref::RefScheduleRow& row) {
    return static_cast<double>(row.interest) + static_cast<double>(row.principal);
  };
  EXPECT_EQ(s.regular.payments, end);
  EXPECT_EQ(s.regular.last_payment, paid(schedules.regular[end]));
  EXPECT_EQ(Cents(s.regular.interest), totals.regular_interest);
  EXPECT_EQ(s.regular.last_date.has_value(), has_start);
  if (has_start && s.regular.last_date) {
    const int index = (rq.start_month - 1) + (end - 1);
    const int start_year = rq.start_year < 65 ? 2000 + rq.start_year : 1900 + rq.start_year;
    EXPECT_EQ(*s.regular.last_date, (CalendarMonth{start_year + index / 12, index % 12 + 1}));
  }
  if (!HasExtras(rq)) {
    EXPECT_FALSE(s.accelerated || s.months_saved || s.interest_saved || s.saved_per_extra ||
                 s.payoff);
    return;
  }
  ASSERT_TRUE(s.accelerated && s.months_saved && s.interest_saved && s.payoff);
  // Paid off in the month of the totals line's payoff time.
  const int payoff = totals.payoff_years * 12 + totals.payoff_months;
  const int accelerated_end = payoff > 0 ? payoff : end;
  EXPECT_EQ(s.accelerated->payments, accelerated_end);
  EXPECT_EQ(s.payoff->years, totals.payoff_years);
  EXPECT_EQ(s.payoff->months, totals.payoff_months);
  EXPECT_EQ(s.accelerated->last_payment, paid(schedules.accelerated[accelerated_end]));
  EXPECT_EQ(Cents(s.accelerated->interest), totals.accelerated_interest);
  EXPECT_EQ(Cents(*s.interest_saved), totals.saved);
  EXPECT_EQ(*s.months_saved, end - accelerated_end);
  // The extra actually paid: the Xtra Pmt column, (interest + principal) − payment,
  // summed to the cent.
  std::int64_t extra = 0;
  for (int m = 1; m <= accelerated_end; ++m) {
    const ref::RefScheduleRow& row = schedules.accelerated[m];
    const float above = static_cast<float>(
        (static_cast<long double>(row.interest) + row.principal) - rq.monthly_payment);
    if (above > 0) extra += ToCents(above);
  }
  EXPECT_EQ(std::llround(s.accelerated->extra * 100), extra);
  if (extra == 0) {
    EXPECT_FALSE(s.saved_per_extra);
  } else {
    ASSERT_TRUE(s.saved_per_extra);
    // Half up: (saved / extra) to the cent, from the two figures to the cent.
    const long double ratio =
        static_cast<long double>(std::llround(*s.interest_saved * 100)) / extra;
    EXPECT_EQ(std::llround(*s.saved_per_extra * 100),
              static_cast<std::int64_t>(std::floor(ratio * 100 + 0.5L)));
  }
}

// The loan of the command-line example, figure by figure.
TEST(LoanSummary, ThirtyYearsWithAHundredExtra) {
  const LoanSummary s = SummarizeLoan(Loan(100000, 10, 360, 100), true);
  EXPECT_EQ(s.rate, 10.0);
  EXPECT_EQ(s.start, (CalendarMonth{1992, 11}));
  EXPECT_EQ(Cents(s.payment), "877.57");
  EXPECT_EQ(s.regular.payments, 360);
  EXPECT_EQ(s.regular.last_date, (CalendarMonth{2022, 10}));
  EXPECT_EQ(Cents(s.regular.interest), "215928.39");
  ASSERT_TRUE(s.accelerated);
  EXPECT_EQ(s.accelerated->payments, 231);
  EXPECT_EQ(s.accelerated->last_date, (CalendarMonth{2012, 1}));
  // The last month pays the rest of the balance and no extra.
  EXPECT_EQ(Cents(s.accelerated->last_payment), "576.80");
  EXPECT_EQ(Cents(s.accelerated->extra), "23000.00");
  EXPECT_EQ(s.months_saved, 129);
  EXPECT_EQ(Cents(*s.interest_saved), "90510.45");
  EXPECT_EQ(s.payoff, (PayoffTime{19, 3}));
  EXPECT_EQ(Cents(*s.saved_per_extra), "3.94");
}

TEST(LoanSummary, AgreesWithTheTotalsLineAndTheReference) {
  struct Case {
    const char* label;
    TableRequest request;
    bool has_start;
  };
  const std::vector<Case> cases = {
      {"fixed extra", Loan(100000, 10, 360, 100), true},
      {"fixed extra, 10.5 %", Loan(100000, 10.5f, 360, 250), true},
      {"periods",
       WithPeriods(Loan(150000, 8.25f, 300, 0, 7, 98),
                   {{199808, 200512, 300}, {200601, 201006, 75.25f}}),
       true},
      {"periods with gaps, into the next century",
       WithPeriods(Loan(100000, 10.5f, 360, 0, 11, 92),
                   {{199211, 199303, 25}, {199306, 199312, 1500}, {200101, 200412, 100}}),
       true},
      {"paid off in its first month", Loan(5000, 12, 1, 100), true},
      {"extra larger than the balance", Loan(1000, 6, 12, 5000), true},
      {"extra larger than the whole loan, 1 month", Loan(1000, 6, 1, 99999.99f), true},
      {"no start date", Loan(5000, 12, 10, 300), false},
      {"without extras", Loan(5000, 12, 14, 0), true},
      {"without extras or start", Loan(250000, 7.125f, 180, 0), false},
      {"the largest loan", Loan(9999999.99f, 35, 371, 99999.99f, 12, 99), true},
      {"a tiny rate, payment 0.00", Loan(1, 0.001f, 360, 0.01f, 1, 20), true},
      {"a cent of extra", Loan(40000, 6, 55, 0.01f, 2, 63), true},
  };
  for (const Case& c : cases) ExpectSummaryMatchesReference(c.request, c.has_start, c.label);
}

// Pseudo-random loans over the whole range of the entries.
TEST(LoanSummary, AgreesWithTheReferenceOnManyLoans) {
  std::uint64_t state = 16;
  const auto next = [&state](std::uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int i = 0; i < 150; ++i) {
    const float amount = static_cast<float>((1 + next(999999999)) / 100.0);
    const float rate = static_cast<float>((1 + next(35000)) / 1000.0);
    const int months = 1 + static_cast<int>(next(kMaxTermMonths));
    const float extra = next(4) == 0 ? 0 : static_cast<float>(next(10000000) / 100.0);
    TableRequest rq = Loan(amount, rate, months, extra, 1 + static_cast<int>(next(12)),
                           static_cast<int>(next(100)));
    if (next(5) == 0) {
      const int from = PaymentMonth(rq, 1 + static_cast<int>(next(months))).year * 100 +
                       PaymentMonth(rq, 1).month;
      rq = WithPeriods(rq, {{from, from + 300, static_cast<float>(next(500000) / 100.0)}});
    }
    std::ostringstream label;
    label.precision(10);
    label << "loan " << i << ": " << amount << " at " << rate << " % for " << months
          << " months, extra " << extra << (rq.variable_schedule ? " (period)" : "");
    ExpectSummaryMatchesReference(rq, next(4) != 0, label.str());
  }
}

TEST(LoanSummary, SavedPerExtraRoundsHalfUpFromTheCents) {
  EXPECT_EQ(SavedPerExtra(90510.45, 23000.00), 3.94);
  EXPECT_EQ(SavedPerExtra(0.05, 10.00), 0.01);  // 0.005 exactly
  EXPECT_EQ(SavedPerExtra(0.04, 10.00), 0.00);
  EXPECT_EQ(SavedPerExtra(1.00, 0.03), 33.33);
  EXPECT_EQ(SavedPerExtra(2.00, 0.03), 66.67);
  // The figures count as the table shows them: 0.004 is no cent of extra.
  EXPECT_EQ(SavedPerExtra(5.00, 0.004), std::nullopt);
  EXPECT_EQ(SavedPerExtra(5.00, 0), std::nullopt);
  EXPECT_EQ(SavedPerExtra(0.125, 0.125), 1.00);  // both 0.13
}

TEST(LoanSummary, PaymentMonthsKeepTheirCentury) {
  const TableRequest rq = Loan(1000, 5, 360, 0, 11, 60);  // 11/2060
  EXPECT_EQ(PaymentMonth(rq, 1), (CalendarMonth{2060, 11}));
  EXPECT_EQ(PaymentMonth(rq, 2), (CalendarMonth{2060, 12}));
  EXPECT_EQ(PaymentMonth(rq, 3), (CalendarMonth{2061, 1}));
  EXPECT_EQ(PaymentMonth(rq, 360), (CalendarMonth{2090, 10}));
}

}  // namespace
}  // namespace morvale
