// The loan arithmetic: the level monthly payment, the regular, accelerated and
// amortization-table schedules, the variable extra lookup and the figures the
// tables derive from the computed rows while they list them.
//
// Two arithmetics compute the same row types (TableRequest::arithmetic chooses):
// - classic, the default and the screens' own: amounts, rates and balances are
//   `float`; each formula is evaluated from its float operands in `long double` and
//   stored back to `float` after every step. Only interest and the payment are
//   rounded to cents (RoundToCents); balances never are.
// - cents (cents_schedule.h): every figure is whole cents, computed exactly.
// Rows hold money as `double`, which keeps either arithmetic's figures exactly: a
// float widens to double without loss, and a double holds every cent of these
// loans closely enough to give it back (MoneyToCents). The functions are pure: they
// never change the request they are given and touch nothing outside.
//
// Words: a schedule is what a loan's arithmetic computes, its rows month by month
// (ScheduleRow for the comparison's two, AmortizationRow for an amortization
// table's one); the user's extras by month range are the extra payment schedule
// (schedule/extra_payment_schedule.h), which reaches a request as its variable
// schedule (`variable_schedule` with `periods`).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/entry_limits.h"

namespace morvale {

// Main menu option 1, 2, 3.
enum class TableKind : std::int16_t {
  ComparisonTable = 1,
  AcceleratedTable = 2,
  PlainTable = 3,
};

// The SEL2 grouping of the listing.
enum class DisplayBy : std::int16_t {
  ByMonth = 1,
  ByYear = 2,
  ByPaymentNumber = 3,
};

// The arithmetic of a request's schedules and of the sums its listing makes.
enum class Arithmetic : std::int8_t {
  kClassic,  // single precision, as the tables have always been computed
  kCents,    // integer cents, as a lender's statement keeps a loan
};

// Entry limits a request must keep (see CheckRequest).
inline constexpr float kMaxLoanAmount = static_cast<float>(kLoanAmountLimit.max);  // ten million
inline constexpr float kMaxMonthlyRate =
    static_cast<float>(static_cast<long double>(kRateLimit.max) / 1200);

// The layout thresholds of the tables: a value strictly above one of these takes
// the thousands separator out of its column. They are float constants and are
// compared with float values (99999.99f is 99999.9921875).
inline constexpr float kInterestSeparatorLimit = 99999.99f;
inline constexpr float kSeparatorLimit = 1000000.0f;

// One period of the variable extra schedule as the calculation consumes it. Dates
// are yyyymm numbers (four-digit year × 100 + month), both inclusive. A period
// whose to_date is 0 or less acts as the end marker; a list may also simply end.
// The period list converts its texts to this form (schedule/variable_schedule.h).
struct ExtraPeriod {
  std::int32_t from_date = 0;
  std::int32_t to_date = 0;
  float amount = 0.0f;
  std::int64_t amount_cents = 0;  // the amount as its field shows it, for cents

  friend bool operator==(const ExtraPeriod&, const ExtraPeriod&) = default;
};

// Periods in list order: sorted by from_date and free of overlaps (the extra
// payment screen ensures both before a request).
using ExtraPeriods = std::vector<ExtraPeriod>;

// The request's money and rate exactly as their fields show them, which the float
// values cannot always hold (9,999,999.99 is 10,000,000 as a float). The cents
// arithmetic computes from these alone.
struct ExactTerms {
  std::int64_t loan_cents = 0;         // MORTAMT in cents
  std::int32_t rate_thousandths = 0;   // INTRATE in thousandths of a percent (10.5 % is 10500)
  std::int64_t fixed_extra_cents = 0;  // AMTEXTRA in cents; 0 for a plain table
  // The monthly payment (principal and interest) in cents when it is given rather
  // than the level payment of the terms: a loan under way pays what its lender
  // charges. 0: the level payment.
  std::int64_t payment_cents = 0;
};

// Mortgage insurance: a premium paid with each payment until the first month whose
// end balance is at or below `until_percent` % of the home's value (that month's
// premium is still paid); none when the loan starts at or below it. Cents arithmetic only.
struct MortgageInsurance {
  std::int64_t base_cents = 0;        // the amount the premium is a rate of
  std::int32_t rate_thousandths = 0;  // annual rate, thousandths of a percent
  std::int64_t home_value_cents = 0;
  int until_percent = 80;

  bool Active() const { return rate_thousandths > 0; }
  // round-half-up(base × rate / 1200).
  std::int64_t PremiumCents() const;
  // True when a month ending on `balance_cents` is the last one with a premium.
  bool EndsAt(std::int64_t balance_cents) const;
};

// A loan under way: its schedule starts at the request's start month from the
// balance owed just before that month's payment (the request's loan amount).
// Recorded so that the faces can say so; the arithmetic needs nothing more than the
// balance, the start and the payment.
struct UnderWay {
  bool active = false;
};

// A change of the interest rate from one payment on: from then both schedules pay
// interest at the new rate and each re-amortizes its own balance over the months left
// of the original term (cents arithmetic only).
struct RateChange {
  std::int16_t from_payment = 0;      // the first payment at the new rate, 2..n
  std::int32_t rate_thousandths = 0;  // the new annual rate, as ExactTerms keeps a rate

  friend bool operator==(const RateChange&, const RateChange&) = default;
};

// The events of a loan that change its payment (cents arithmetic only).
struct LoanEvents {
  std::vector<RateChange> rate_changes;  // in payment order, each payment at most once
  // Payments after which the schedule with extras is recast: from the next payment its
  // payment is re-amortized on its balance over the months left. In payment order.
  std::vector<std::int16_t> recasts;

  bool empty() const { return rate_changes.empty() && recasts.empty(); }
  friend bool operator==(const LoanEvents&, const LoanEvents&) = default;
};

// How often the loan is paid (cents arithmetic only for anything but monthly).
enum class PaymentEvery : std::int8_t { kMonth, kTwoWeeks, kWeek };
// The word the command line reads and the exports write for it.
constexpr std::string_view EveryWord(PaymentEvery every) {
  switch (every) {
    case PaymentEvery::kTwoWeeks:
      return "2-weeks";
    case PaymentEvery::kWeek:
      return "week";
    case PaymentEvery::kMonth:
      break;
  }
  return "month";
}

struct PaymentFrequency {
  PaymentEvery every = PaymentEvery::kMonth;
  // --half-payment / --quarter-payment: the monthly payment of the same loan ÷ 2 (÷ 4)
  // instead of the payment that repays it over the term in periods.
  bool fraction_payment = false;
  // Every 14 or 7 days from the first payment: its day (1..31) in the start month.
  std::int16_t first_day = 1;

  bool Monthly() const { return every == PaymentEvery::kMonth; }
  friend bool operator==(const PaymentFrequency&, const PaymentFrequency&) = default;
};

// 12, 26 or 52.
int PaymentsPerYear(PaymentEvery every);

// The inputs of one table request.
struct TableRequest {
  float loan_amount = 0.0f;      // MORTAMT, > 0
  float monthly_rate = 0.0f;     // INTRATE / 1200, as float
  std::int16_t years = 0;        // YEARS as entered (0 when given in months)
  std::int16_t term_months = 0;  // n = MONTHS + 12 × YEARS, 1..371
  float fixed_extra = 0.0f;      // AMTEXTRA; 0 for a plain table
  DisplayBy display_by = DisplayBy::ByMonth;
  std::int16_t start_month = 1;  // 1..12, month of the first payment
  std::int16_t start_year = 0;   // two digits, 0..99
  bool print = false;
  bool single_sheet = false;
  // Set when the request comes from the extra payment screen: the extra of each
  // month comes from `periods` and the fixed extra is not used.
  bool variable_schedule = false;
  TableKind kind = TableKind::ComparisonTable;
  float monthly_payment = 0.0f;  // MonthlyPayment of these terms (classic)
  ExtraPeriods periods;          // used only with variable_schedule
  Arithmetic arithmetic = Arithmetic::kClassic;
  ExactTerms exact;             // needed by the cents arithmetic only
  UnderWay under_way;           // cents only
  MortgageInsurance insurance;  // cents only
  LoanEvents events;            // the cents arithmetic only; CheckRequest refuses them otherwise
  // Monthly unless asked; otherwise the schedules' rows are payments, not months.
  PaymentFrequency frequency;
};

// The number of payments of the term: the months, or for payments every 2 weeks (week)
// 26 (52) a year, term_months × 26 / 12 rounded half up (26 × years for whole years).
int PaymentCount(const TableRequest& request);

// Thrown by the schedule functions for a request outside the entry limits.
class RequestRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Why the calculation refuses `request`, or nothing when it is acceptable:
// term outside 1..371 months, an amount not above 0 or above kMaxLoanAmount, a
// monthly rate below 0 or above kMaxMonthlyRate, a start month outside 1..12,
// a start year outside 0..99, an unknown kind or grouping, or a value that is not
// a finite number, or a loan under way or mortgage insurance in the classic
// arithmetic, which knows neither. With the cents arithmetic also: exact terms
// outside the same limits, a given payment that does not cover the first month's
// interest, insurance without a home value or with an end outside 1..100 %
// (the rate at least .001 %), a negative extra, or exact terms that are not the float
// values' own (a caller that filled only one of them). Events need the cents
// arithmetic, payments within the term in order, and rates within the limits; a loan
// under way and mortgage insurance are paid monthly only.
std::optional<std::string> CheckRequest(const TableRequest& request);

// False for a PlainTable and with the variable schedule: then the schedules use no
// fixed extra.
bool UsesFixedExtra(const TableRequest& request);
// The fixed extra the schedules use: the request's fixed extra when UsesFixedExtra,
// 0 otherwise.
float EffectiveFixedExtra(const TableRequest& request);
// `base` as the `kind` table with no extra at all: no fixed extra, no periods.
TableRequest WithoutExtras(const TableRequest& base, TableKind kind);

// trunc(x × 100 + 0.5) / 100, stored as float. Meant for values that are not
// negative (there it rounds half up to cents).
float RoundToCents(float x);

// The level payment P / (1 − (1 / (1 + r))^n) × r rounded to cents, or nothing
// unless amount > 0, monthly_rate > 0 and months > 0 (the caller then keeps its
// previous payment).
std::optional<float> MonthlyPayment(float amount, float monthly_rate, std::int16_t months);

// Four-digit year of a two-digit year: 0..64 are 2000..2064, 65..99 1965..1999.
std::int16_t FourDigitYear(std::int16_t two_digit_year);
// The two-digit year that follows `two_digit_year` (99 is followed by 0).
std::int16_t NextTwoDigitYear(std::int16_t two_digit_year);

// A calendar month with a four-digit year.
struct CalendarMonth {
  int year = 0;
  int month = 1;  // 1..12

  friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// The calendar month of payment `m` (1 is the first payment, in the request's start
// month; with payments every 2 weeks or every week, the month of its PaymentDate). The century is
// that of the start year (FourDigitYear); later payments count on from it, so a loan running past
// 2064 keeps its century.
CalendarMonth PaymentMonth(const TableRequest& request, int m);
// A payment's date.
struct PaymentDay {
  int year = 0;
  int month = 1;
  int day = 1;

  friend bool operator==(const PaymentDay&, const PaymentDay&) = default;
};
// The date of payment `m`: every 14 or 7 days from the first payment, or for a monthly
// loan the first payment's day in payment m's month.
PaymentDay PaymentDate(const TableRequest& request, int m);
// The calendar month of payment `m` of a loan whose first payment is in `first`.
CalendarMonth PaymentMonth(const CalendarMonth& first, int m);

// The state of the variable extra lookup of one request.
struct PeriodCursor {
  std::int16_t index = 1;  // current period, 1-based into the period list
  std::int16_t year = 0;   // four digits
  std::int16_t month = 1;  // 1..12

  // At period 1 and at the request's start month and four-digit start year.
  static PeriodCursor Start(std::int16_t start_month, std::int16_t start_year);
};

// The period of `periods` whose dates hold the cursor's month (nothing when none
// does), then advances the cursor by one calendar month. The cursor never moves
// backward through the list.
const ExtraPeriod* PeriodForMonth(PeriodCursor& cursor, const ExtraPeriods& periods);
// The extra of the cursor's month: the amount of PeriodForMonth, or 0.
float ExtraForMonth(PeriodCursor& cursor, const ExtraPeriods& periods);

// Years and months from the start until the accelerated balance reaches zero;
// both 0 when it is not paid off within the term.
struct PayoffTime {
  std::int16_t years = 0;
  std::int16_t months = 0;

  friend bool operator==(const PayoffTime&, const PayoffTime&) = default;
};
// (month div 12, month mod 12).
PayoffTime PayoffTimeOf(std::int16_t month);
// The calendar months from the first payment's month through payment m's month, both
// counted: m itself for a monthly loan.
int MonthsThrough(const TableRequest& request, int m);
// The payoff time of a loan paid off with payment m (0: not paid off, {0, 0}): the years
// and months of MonthsThrough, so that a loan paid every 2 weeks or every week shows the
// time a monthly loan paid off in the same month shows.
PayoffTime PayoffTimeOf(const TableRequest& request, int m);

// A row of the comparison table, regular or accelerated.
struct ScheduleRow {
  double interest = 0.0;   // rounded to cents
  double principal = 0.0;  // accelerated: includes the extra paid
  double end_balance = 0.0;
  double extra = 0.0;  // the extra paid in the month (accelerated rows only)
  double pmi = 0.0;    // the mortgage insurance premium paid with the month's payment

  friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

// A row of the amortization tables.
struct AmortizationRow {
  double interest = 0.0;   // rounded to cents
  double principal = 0.0;  // payment − interest
  double cumulative_interest = 0.0;
  double cumulative_principal = 0.0;
  double end_balance = 0.0;
  double extra = 0.0;  // the extra paid in the month
  double pmi = 0.0;    // the mortgage insurance premium paid with the month's payment

  friend bool operator==(const AmortizationRow&, const AmortizationRow&) = default;
};

// Schedules hold term_months + 1 rows; row 0 and every row after the month in
// which a schedule ends stay all zero.
using ScheduleRows = std::vector<ScheduleRow>;
using AmortizationRows = std::vector<AmortizationRow>;

struct AcceleratedSchedule {
  ScheduleRows rows;
  PayoffTime payoff;  // 0 years 0 months when not paid off within the term
};

struct ComparisonSchedule {
  ScheduleRows regular;
  ScheduleRows accelerated;
  PayoffTime payoff;
};

// The schedules below are computed in the request's arithmetic: as described here
// for classic, by the rules of cents_schedule.h for cents. Each throws
// RequestRefused for a request CheckRequest refuses.
//
// The regular schedule of the comparison table. Runs all n months; the payment
// adjusted to clear the balance stays in force after it.
ScheduleRows RegularSchedule(const TableRequest& request);
// The accelerated schedule of the comparison table (fixed extra, or the variable
// schedule when the request says so). Its payoff is the first month whose end
// balance is below half a cent (shown 0.00); that balance is stored as 0, the
// month's interest and principal stay as computed.
AcceleratedSchedule AcceleratedScheduleOf(const TableRequest& request);
// How the accelerated schedule of `request` ends, its months run no further than month
// `last`: the first month whose extra is cut to the balance or that pays the loan off
// (`winding_down`), and the payoff month; each 0 when it comes after `last` or the term.
// Classic runs the months of AcceleratedScheduleOf figure for figure but keeps no rows,
// for searches that run many schedules; cents computes its schedule and gives its payoff
// month as both.
struct AcceleratedEnd {
  int winding_down = 0;
  int payoff = 0;
};
AcceleratedEnd AcceleratedEndOf(const TableRequest& request, int last);
// Both comparison schedules.
ComparisonSchedule ComparisonScheduleOf(const TableRequest& request);
// The schedule of the accelerated and plain amortization tables (fixed extra 0
// for a plain table, which also ignores the variable schedule); ends after the
// month whose end balance is below half a cent (shown 0.00) or below 0, which is
// stored as 0 as in the accelerated schedule. (Cents: the plain table is the regular
// schedule, the accelerated table the accelerated schedule, with their cumulative
// sums.)
AmortizationRows AmortizationSchedule(const TableRequest& request);

// Classic extra paid in a month: (interest + principal) − monthly payment, 0 when
// negative, stored as float. The classic schedules fill the rows' `extra` with it.
float ExtraPaid(const ScheduleRow& accelerated, float monthly_payment);
float ExtraPaid(const AmortizationRow& row, float monthly_payment);
// Everything paid in a month: interest + principal (the extra included), exactly:
// the sum of two floats always fits a double, so no cent is lost to a float store.
double PaymentMade(const ScheduleRow& row);
double PaymentMade(const AmortizationRow& row);

// The figures of a table's header as the request's arithmetic has them: classic
// the request's floats, cents its exact terms and the cents payment.
struct HeaderFigures {
  double loan_amount = 0.0;
  double annual_rate = 0.0;  // percent
  double monthly_payment = 0.0;
  double fixed_extra = 0.0;  // 0 for a plain table; a header shows it only above 0
};
HeaderFigures HeaderFiguresOf(const TableRequest& request);

// A running sum of listed figures (year sums, totals) with one more figure added,
// stored as the arithmetic stores it: classic rounds it to float after every step,
// cents adds whole cents exactly.
double AddFigure(Arithmetic arithmetic, double sum, double figure);
// The whole cents of a figure of the cents arithmetic, and back.
std::int64_t MoneyToCents(double money);
double CentsToMoney(std::int64_t cents);

// Sums of a calendar year of one schedule, added as `arithmetic` adds (AddFigure).
// The payment sum and the month count are not shown by the tables; exports list them.
struct YearTotals {
  Arithmetic arithmetic = Arithmetic::kClassic;
  double interest = 0.0;
  double principal = 0.0;
  double extra = 0.0;  // 0 for the comparison's regular schedule, which pays none
  double payment = 0.0;
  double pmi = 0.0;
  int months = 0;

  void Add(const AmortizationRow& row);
  void Add(const ScheduleRow& row);
};

// Sums of a calendar year of both comparison schedules.
struct ComparisonYearTotals {
  YearTotals regular;
  YearTotals accelerated;

  void Add(const ScheduleRow& regular_row, const ScheduleRow& accelerated_row);
};

// Running sums of one comparison schedule from month 1, summed as the totals line
// sums the interest: the cumulative columns of exports, whose interest after the
// last listed month is the totals line's.
struct RunningTotals {
  Arithmetic arithmetic = Arithmetic::kClassic;
  double interest = 0.0;
  double principal = 0.0;

  void Add(const ScheduleRow& row);
};

// The totals line of the comparison table, summed over the months listed.
struct ComparisonTotals {
  Arithmetic arithmetic = Arithmetic::kClassic;
  double regular_interest = 0.0;
  double accelerated_interest = 0.0;
  double interest_saved = 0.0;

  void Add(const ScheduleRow& regular, const ScheduleRow& accelerated);
  // interest saved := regular total − accelerated total, after the last row.
  void Finish();
};

// Where the listings end. The comparison listing stops after a month whose
// regular interest is 0 when listed by payment number (tested before that
// month's totals are added), and after a month whose regular end balance is 0
// (tested after). The amortization listing stops after a month whose end balance
// is 0.
bool ComparisonEndsOnInterest(const ScheduleRow& regular, DisplayBy by);
bool ComparisonEndsOnBalance(const ScheduleRow& regular);
bool AmortizationEndsOnBalance(const AmortizationRow& row);

// The last month the listing shows (1..n), by the rules above.
std::int16_t ComparisonLastMonth(const ComparisonSchedule& schedule, DisplayBy by);
std::int16_t AmortizationLastMonth(const AmortizationRows& rows);

// The totals line figures of a whole comparison listing, as the listing sums them
// in `arithmetic` (the one that computed the schedule).
ComparisonTotals ComparisonTotalsOf(const ComparisonSchedule& schedule, DisplayBy by,
                                    Arithmetic arithmetic);

}  // namespace morvale
