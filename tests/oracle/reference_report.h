// Test-only reference of the amortization arithmetic and of the printed report
// text, written from the written rules alone and kept apart from src/ on purpose:
// it shares no code with the program, so a fault can only hide if both sides make
// it independently.
//
// Arithmetic contract: every stored value is a float; every formula is evaluated
// from its float operands in long double and rounded to float once, when stored.
// The report text is the byte stream sent to an 80-column printer channel ("\n" is
// a line break); PaperLines renders that stream as the lines that come out of the
// printer on continuous paper.
//
// Where the rules read two ways, this reference takes:
// - RoundToCents takes a float: the product rate x balance is stored before rounding;
//   x * 100 + 0.5 and the division by 100 stay wide.
// - The layout thresholds (99999.99, 1000000) are float constants compared with floats.
// - Tests inside a step ("balance - interest < payment", "(payment - interest) +
//   extra > balance", "interest + payment > balance") are evaluated wide, not on
//   stored values; 1 / (1 + r) and its power are wide intermediates, the power taken
//   with the term converted to floating point.
// - The adjusted fixed extra of the accelerated schedule stays in force like the
//   adjusted payment.
// - The plain table ignores a variable schedule as it ignores the fixed extra.
// - The header shows the fixed extra whenever it is above 0, variable schedule or not;
//   the 8 spaces after the printed payment are sent also when no extra follows.
// - Rate shown: monthly rate x 1200 stored as float, then formatted.
// - A negative value that rounds to zero keeps its sign ("-0.00").
// - Year rows only take separators out; only the month adjustment puts the two
//   end-balance separators back.
// - The listing that ends on a zero regular interest still adds that month to the
//   totals (its accelerated interest is then 0 as well, so either order prints alike).
#ifndef MORVALE_TESTS_ORACLE_REFERENCE_REPORT_H
#define MORVALE_TESTS_ORACLE_REFERENCE_REPORT_H

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvale::reference {

// An integer (counts, months, years, page numbers) or a float widened exactly.
using RefValue = std::variant<long long, double>;

// Report picture: numeric fields of "#" with optional commas and one ".",
// everything else literal; values fill the fields left to right.
std::string RefFormat(std::string_view picture, const std::vector<RefValue>& values);

// trunc(x * 100 + 0.5) / 100 with single-precision constants.
float RefRoundToCents(float x);

// Level payment rounded to cents; no result unless amount, rate and term are positive.
std::optional<float> RefMonthlyPayment(float amount, float monthly_rate, int months);

struct RefPeriod {
  int from = 0;  // yyyymm, four-digit year
  int to = 0;
  float amount = 0;
};

enum class RefKind { kComparison = 1, kAccelerated = 2, kPlain = 3 };
enum class RefBy { kMonth = 1, kYear = 2, kPaymentNumber = 3 };

struct RefLoan {
  float amount = 0;
  float monthly_rate = 0;
  int years = 0;          // as entered; 0 when the term was entered in months
  int months = 0;         // term n in months
  float fixed_extra = 0;  // -1 marks the plain table
  RefBy by = RefBy::kMonth;
  int start_month = 1;
  int start_year = 0;  // two digits
  bool variable = false;
  std::vector<RefPeriod> periods;  // sorted, without the end marker
  RefKind kind = RefKind::kComparison;
  float payment = 0;  // the request's monthly payment
};

struct RefScheduleRow {
  float interest = 0, principal = 0, end_balance = 0;
};
struct RefAmortizationRow {
  float interest = 0, principal = 0, cumulative_interest = 0, cumulative_principal = 0,
        end_balance = 0;
};

struct RefSchedules {
  std::vector<RefScheduleRow> regular, accelerated;  // comparison table, rows 0..n
  std::vector<RefAmortizationRow> amortization;      // amortization tables, rows 0..n
  int payoff_years = 0, payoff_months = 0;
};

RefSchedules RefCompute(const RefLoan& loan);

// The printed reports of `listings` listings of one request (the first, then each
// "view same values" starting again at page 1), continuous paper, as sent to the
// channel.
std::string RefPrintedStream(const RefLoan& loan, int listings = 1);

// Rows 1-25 of the screen at each prompt of one listing (the screen-full prompts,
// then the end-of-table prompt), continuing at every screen-full prompt with
// Enter. Nothing when a row is longer than the screen is wide (how such a row
// lands on the screen is not modelled here).
using RefScreen = std::vector<std::string>;
std::optional<std::vector<RefScreen>> RefScreens(const RefLoan& loan);

// Screen rows 1-6 of the table: title, loan line, payment line, blank, headings.
std::vector<std::string> RefScreenHeader(const RefLoan& loan);

// The channel's own line breaking: a break before any character that would land
// in column 81; "\n" ends the current line. The unfinished line comes last.
std::vector<std::string> RefPaperLines(std::string_view stream);

}  // namespace morvale::reference

#endif
