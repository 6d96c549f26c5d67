/*
 * Computes a loan's payment rows, payoff time and totals from a TableRequest. The schedule
 * builders first pass the request through CheckRequest and throw RequestRefused with its reason;
 * then they hand cents requests to the Cents functions and work out the classic float arithmetic
 * here. In the classic arithmetic the order of the float stores is part of the result, so merging
 * or moving one can change the printed cents. Rows are indexed by payment number from 1, with row
 * 0 as a blank start. The totals and last-month functions walk the finished rows and recognise the
 * end by a balance of exactly 0.
 */
#include "amortization/calculation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "amortization/cents_schedule.h"
#include "amortization/computation_count.h"

namespace morvale {
namespace {

using Wide = long double;

// Every stored result goes through here: the wide intermediate is rounded to
// float exactly once, where the stored program variable would be.
float Store(Wide value) { return static_cast<float>(value); }

// The interest of a month. The product is a stored float before it is rounded.
float InterestOn(float monthly_rate, float balance) {
  // A balance of 100,000 at a monthly rate of 0.00875 gives 875.00.
  return RoundToCents(Store(static_cast<Wide>(monthly_rate) * balance));
}

// Turns a refusal text into an exception. The builders call it before they size their rows from
// term_months, so a term of 0 or less never reaches that arithmetic.
void Require(const TableRequest& request) {
  if (auto reason = CheckRequest(request)) throw RequestRefused(*reason);
}

bool IsPlain(const TableRequest& request) { return request.kind == TableKind::PlainTable; }

bool Cents(const TableRequest& request) { return request.arithmetic == Arithmetic::kCents; }

// The end balance of a month as the classic schedules keep it. The float
// stores can leave a residue of a few millionths above or below 0 that no later month
// clears (a float the size of the payment cannot shrink to it): a balance shown as
// 0.00 is paid, and so is one below 0.
float SettledBalance(float balance) {
  // A balance of 0.004 rounds to 0 cents and becomes 0, while 0.006 rounds to 1 cent and is kept.
  // The schedule loops compare the balance with exactly 0.0f, so they rely on this to see the
  // payoff.
  return balance < 0.0f || MoneyToCents(balance) == 0 ? 0.0f : balance;
}

// ExtraPaid for either kind of row: both keep the interest and the principal paid.
template <typename Row>
float ExtraPaidIn(const Row& row, float monthly_payment) {
  // In the payoff month interest and principal together can be less than the regular payment, and
  // in a blank row they are 0; both give a negative difference, which counts as no extra.
  const float extra = Store((static_cast<Wide>(row.interest) + row.principal) - monthly_payment);
  return extra < 0.0f ? 0.0f : extra;
}

// Also after the payoff: the listing shows every month's extra.
template <typename Row>
void SetExtrasPaid(std::vector<Row>& rows, float monthly_payment) {
  // Row 0 stands before the first payment and is skipped.
  for (std::size_t m = 1; m < rows.size(); ++m)
    rows[m].extra = ExtraPaidIn(rows[m], monthly_payment);
}

// One month of the classic accelerated schedule, the one place its arithmetic is
// written: `balance` goes from the month's start to its end, and in the month that
// pays the loan off `extra` comes back cut so that the principal paid equals the
// balance (negative when the payment alone exceeds it; a fixed extra stays cut).
struct AcceleratedMonth {
  float interest = 0.0f;
  float principal = 0.0f;  // the extra included
  bool extra_cut = false;
};
AcceleratedMonth AcceleratedMonthOf(float rate, float payment, float& balance, float& extra) {
  AcceleratedMonth month;
  month.interest = InterestOn(rate, balance);
  // What the month would take off the balance: the payment less its interest, plus the extra. It
  // stays wide, so the comparison with the balance is made before any rounding to float.
  const Wide due = (static_cast<Wide>(payment) - month.interest) + extra;
  month.extra_cut = due > balance;
  // With payment 500, interest 2, extra 100 and balance 300, due is 598, so extra becomes 100 -
  // 298 = -198 and the principal below is 498 - 198 = 300, the whole balance.
  if (month.extra_cut) extra = Store(extra - (due - balance));
  // The principal is stored twice, before and after the extra is added. Doing it in one expression
  // would round once instead of twice and could change the last digits.
  month.principal = Store(static_cast<Wide>(payment) - month.interest);
  month.principal = Store(static_cast<Wide>(month.principal) + extra);
  balance = SettledBalance(Store(static_cast<Wide>(balance) - month.principal));
  return month;
}

// True when `units` (of 10^-decimals) is the value the float was read from: the two
// differ by no more than the float's own rounding and the field's rounding to its
// decimals.
bool Agrees(float value, std::int64_t units, int decimals) {
  // For 100,000.00 in cents the tolerance is about 0.048 for the float plus 0.005 for the
  // decimals, so a float up to roughly 0.05 away still agrees. The relative part grows with the
  // amount.
  const double scale = std::pow(10.0, decimals);
  const double exact = static_cast<double>(units) / scale;
  return std::fabs(static_cast<double>(value) - exact) <=
         std::fabs(exact) * 0x1p-21 + 0.5 / scale + 1e-9;
}

// Checks the integer terms used by the cents arithmetic, and that they describe the same loan as
// the float fields beside them. Anyone who changes one of the two forms must change the other, or
// the request is refused.
std::optional<std::string> CheckExactTerms(const TableRequest& request) {
  const ExactTerms& exact = request.exact;
  if (exact.loan_cents < 1 || exact.loan_cents > kMaxLoanCents)
    return std::string("loan amount must be above 0 and at most 9,999,999.99");
  // Stricter than the general check in CheckRequest, which lets a rate of 0 through: the cents
  // arithmetic needs at least one thousandth of a percent.
  if (exact.rate_thousandths < 1 || exact.rate_thousandths > kMaxRateThousandths)
    return std::string("interest rate must be from .001 to 35 percent");
  // Multiplying by 1200 turns the monthly fraction back into a yearly percentage: 0.00875 becomes
  // 10.5, which is compared with 10500 thousandths.
  if (!Agrees(request.loan_amount, exact.loan_cents, 2) ||
      !Agrees(request.monthly_rate * 1200.0f, exact.rate_thousandths, 3))
    return std::string("exact loan amount and rate differ from the entered ones");
  if (exact.fixed_extra_cents < 0 || exact.fixed_extra_cents > kMaxLoanCents ||
      !Agrees(request.fixed_extra, exact.fixed_extra_cents, 2))
    return std::string("exact fixed extra differs from the entered one");
  // The periods count only when the variable schedule is on; otherwise their amounts are not
  // looked at.
  if (request.variable_schedule) {
    for (const ExtraPeriod& period : request.periods)
      if (period.amount_cents < 0 || period.amount_cents > kMaxLoanCents ||
          !Agrees(period.amount, period.amount_cents, 2))
        return std::string("exact extra payment amount differs from the entered one");
  }
  // A payment of 0 passes and also skips the next test. Where the first month's interest is
  // 875.00, a payment of 875.00 is refused and 875.01 is accepted.
  if (exact.payment_cents < 0 || exact.payment_cents > kMaxLoanCents)
    return std::string("the monthly payment must be above 0 and at most 9,999,999.99");
  // A payment that leaves the balance where it was never pays the loan off.
  if (exact.payment_cents > 0 &&
      exact.payment_cents <= CentsInterest(exact.loan_cents, exact.rate_thousandths))
    return std::string("the payment does not cover the first month's interest");
  const MortgageInsurance& pmi = request.insurance;
  if (pmi.Active()) {
    if (pmi.rate_thousandths > kMaxRateThousandths || pmi.base_cents < 1 ||
        pmi.base_cents > kMaxLoanCents)
      return std::string("mortgage insurance needs a rate up to 35 percent and an amount");
    if (pmi.home_value_cents < 1 || pmi.home_value_cents > 99'999'999'999)
      return std::string("mortgage insurance needs the home's value");
    if (pmi.until_percent < 1 || pmi.until_percent > 100)
      return std::string("mortgage insurance ends at a balance of 1 to 100 percent");
  }
  return std::nullopt;
}

// Plain monthly payment is accepted at once. Any other frequency needs the cents arithmetic and
// excludes rate changes, recasts, a loan under way, a set payment and mortgage insurance.
std::optional<std::string> CheckFrequency(const TableRequest& request) {
  const PaymentFrequency& frequency = request.frequency;
  if (frequency.Monthly() && !frequency.fraction_payment) return std::nullopt;
  if (frequency.Monthly()) return std::string("a part of the monthly payment needs --every");
  if (!Cents(request)) return std::string("payments every 2 weeks need the cents arithmetic");
  if (!request.events.empty())
    return std::string("rate changes and recasts are monthly; payments every 2 weeks are not");
  if (request.under_way.active || request.exact.payment_cents != 0)
    return std::string("a loan under way is paid monthly; payments every 2 weeks are not");
  if (request.insurance.Active())
    return std::string("mortgage insurance is paid monthly; payments every 2 weeks are not");
  using namespace std::chrono;
  // A negative day is raised to 0 before the cast to unsigned, where it could otherwise wrap round
  // to a valid-looking day. Day 0, or day 31 in April, then fails ok(). The start month has
  // already been checked by CheckRequest.
  const year_month_day first{year{FourDigitYear(request.start_year)},
                             month{static_cast<unsigned>(request.start_month)},
                             day{static_cast<unsigned>(std::max<int>(0, frequency.first_day))}};
  if (!first.ok()) return std::string("the first payment's day is not in its month");
  return std::nullopt;
}

// Rate changes and recasts are each held to the loan's term and to strictly rising payment
// numbers. A rate change and a recast may share a payment, since the two lists are checked
// separately.
std::optional<std::string> CheckEvents(const TableRequest& request) {
  const LoanEvents& events = request.events;
  if (events.empty()) return std::nullopt;
  if (!Cents(request)) return std::string("rate changes and recasts need the cents arithmetic");
  const auto within = [&](int payment) { return payment >= 1 && payment <= request.term_months; };
  // Starting at 0 lets the first change fall on payment 1. Changes at 12 and 24 pass; 12 and 12
  // are refused, because equal numbers count as out of order.
  int previous = 0;
  for (const RateChange& change : events.rate_changes) {
    if (!within(change.from_payment)) return std::string("rate change outside the loan's term");
    if (change.from_payment <= previous) return std::string("rate changes out of order");
    if (change.rate_thousandths < 1 || change.rate_thousandths > kMaxRateThousandths)
      return std::string("changed interest rate must be from .001 to 35 percent");
    previous = change.from_payment;
  }
  previous = 0;
  for (const std::int16_t recast : events.recasts) {
    if (!within(recast)) return std::string("recast outside the loan's term");
    if (recast <= previous) return std::string("recasts out of order");
    previous = recast;
  }
  return std::nullopt;
}

}  // namespace

// Returns the first reason to refuse the request, or nullopt when it can be computed. The term and
// start date are tested before CheckEvents and CheckFrequency, which rely on them.
std::optional<std::string> CheckRequest(const TableRequest& request) {
  if (request.term_months < 1 || request.term_months > kMaxTermMonths)
    return "term of " + std::to_string(request.term_months) + " months is outside 1 to " +
           std::to_string(kMaxTermMonths) + " months";
  // Written as a negated comparison so that NaN is refused too: every ordered comparison with NaN
  // is false. The rate test below uses the same form.
  if (!(request.loan_amount > 0.0f) || request.loan_amount > kMaxLoanAmount)
    return "loan amount must be above 0 and at most " +
           BoundNumber(kLoanAmountLimit.max, kLoanAmountLimit.decimals);
  if (!(request.monthly_rate >= 0.0f) || request.monthly_rate > kMaxMonthlyRate)
    return "interest rate must be from 0 to " + BoundNumber(kRateLimit.max, kRateLimit.decimals) +
           " percent";
  if (!std::isfinite(request.fixed_extra) || !std::isfinite(request.monthly_payment))
    return std::string("fixed extra and monthly payment must be numbers");
  if (request.start_month < 1 || request.start_month > 12)
    return "start month " + std::to_string(request.start_month) + " is outside 1 to 12";
  if (request.start_year < 0 || request.start_year > 99)
    return "start year " + std::to_string(request.start_year) + " is outside 0 to 99";
  // An enum can hold a value outside its named ones after a cast, so the default branch refuses it
  // here. The grouping below gets the same treatment.
  switch (request.kind) {
    case TableKind::ComparisonTable:
    case TableKind::AcceleratedTable:
    case TableKind::PlainTable:
      break;
    default:
      return std::string("unknown table kind");
  }
  switch (request.display_by) {
    case DisplayBy::ByMonth:
    case DisplayBy::ByYear:
    case DisplayBy::ByPaymentNumber:
      break;
    default:
      return std::string("unknown grouping of the listing");
  }
  if (request.variable_schedule) {
    if (request.periods.size() > static_cast<std::size_t>(kMaxExtraPeriods))
      return "more than " + std::to_string(kMaxExtraPeriods) + " extra payment periods";
    for (const ExtraPeriod& period : request.periods)
      if (!std::isfinite(period.amount))
        return std::string("extra payment amount must be a number");
  }
  if (auto refused = CheckEvents(request)) return refused;
  if (auto refused = CheckFrequency(request)) return refused;
  // Cents requests end with the exact terms. The tests after this line concern only the classic
  // arithmetic, which has no way to carry a payment already set or insurance.
  if (Cents(request)) return CheckExactTerms(request);
  if (request.under_way.active || request.exact.payment_cents != 0)
    return std::string("a loan under way is computed in cents only");
  if (request.insurance.Active())
    return std::string("mortgage insurance is computed in cents only");
  return std::nullopt;
}

// A variable schedule replaces the fixed extra instead of adding to it, and the plain table takes
// neither.
bool UsesFixedExtra(const TableRequest& request) {
  return !request.variable_schedule && request.kind != TableKind::PlainTable;
}

float EffectiveFixedExtra(const TableRequest& request) {
  return UsesFixedExtra(request) ? request.fixed_extra : 0.0f;
}

// Clears the float extra and its cents twin together, because CheckExactTerms refuses a request
// where the two disagree. Frequency, rate changes, recasts and insurance stay as they were in the
// base request.
TableRequest WithoutExtras(const TableRequest& base, TableKind kind) {
  TableRequest rq = base;
  rq.kind = kind;
  rq.fixed_extra = 0;
  rq.exact.fixed_extra_cents = 0;
  rq.variable_schedule = false;
  rq.periods.clear();
  return rq;
}

float RoundToCents(float x) {
  // Adds half a cent and cuts off the rest: 875.456 becomes 87546.1, then 87546, then 875.46. This
  // rounds to the nearest cent for amounts from 0 up; MoneyToCents is the one that handles both
  // signs.
  return Store(std::trunc(static_cast<Wide>(x) * 100.0f + 0.5f) / 100.0f);
}

// The level payment that pays the loan off in the given months: 100,000 at 10 percent a year over
// 360 months gives 877.57. A rate of 0 gives nullopt, since the formula would divide 0 by 0.
std::optional<float> MonthlyPayment(float amount, float monthly_rate, std::int16_t months) {
  if (!(amount > 0.0f) || !(monthly_rate > 0.0f) || months <= 0) return std::nullopt;
  const Wide discount = 1 / (1 + static_cast<Wide>(monthly_rate));
  const Wide power = std::pow(discount, static_cast<Wide>(months));
  const float payment = Store(amount / (1 - power) * monthly_rate);
  return RoundToCents(payment);
}

std::int16_t FourDigitYear(std::int16_t two_digit_year) {
  // Two-digit years pivot at 65: 64 means 2064, 65 means 1965 and 99 means 1999.
  return static_cast<std::int16_t>(two_digit_year < 65 ? two_digit_year + 2000
                                                       : two_digit_year + 1900);
}

std::int16_t NextTwoDigitYear(std::int16_t two_digit_year) {
  // 99 wraps to 0, which FourDigitYear reads as 2000, so the century change stays continuous.
  return static_cast<std::int16_t>(two_digit_year >= 99 ? 0 : two_digit_year + 1);
}

CalendarMonth PaymentMonth(const CalendarMonth& first, int m) {
  // Counts months from January of the first year, with both numbers made zero-based. First month
  // 11/1992 and m = 3 give 10 + 2 = 12, so one year on and month 1: 1/1993.
  const int months = first.month - 1 + (m - 1);
  return CalendarMonth{first.year + months / 12, months % 12 + 1};
}

CalendarMonth PaymentMonth(const TableRequest& request, int m) {
  // With weekly or two-weekly payments several fall in one month, so the month has to come from
  // the actual date. PaymentDate calls back here only for monthly requests, so the two tests must
  // stay opposites or the calls would never end.
  if (!request.frequency.Monthly()) {
    const PaymentDay date = PaymentDate(request, m);
    return CalendarMonth{date.year, date.month};
  }
  return PaymentMonth(CalendarMonth{FourDigitYear(request.start_year), request.start_month}, m);
}

int PaymentsPerYear(PaymentEvery every) {
  switch (every) {
    case PaymentEvery::kTwoWeeks:
      return 26;
    case PaymentEvery::kWeek:
      return 52;
    case PaymentEvery::kMonth:
      break;
  }
  return 12;
}

int PaymentCount(const TableRequest& request) {
  const int per_year = PaymentsPerYear(request.frequency.every);
  if (per_year == 12) return request.term_months;
  // Adding 6 before dividing by 12 rounds to the nearest whole payment: 5 months of two-weekly
  // payments are 130 / 12, and 136 / 12 gives 11.
  return (request.term_months * per_year + 6) / 12;
}

// Payment m counts from 1. For frequencies other than monthly the first date must be a real one,
// which CheckFrequency makes sure of.
PaymentDay PaymentDate(const TableRequest& request, int m) {
  using namespace std::chrono;
  const year_month_day first{year{FourDigitYear(request.start_year)},
                             month{static_cast<unsigned>(request.start_month)},
                             day{static_cast<unsigned>(request.frequency.first_day)}};
  if (request.frequency.Monthly()) {
    const CalendarMonth month_of = PaymentMonth(request, m);
    return PaymentDay{month_of.year, month_of.month, request.frequency.first_day};
  }
  const int step = request.frequency.every == PaymentEvery::kWeek ? 7 : 14;
  // Counting in days lets the calendar handle month lengths and leap years: two weeks after 20
  // February 2024 is 5 March.
  const year_month_day date{sys_days{first} + days{step * (m - 1)}};
  return PaymentDay{static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                    static_cast<int>(unsigned{date.day()})};
}

PeriodCursor PeriodCursor::Start(std::int16_t start_month, std::int16_t start_year) {
  return PeriodCursor{1, FourDigitYear(start_year), start_month};
}

// Finds the period covering the cursor's month, or null, then moves the cursor on one month. It
// must be called exactly once per month, in order. The index never goes back, so the periods have
// to be sorted by date. With periods 199211-199303 and 199306-199312, April 1993 moves on to the
// second period but gets null, and June 1993 gets that period.
const ExtraPeriod* PeriodForMonth(PeriodCursor& cursor, const ExtraPeriods& periods) {
  // Year and month form one number that sorts by date, in the same shape as from_date and to_date:
  // March 1993 is 199303.
  const std::int32_t current = std::int32_t{cursor.year} * 100 + cursor.month;
  std::size_t k = cursor.index < 1 ? 1 : static_cast<std::size_t>(cursor.index);
  // Past the last entry the list reads as its end marker (to-date 0).
  while (k <= periods.size() && current > periods[k - 1].to_date && periods[k - 1].to_date > 0) ++k;
  // Clamped so that a very long list cannot wrap the 16-bit index to a negative value.
  cursor.index =
      static_cast<std::int16_t>(std::min<std::size_t>(k, std::numeric_limits<std::int16_t>::max()));
  const ExtraPeriod* period = nullptr;
  if (k <= periods.size() && current >= periods[k - 1].from_date &&
      current <= periods[k - 1].to_date)
    period = &periods[k - 1];
  // The step to the next month happens whether or not a period was found; without it the following
  // call would look at the same month again.
  if (++cursor.month > 12) {
    ++cursor.year;
    cursor.month = 1;
  }
  return period;
}

// Also advances the cursor, so a caller must not skip it for a month whose extra it does not need.
float ExtraForMonth(PeriodCursor& cursor, const ExtraPeriods& periods) {
  const ExtraPeriod* period = PeriodForMonth(cursor, periods);
  return period != nullptr ? period->amount : 0.0f;
}

PayoffTime PayoffTimeOf(std::int16_t month) {
  // Month 125 becomes 10 years and 5 months.
  return PayoffTime{static_cast<std::int16_t>(month / 12), static_cast<std::int16_t>(month % 12)};
}

int MonthsThrough(const TableRequest& request, int m) {
  if (request.frequency.Monthly()) return m;
  const CalendarMonth month = PaymentMonth(request, m);
  // Counts calendar months from the start month through the payment's month, both included.
  // Two-weekly payments from 20 January put payment 3 on 17 February, which gives 2.
  return (month.year - FourDigitYear(request.start_year)) * 12 + month.month - request.start_month +
         1;
}

PayoffTime PayoffTimeOf(const TableRequest& request, int m) {
  // A payment number of 0 or less means no payoff was found and gives the default time.
  if (m <= 0) return PayoffTime{};
  return PayoffTimeOf(static_cast<std::int16_t>(MonthsThrough(request, m)));
}

// The schedule without any extra. The loop runs the full term even after the balance reaches 0;
// from then on interest, principal and balance are all 0, which the comparison's end tests look
// for.
ScheduleRows RegularSchedule(const TableRequest& request) {
  Require(request);
  if (Cents(request)) return CentsRegularSchedule(request);
  CountScheduleComputed();
  const int n = request.term_months;
  const float rate = request.monthly_rate;
  ScheduleRows rows(static_cast<std::size_t>(n) + 1);
  float balance = request.loan_amount;
  // A working copy, because the final-payment rule below overwrites it.
  float payment = request.monthly_payment;
  for (int m = 1; m <= n; ++m) {
    ScheduleRow& row = rows[static_cast<std::size_t>(m)];
    row.interest = InterestOn(rate, balance);
    // The adjusted payment clears the balance and stays in force afterwards.
    if (static_cast<Wide>(balance) - row.interest < payment)
      payment = Store(static_cast<Wide>(row.interest) + balance);
    row.principal = Store(static_cast<Wide>(payment) - row.interest);
    balance = SettledBalance(Store(static_cast<Wide>(balance) - row.principal));
    row.end_balance = balance;
  }
  return rows;
}

// The loop stops in the payoff month and leaves later rows as they were created, though the list
// keeps its full length so that it lines up with the regular schedule. If the balance never
// reaches 0 within the term, payoff keeps its default.
AcceleratedSchedule AcceleratedScheduleOf(const TableRequest& request) {
  Require(request);
  if (Cents(request)) return CentsAcceleratedSchedule(request);
  CountScheduleComputed();
  const int n = request.term_months;
  const float rate = request.monthly_rate;
  const float payment = request.monthly_payment;
  AcceleratedSchedule result;
  result.rows.resize(static_cast<std::size_t>(n) + 1);
  float balance = request.loan_amount;
  // Declared outside the loop because AcceleratedMonthOf may cut it. A fixed extra carries that
  // cut forward, while a variable one is looked up afresh each month.
  float extra = EffectiveFixedExtra(request);
  PeriodCursor cursor = PeriodCursor::Start(request.start_month, request.start_year);
  for (int m = 1; m <= n; ++m) {
    ScheduleRow& row = result.rows[static_cast<std::size_t>(m)];
    if (request.variable_schedule) extra = ExtraForMonth(cursor, request.periods);
    const AcceleratedMonth month = AcceleratedMonthOf(rate, payment, balance, extra);
    row.interest = month.interest;
    row.principal = month.principal;
    row.end_balance = balance;
    if (balance == 0.0f) {
      result.payoff = PayoffTimeOf(static_cast<std::int16_t>(m));
      break;
    }
  }
  // Runs after the loop because it works from the finished interest and principal of each row.
  SetExtrasPaid(result.rows, payment);
  return result;
}

// Finds the payoff without keeping rows, using the same monthly step as AcceleratedScheduleOf so
// that the two agree in the classic arithmetic. It looks no further than payment `last`; both
// results stay 0 when the loan is not paid off or winding down by then.
AcceleratedEnd AcceleratedEndOf(const TableRequest& request, int last) {
  Require(request);
  AcceleratedEnd end;
  if (Cents(request)) {
    const PayoffTime payoff = CentsAcceleratedSchedule(request).payoff;
    // Puts years and months back into one count, so 10 years and 5 months is 125 again. A count of
    // 0 means there was no payoff.
    const int paid = payoff.years * 12 + payoff.months;
    if (paid > 0 && paid <= last) end.winding_down = end.payoff = paid;
    return end;
  }
  const int n = std::min<int>(last, request.term_months);
  float balance = request.loan_amount;
  float extra = EffectiveFixedExtra(request);
  PeriodCursor cursor = PeriodCursor::Start(request.start_month, request.start_year);
  for (int m = 1; m <= n; ++m) {
    if (request.variable_schedule) extra = ExtraForMonth(cursor, request.periods);
    const AcceleratedMonth month =
        AcceleratedMonthOf(request.monthly_rate, request.monthly_payment, balance, extra);
    // Only the first such month is recorded. It is kept apart from the payoff because a cut extra
    // and a balance of exactly 0 are tested separately.
    if (end.winding_down == 0 && (month.extra_cut || balance == 0.0f)) end.winding_down = m;
    if (balance == 0.0f) {
      end.payoff = m;
      break;
    }
  }
  return end;
}

// Builds both schedules from one request, so row m stands for the same payment in each. The payoff
// is that of the accelerated one.
ComparisonSchedule ComparisonScheduleOf(const TableRequest& request) {
  ComparisonSchedule schedule;
  schedule.regular = RegularSchedule(request);
  AcceleratedSchedule accelerated = AcceleratedScheduleOf(request);
  schedule.accelerated = std::move(accelerated.rows);
  schedule.payoff = accelerated.payoff;
  return schedule;
}

AmortizationRows AmortizationSchedule(const TableRequest& request) {
  Require(request);
  if (Cents(request)) return CentsAmortizationSchedule(request);
  CountScheduleComputed();
  const int n = request.term_months;
  const float rate = request.monthly_rate;
  const float monthly_payment = request.monthly_payment;
  const bool variable = request.variable_schedule && !IsPlain(request);
  AmortizationRows rows(static_cast<std::size_t>(n) + 1);
  float balance = request.loan_amount;
  // Here the fixed extra is part of the payment itself; SetExtrasPaid separates it again at the
  // end by taking off the monthly payment.
  float payment = Store(static_cast<Wide>(monthly_payment) + EffectiveFixedExtra(request));
  PeriodCursor cursor = PeriodCursor::Start(request.start_month, request.start_year);
  for (int m = 1; m <= n; ++m) {
    // For the first month this is the blank row 0, which starts the cumulative sums.
    const AmortizationRow& previous = rows[static_cast<std::size_t>(m) - 1];
    AmortizationRow& row = rows[static_cast<std::size_t>(m)];
    row.interest = InterestOn(rate, balance);
    if (variable)
      payment = Store(static_cast<Wide>(monthly_payment) + ExtraForMonth(cursor, request.periods));
    // This table's final-payment rule differs from the comparison table's on
    // purpose; the adjusted payment stays in force for later months.
    if (static_cast<Wide>(row.interest) + payment > balance)
      payment = Store(static_cast<Wide>(row.interest) + balance);
    // Take balance 1,000, interest 8 and payment 995: 1,003 exceeds 1,000, so the payment became
    // 1,008 and the principal is the full 1,000. AcceleratedMonthOf, with no extra, compares 987
    // with 1,000 and leaves 13 for another month.
    row.principal = Store(static_cast<Wide>(payment) - row.interest);
    balance = SettledBalance(Store(static_cast<Wide>(balance) - row.principal));
    row.cumulative_interest = Store(static_cast<Wide>(previous.cumulative_interest) + row.interest);
    row.cumulative_principal =
        Store(static_cast<Wide>(previous.cumulative_principal) + row.principal);
    row.end_balance = balance;
    // Rows after the payoff are not filled, their cumulative sums included, so a reader wanting
    // the final sums must stop at AmortizationLastMonth and not take the last row.
    if (balance == 0.0f) break;
  }
  SetExtrasPaid(rows, monthly_payment);
  return rows;
}

float ExtraPaid(const ScheduleRow& accelerated, float monthly_payment) {
  return ExtraPaidIn(accelerated, monthly_payment);
}

float ExtraPaid(const AmortizationRow& row, float monthly_payment) {
  return ExtraPaidIn(row, monthly_payment);
}

HeaderFigures HeaderFiguresOf(const TableRequest& request) {
  HeaderFigures figures;
  const bool plain = request.kind == TableKind::PlainTable;
  // Cents requests take their figures from the exact integers, so 10500 thousandths shows as 10.5;
  // the classic branch multiplies the float rate back up and carries its rounding along.
  if (Cents(request)) {
    const ExactTerms& exact = request.exact;
    figures.loan_amount = CentsToMoney(exact.loan_cents);
    figures.annual_rate = exact.rate_thousandths / 1000.0;
    figures.monthly_payment = CentsToMoney(CentsPaymentOf(request));
    figures.fixed_extra = plain ? 0.0 : CentsToMoney(exact.fixed_extra_cents);
    return figures;
  }
  figures.loan_amount = request.loan_amount;
  figures.annual_rate = static_cast<double>(request.monthly_rate) * 1200.0;
  figures.monthly_payment = request.monthly_payment;
  figures.fixed_extra = plain ? 0.0f : request.fixed_extra;
  return figures;
}

// Adds one figure to a running sum under the rules of the chosen arithmetic. In cents the sum is
// of whole numbers; in the classic one it is cut to float at every step, so 16,777,216 plus 1
// stays 16,777,216. Adding the same figures in another order can therefore change a classic total.
double AddFigure(Arithmetic arithmetic, double sum, double figure) {
  if (arithmetic == Arithmetic::kCents) {
    return CentsToMoney(MoneyToCents(sum) + MoneyToCents(figure));
  }
  return Store(static_cast<Wide>(sum) + figure);
}

std::int64_t MoneyToCents(double money) {
  // llround's rounding, half away from 0, without its library call: the year sums and
  // totals round each figure of every month. Below 2^62 the fraction truncation
  // leaves is exact.
  const double cents = money * 100.0;
  // Negated so that NaN also goes to llround, as do values too large for the cast below, which
  // would be undefined for them.
  if (!(std::fabs(cents) < 0x1p62)) return std::llround(cents);
  // The cast cuts towards 0 and the fraction keeps the sign: -1.236 gives about -123.6, so -123
  // with -0.6 left over, and the last test makes it -124.
  auto whole = static_cast<std::int64_t>(cents);
  const double fraction = cents - static_cast<double>(whole);
  if (fraction >= 0.5) ++whole;
  if (fraction <= -0.5) --whole;
  return whole;
}

double CentsToMoney(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

double PaymentMade(const ScheduleRow& row) {
  // The principal already contains any extra, so this is the whole payment, without insurance. It
  // is added in double to avoid another rounding to float.
  return static_cast<double>(row.interest) + row.principal;
}

double PaymentMade(const AmortizationRow& row) {
  return static_cast<double>(row.interest) + row.principal;
}

namespace {

// Shared by both row types. The payment sum includes the extra, so adding year.extra to it would
// count the extra twice; insurance is summed on its own.
template <typename Row>
void AddRow(YearTotals& year, const Row& row) {
  year.interest = AddFigure(year.arithmetic, year.interest, row.interest);
  year.principal = AddFigure(year.arithmetic, year.principal, row.principal);
  year.extra = AddFigure(year.arithmetic, year.extra, row.extra);
  year.payment = AddFigure(year.arithmetic, year.payment, PaymentMade(row));
  year.pmi = AddFigure(year.arithmetic, year.pmi, row.pmi);
  ++year.months;
}

}  // namespace

void YearTotals::Add(const AmortizationRow& row) { AddRow(*this, row); }

void YearTotals::Add(const ScheduleRow& row) { AddRow(*this, row); }

void ComparisonYearTotals::Add(const ScheduleRow& regular_row, const ScheduleRow& accelerated_row) {
  regular.Add(regular_row);
  accelerated.Add(accelerated_row);
}

void RunningTotals::Add(const ScheduleRow& row) {
  interest = AddFigure(arithmetic, interest, row.interest);
  principal = AddFigure(arithmetic, principal, row.principal);
}

void ComparisonTotals::Add(const ScheduleRow& regular, const ScheduleRow& accelerated) {
  regular_interest = AddFigure(arithmetic, regular_interest, regular.interest);
  accelerated_interest = AddFigure(arithmetic, accelerated_interest, accelerated.interest);
}

// Call this once the last row has been added; the saving is not updated by Add.
void ComparisonTotals::Finish() {
  // Negating a figure is exact in either arithmetic.
  interest_saved = AddFigure(arithmetic, regular_interest, -accelerated_interest);
}

// Only the listing by payment number ends on a month without interest; the other groupings end on
// the balance alone.
bool ComparisonEndsOnInterest(const ScheduleRow& regular, DisplayBy by) {
  return by == DisplayBy::ByPaymentNumber && regular.interest == 0.0f;
}

bool ComparisonEndsOnBalance(const ScheduleRow& regular) { return regular.end_balance == 0.0f; }

bool AmortizationEndsOnBalance(const AmortizationRow& row) { return row.end_balance == 0.0f; }

std::int16_t ComparisonLastMonth(const ComparisonSchedule& schedule, DisplayBy by) {
  // Guards the subtraction, since the size is unsigned and 0 - 1 would wrap to a huge count. An
  // empty schedule gives month 0.
  const std::size_t n = schedule.regular.empty() ? 0 : schedule.regular.size() - 1;
  for (std::size_t m = 1; m <= n; ++m) {
    const ScheduleRow& regular = schedule.regular[m];
    if (ComparisonEndsOnInterest(regular, by) || ComparisonEndsOnBalance(regular))
      return static_cast<std::int16_t>(m);
  }
  return static_cast<std::int16_t>(n);
}

std::int16_t AmortizationLastMonth(const AmortizationRows& rows) {
  const std::size_t n = rows.empty() ? 0 : rows.size() - 1;
  for (std::size_t m = 1; m <= n; ++m)
    if (AmortizationEndsOnBalance(rows[m])) return static_cast<std::int16_t>(m);
  return static_cast<std::int16_t>(n);
}

// Adds up the months the listing covers, using the same two end tests as ComparisonLastMonth.
ComparisonTotals ComparisonTotalsOf(const ComparisonSchedule& schedule, DisplayBy by,
                                    Arithmetic arithmetic) {
  ComparisonTotals totals{arithmetic};
  const std::size_t n = schedule.regular.size() > 0 ? schedule.regular.size() - 1 : 0;
  for (std::size_t m = 1; m <= n && m < schedule.accelerated.size(); ++m) {
    const ScheduleRow& regular = schedule.regular[m];
    // The order matters: a month that ends on interest is left out, while one that ends on balance
    // is the payoff month and must be added before the loop stops.
    if (ComparisonEndsOnInterest(regular, by)) break;
    totals.Add(regular, schedule.accelerated[m]);
    if (ComparisonEndsOnBalance(regular)) break;
  }
  totals.Finish();
  return totals;
}

}  // namespace morvale
