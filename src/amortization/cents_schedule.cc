/*
 * Computes loan payments and month-by-month schedules in whole cents, so that balances never drift
 * by fractions. One loop, Months, walks a loan from its first payment to payoff; RegularMonths and
 * AcceleratedMonths run it with different sources of extra payments. The resulting Month vectors
 * are then converted to the row types that callers receive, searched for the payoff month, or
 * compared with each other to find payment changes. Slot 0 of these vectors is a blank
 * placeholder, so an index is also a payment number. Floating point enters only in the level
 * payment, which is rounded to a cent before the loop uses it.
 */
#include "amortization/cents_schedule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "amortization/computation_count.h"
#include "console/picture.h"

namespace morvale {
namespace {

using Wide = long double;

constexpr std::int64_t kRateDivisor = 1'200'000;  // thousandths of a percent a month

// Thousandths of a percent a period: a month, or 1/26 (1/52) of a year.
std::int64_t RateDivisor(const TableRequest& request) {
  // 100 percent is 100,000 thousandths, so 26 payments a year give a divisor of 2,600,000.
  return 100'000 * PaymentsPerYear(request.frequency.every);
}

std::optional<std::int64_t> LevelPayment(std::int64_t loan_cents, std::int32_t rate_thousandths,
                                         int periods, std::int64_t divisor) {
  // A zero rate must stop here: the discount below would be 0 and the payment 0 / 0.
  if (loan_cents <= 0 || rate_thousandths <= 0 || periods <= 0) return std::nullopt;
  const Wide r = static_cast<Wide>(rate_thousandths) / static_cast<Wide>(divisor);
  // 1 − (1+r)^−n without the cancellation of the direct form for small rates.
  const Wide discount = -std::expm1(-static_cast<Wide>(periods) * std::log1p(r));
  // For 10,000,000 cents at 6,000 (6 %) over 360 months, r is 0.005 and the payment comes to about
  // 59,955.05, which rounds to 59,955 cents.
  const Wide payment = static_cast<Wide>(loan_cents) * r / discount;
  return static_cast<std::int64_t>(std::floor(payment + 0.5L));
}

std::int64_t Interest(std::int64_t balance_cents, std::int32_t rate_thousandths,
                      std::int64_t divisor) {
  // Adding half the divisor makes the truncating division round half up, which holds only for
  // balances that are not negative. For 12,345 cents at 6,000 a month: (74,070,000 + 600,000) /
  // 1,200,000 gives 62, the exact value being 61.725.
  return (balance_cents * rate_thousandths + divisor / 2) / divisor;
}

std::int64_t Payment(const TableRequest& request) { return CentsPaymentOf(request); }

// The schedule of one month of either kind, in cents.
struct Month {
  std::int64_t interest = 0;
  std::int64_t principal = 0;
  // The part of principal that comes from the extra payment; principal already includes it, so the
  // two must not be added.
  std::int64_t extra = 0;
  // Zero in the payoff month and also in the untouched months after it, so the first zero from
  // month 1 marks the payoff.
  std::int64_t end_balance = 0;
  // The insurance premium, kept apart: neither payment nor principal contains it.
  std::int64_t pmi = 0;
  std::int64_t payment = 0;  // the scheduled payment in force (before the extra)
};

// The months of a schedule until the balance is paid; months after it stay
// all zero. `extra_of` gives the month's extra X (0 for the regular schedule).
// The request's rate changes re-amortize the payment of either schedule; its recasts
// only that of the schedule with extras (`recast`).
template <typename ExtraOf>
std::vector<Month> Months(const TableRequest& request, bool recast, ExtraOf extra_of) {
  CountScheduleComputed();
  const int n = PaymentCount(request);
  const std::int64_t divisor = RateDivisor(request);
  std::int64_t payment = Payment(request);
  std::int32_t rate = request.exact.rate_thousandths;
  const std::vector<RateChange>& changes = request.events.rate_changes;
  const std::vector<std::int16_t>& recasts = request.events.recasts;
  // Both cursors move only when their entry matches the current month exactly. The lists must
  // therefore be in ascending order with one entry per month; an entry whose month has already
  // passed would hold back all those behind it.
  auto next_change = changes.begin();
  auto next_recast = recasts.begin();
  const MortgageInsurance& insurance = request.insurance;
  const std::int64_t premium = insurance.Active() ? insurance.PremiumCents() : 0;
  // A loan that starts at or below the end owes no premium.
  std::int64_t balance = request.exact.loan_cents;
  bool insured = premium > 0 && !insurance.EndsAt(balance);
  std::vector<Month> months(static_cast<std::size_t>(n) + 1);
  for (int m = 1; m <= n && balance > 0; ++m) {
    bool reamortize = false;
    // A change to the rate in force is no change: re-amortizing would move the payment
    // by the rounding of the balance (and, with extras, lower it) at the same rate.
    if (next_change != changes.end() && next_change->from_payment == m) {
      // The comparison has to come before the next line overwrites the rate.
      reamortize = next_change->rate_thousandths != rate;
      rate = next_change->rate_thousandths;
      ++next_change;
    }
    // A recast after payment m − 1 takes effect with payment m.
    if (next_recast != recasts.end() && *next_recast + 1 == m) {
      // The regular schedule ignores the recast, but its cursor still moves past the entry.
      reamortize = reamortize || recast;
      ++next_recast;
    }
    // A rate change and a recast in the same month lead to a single recomputation, at the new
    // rate. The current month counts as unpaid: with n = 360 and m = 61, the balance is spread
    // over 300 payments. If no level payment exists, the old one stays in force.
    if (reamortize) payment = LevelPayment(balance, rate, n - m + 1, divisor).value_or(payment);
    Month& month = months[static_cast<std::size_t>(m)];
    month.payment = payment;
    month.interest = Interest(balance, rate, divisor);
    const std::int64_t regular_principal = payment - month.interest;
    // Called exactly once a month, in ascending order, and before the balance is reduced. The
    // callbacks of AcceleratedMonths keep state between calls and depend on this.
    const std::int64_t extra = extra_of(m);
    // The last month, and any month the payment covers, pays the whole balance.
    month.principal = m == n ? balance : std::min(regular_principal + extra, balance);
    // Only what the balance could still absorb counts as extra. With a balance of 15,000, interest
    // 75, payment 10,000 and extra 8,000, the regular principal is 9,925, the principal is cut to
    // 15,000 and the extra to 5,075. The max covers a last month in which the regular part alone
    // exceeds the balance.
    month.extra = std::min(extra, std::max<std::int64_t>(0, month.principal - regular_principal));
    balance -= month.principal;
    month.end_balance = balance;
    if (insured) {
      // The premium is charged before the new balance is tested, so the month that reaches the
      // limit still pays it. Once ended, the insurance does not resume.
      month.pmi = premium;
      insured = !insurance.EndsAt(balance);
    }
  }
  return months;
}

std::vector<Month> RegularMonths(const TableRequest& request) {
  return Months(request, false, [](int) { return std::int64_t{0}; });
}

std::vector<Month> AcceleratedMonths(const TableRequest& request) {
  if (request.variable_schedule && !request.frequency.Monthly()) {
    // The extra of the period holding each payment's month; a one-month period once.
    int last_once = 0;
    // The lambda changes last_once through its reference capture, so the variable must outlive the
    // Months call.
    return Months(request, true, [&](int m) {
      const CalendarMonth month = PaymentMonth(request, m);
      // Year and month form one sortable number, March 2025 being 202503, to match the period
      // bounds.
      const std::int32_t date = month.year * 100 + month.month;
      for (const ExtraPeriod& period : request.periods) {
        // Periods are tried in list order and the first that holds the date decides; one without a
        // positive end date is skipped.
        if (period.to_date <= 0 || date < period.from_date || date > period.to_date) continue;
        if (period.from_date != period.to_date) return period.amount_cents;
        // A second payment dated in the same month gets nothing, even if a later period in the
        // list also covers that month.
        if (last_once == date) return std::int64_t{0};
        last_once = date;
        return period.amount_cents;
      }
      return std::int64_t{0};
    });
  }
  if (request.variable_schedule) {
    PeriodCursor cursor = PeriodCursor::Start(request.start_month, request.start_year);
    // The payment number is ignored because the cursor carries the position, starting from the
    // loan's start month.
    return Months(request, true, [&](int) {
      const ExtraPeriod* period = PeriodForMonth(cursor, request.periods);
      return period != nullptr ? period->amount_cents : std::int64_t{0};
    });
  }
  const std::int64_t fixed = UsesFixedExtra(request) ? request.exact.fixed_extra_cents : 0;
  return Months(request, true, [fixed](int) { return fixed; });
}

// The month whose payment clears the balance (every schedule has one by month n).
std::size_t PaidOffMonth(const std::vector<Month>& months) {
  // Starts at 1 because the blank slot 0 also has a zero end balance.
  for (std::size_t m = 1; m < months.size(); ++m)
    if (months[m].end_balance == 0) return m;
  return months.size() - 1;
}

ScheduleRows ToScheduleRows(const std::vector<Month>& months) {
  ScheduleRows rows(months.size());
  for (std::size_t m = 1; m < months.size(); ++m) {
    rows[m] = ScheduleRow{CentsToMoney(months[m].interest), CentsToMoney(months[m].principal),
                          CentsToMoney(months[m].end_balance), CentsToMoney(months[m].extra),
                          CentsToMoney(months[m].pmi)};
  }
  return rows;
}

}  // namespace

std::optional<std::int64_t> CentsMonthlyPayment(std::int64_t loan_cents,
                                                std::int32_t rate_thousandths, int months) {
  return LevelPayment(loan_cents, rate_thousandths, months, kRateDivisor);
}

std::int64_t CentsLevelPayment(const TableRequest& request) {
  const ExactTerms& exact = request.exact;
  const std::optional<std::int64_t> monthly =
      CentsMonthlyPayment(exact.loan_cents, exact.rate_thousandths, request.term_months);
  if (request.frequency.Monthly()) return monthly.value_or(0);
  if (request.frequency.fraction_payment) {
    const std::int64_t parts = request.frequency.every == PaymentEvery::kWeek ? 4 : 2;
    // Half of 59,955 is (59,955 + 1) / 2 = 29,978, and a quarter is (59,955 + 2) / 4 = 14,989.
    return (monthly.value_or(0) + parts / 2) / parts;
  }
  return LevelPayment(exact.loan_cents, exact.rate_thousandths, PaymentCount(request),
                      RateDivisor(request))
      .value_or(0);
}

std::int64_t CentsPaymentOf(const TableRequest& request) {
  // A given payment takes precedence over the computed one; zero or less counts as not given.
  if (request.exact.payment_cents > 0) return request.exact.payment_cents;
  return CentsLevelPayment(request);
}

std::optional<int> CentsMonthsToRepay(std::int64_t balance_cents, std::int32_t rate_thousandths,
                                      std::int64_t payment_cents, int max_months) {
  std::int64_t balance = balance_cents;
  for (int m = 1; m <= max_months; ++m) {
    const std::int64_t principal = payment_cents - CentsInterest(balance, rate_thousandths);
    // Without this exit the balance would stand still or grow.
    if (principal <= 0) return std::nullopt;
    // With 10,000 cents at 12,000 and a payment of 5,100, the first month repays 5,000; in the
    // second, 5,050 covers the remaining 5,000, so the result is 2.
    if (principal >= balance) return m;
    balance -= principal;
  }
  return std::nullopt;
}

std::int64_t MortgageInsurance::PremiumCents() const {
  return (base_cents * rate_thousandths + kRateDivisor / 2) / kRateDivisor;
}

bool MortgageInsurance::EndsAt(std::int64_t balance_cents) const {
  // balance ≤ V × percent / 100, compared in whole numbers.
  return balance_cents * 100 <= home_value_cents * until_percent;
}

std::int64_t CentsInterest(std::int64_t balance_cents, std::int32_t rate_thousandths) {
  return Interest(balance_cents, rate_thousandths, kRateDivisor);
}

std::optional<std::int64_t> ShownUnits(double value, int decimals) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 6) return std::nullopt;
  std::string picture(15, '#');
  if (decimals > 0) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
  const std::optional<std::string> shown = FormatNumber(NumberText(value), picture);
  // A percent sign in the formatted text is taken to mean that the number did not fit the picture.
  if (!shown || shown->find('%') != std::string::npos) return std::nullopt;
  std::int64_t units = 0;
  bool negative = false;
  for (char c : *shown) {
    if (c == '-') negative = true;
    // Skipping everything but digits drops the decimal point, which turns 1234.50 into 123450.
    if (c >= '0' && c <= '9') units = units * 10 + (c - '0');
  }
  return negative ? -units : units;
}

ScheduleRows CentsRegularSchedule(const TableRequest& request) {
  return ToScheduleRows(RegularMonths(request));
}

AcceleratedSchedule CentsAcceleratedSchedule(const TableRequest& request) {
  const std::vector<Month> months = AcceleratedMonths(request);
  AcceleratedSchedule schedule;
  schedule.rows = ToScheduleRows(months);
  schedule.payoff = PayoffTimeOf(static_cast<std::int16_t>(PaidOffMonth(months)));
  return schedule;
}

AmortizationRows CentsAmortizationSchedule(const TableRequest& request) {
  return CentsTableOf(ToScheduleRows(
      request.kind == TableKind::PlainTable ? RegularMonths(request) : AcceleratedMonths(request)));
}

AmortizationRows CentsTableOf(const ScheduleRows& schedule) {
  AmortizationRows rows(schedule.size());
  std::int64_t cumulative_interest = 0;
  std::int64_t cumulative_principal = 0;
  for (std::size_t m = 1; m < schedule.size(); ++m) {
    const ScheduleRow& month = schedule[m];
    // The sums are built from integer cents, not from the money values, so rounding errors cannot
    // pile up over a long table.
    const std::int64_t interest = MoneyToCents(month.interest);
    const std::int64_t principal = MoneyToCents(month.principal);
    cumulative_interest += interest;
    cumulative_principal += principal;
    rows[m] = AmortizationRow{CentsToMoney(interest),
                              CentsToMoney(principal),
                              CentsToMoney(cumulative_interest),
                              CentsToMoney(cumulative_principal),
                              month.end_balance,
                              month.extra,
                              month.pmi};
    // Leaving after the payoff row is stored keeps that row and leaves the later ones blank;
    // otherwise they would repeat the final cumulative sums.
    if (MoneyToCents(month.end_balance) == 0) break;  // the payoff
  }
  return rows;
}

namespace {

std::vector<PaymentChange> PaymentChangesOf(const TableRequest& request,
                                            const std::vector<Month>& regular,
                                            const std::vector<Month>& accelerated) {
  std::vector<PaymentChange> changes;
  if (request.events.empty()) return changes;
  // A rate change from the first payment replaces the level payment before any is paid.
  const std::int64_t level = Payment(request);
  const auto before = [&](const std::vector<Month>& months, std::size_t m) {
    // Slot 0 holds a payment of 0, so comparing month 1 with it would report a change at the start
    // of every loan.
    return m == 1 ? level : months[m - 1].payment;
  };
  for (std::size_t m = 1; m < regular.size(); ++m) {
    // A payment of 0 means the schedule is already paid off, and stopping is not a payment change.
    const bool regular_changed =
        regular[m].payment != 0 && regular[m].payment != before(regular, m);
    // The same index is used for both vectors, so they must come from the same request and have
    // equal length.
    const bool accelerated_changed =
        accelerated[m].payment != 0 && accelerated[m].payment != before(accelerated, m);
    if (!regular_changed && !accelerated_changed) continue;
    PaymentChange change;
    change.from_payment = static_cast<int>(m);
    change.regular_cents = regular[m].payment;
    if (accelerated[m].payment != 0) change.accelerated_cents = accelerated[m].payment;
    changes.push_back(change);
  }
  return changes;
}

}  // namespace

std::vector<PaymentChange> CentsPaymentChanges(const TableRequest& request) {
  if (request.events.empty()) return {};
  return PaymentChangesOf(request, RegularMonths(request), AcceleratedMonths(request));
}

CentsComparison CentsComparisonOf(const TableRequest& request) {
  // The Month vectors are kept because the converted rows no longer hold the payment in force,
  // which the search for payment changes needs.
  const std::vector<Month> regular = RegularMonths(request);
  const std::vector<Month> accelerated = AcceleratedMonths(request);
  CentsComparison comparison;
  comparison.schedule.regular = ToScheduleRows(regular);
  comparison.schedule.accelerated = ToScheduleRows(accelerated);
  comparison.schedule.payoff = PayoffTimeOf(static_cast<std::int16_t>(PaidOffMonth(accelerated)));
  comparison.payment_changes = PaymentChangesOf(request, regular, accelerated);
  return comparison;
}

}  // namespace morvale
