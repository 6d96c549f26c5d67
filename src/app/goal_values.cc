/*
 * Turns the text of command options into months, amounts in cents and counts, and throws a
 * CommandUsageError naming the option when the text does not fit. A month is read in two steps:
 * ReadTypedMonth checks the form and notes whether the year was typed in full, then MonthInLoan
 * settles the century of a short year from the loan's payment months. Amounts are built digit by
 * digit in integers, so no rounding enters.
 */
#include "app/goal_values.h"

#include <cstdio>

namespace morvale {
namespace {

[[noreturn]] void Fail(std::string_view option, const std::string& what) {
  throw CommandUsageError(std::string(option) + ": " + what);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool Digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Expects digits only, nine at most, or the int could overflow; callers check both first.
int Number(std::string_view s) {
  int value = 0;
  for (char c : s) value = value * 10 + (c - '0');
  return value;
}

// Counts months on one scale so that dates subtract across years: 12/1999 gives 23999 and 1/2000
// gives 24000.
int Months(const CalendarMonth& m) { return m.year * 12 + m.month - 1; }

}  // namespace

TypedMonth ReadTypedMonth(std::string_view option, std::string_view text) {
  TypedMonth date;
  std::string_view month_text;
  // A dash at index 4 alone selects YYYY-MM; any other text must pass as a month with a slash.
  if (const std::size_t dash = text.find('-'); dash == 4) {
    const std::string_view year = text.substr(0, 4);
    month_text = text.substr(5);
    if (!Digits(year) || !Digits(month_text) || month_text.size() > 2) {
      Fail(option, Quoted(text) + " is not a month MM/YY, MM/YYYY or YYYY-MM");
    }
    date.year = Number(year);
    date.full_year = true;
  } else {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash > 2) {
      Fail(option, Quoted(text) + " is not a month MM/YY, MM/YYYY or YYYY-MM");
    }
    month_text = text.substr(0, slash);
    const std::string_view year = text.substr(slash + 1);
    if (!Digits(month_text) || !Digits(year) || (year.size() != 2 && year.size() != 4)) {
      Fail(option, Quoted(text) + " is not a month MM/YY, MM/YYYY or YYYY-MM");
    }
    date.year = Number(year);
    date.full_year = year.size() == 4;
  }
  date.month = Number(month_text);
  if (date.month < 1 || date.month > 12) {
    Fail(option, "month " + std::string(month_text) + " is outside 01 to 12");
  }
  return date;
}

// A short year is tried in the century of the first payment and in those before and after it. The
// candidate nearest the span from the first payment to one month past the last wins, the earlier
// on a tie. With payments from 6/1998 to 2028, 05/03 becomes 5/2003, as 1803 and 1903 lie before
// the loan.
CalendarMonth MonthInLoan(const TypedMonth& month, const TableRequest& request) {
  if (month.full_year) return CalendarMonth{month.year, month.month};
  const CalendarMonth first = PaymentMonth(request, 1);
  const CalendarMonth after_last = PaymentMonth(request, request.term_months + 1);
  const int century = first.year / 100 * 100;
  CalendarMonth best;
  int best_distance = -1;
  for (const int year :
       {century - 100 + month.year, century + month.year, century + 100 + month.year}) {
    const CalendarMonth candidate{year, month.month};
    const int m = Months(candidate);
    const int distance = m < Months(first)        ? Months(first) - m
                         : m > Months(after_last) ? m - Months(after_last)
                                                  : 0;
    if (best_distance < 0 || distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

std::int64_t ReadCents(std::string_view option, std::string_view text, std::int64_t max_cents) {
  std::int64_t whole = 0;
  int whole_digits = 0;
  int decimals = 0;
  std::int64_t fraction = 0;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (point) {
        if (++decimals > 2) Fail(option, "at most 2 decimals in " + Quoted(text));
        fraction = fraction * 10 + (c - '0');
      } else {
        // Twelve digits, leading zeros included, keep the later multiplication by 100 well inside
        // 64 bits.
        if (++whole_digits > 12) Fail(option, Quoted(text) + " is far too large");
        whole = whole * 10 + (c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point) {
      // Commas are dropped wherever they stand before the point; grouping is not checked.
      continue;
    } else {
      Fail(option, Quoted(text) + " is not an amount");
    }
  }
  // Refuses empty text and a lone point or comma.
  if (whole_digits + decimals == 0) Fail(option, Quoted(text) + " is not an amount");
  // Pads to two decimals: 1,234.5 has fraction 5, made 50, giving 123450 cents.
  for (int d = decimals; d < 2; ++d) fraction *= 10;
  const std::int64_t cents = whole * 100 + fraction;
  if (cents > max_cents) {
    char limit[48];
    std::snprintf(limit, sizeof limit, "0 to %lld.%02lld", static_cast<long long>(max_cents / 100),
                  static_cast<long long>(max_cents % 100));
    Fail(option, std::string(text) + " is outside " + limit);
  }
  return cents;
}

int ReadCount(std::string_view option, std::string_view text, int max) {
  if (!Digits(text)) Fail(option, Quoted(text) + " is not a whole number");
  // The length is tested first so that Number never sees more than nine digits.
  if (text.size() > 9 || Number(text) > max) {
    Fail(option, std::string(text) + " is outside 0 to " + std::to_string(max));
  }
  return Number(text);
}

}  // namespace morvale
