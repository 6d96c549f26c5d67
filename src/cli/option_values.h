// The values of command-line options: numbers and months as a user types them.
//
// Numbers: digits with an optional point and at most the limit's decimals after it. A
// comma is a thousands separator only, in groups of three before the point
// ("1,234,567.89"); anything else with a comma is refused with a hint ("3,5: use a
// point for decimals: 3.5"). Amounts may start with "$", a rate may end with "%". A
// negative number is refused as negative; no other sign, no exponent. The value is
// read by the program's one number reader (forms/field_text.h) and must lie within
// its entry limit (console/entry_limits.h).
//
// Months: MM/YY, MM/YYYY or YYYY-MM (a month of one or two digits, 1 to 12). A
// two-digit year is kept as written; where it falls is the caller's rule (the loan's
// own calendar for a start, the loan's span for a period: ResolveInSpan).
//
// Every reader throws UsageError with one line naming the option and what to type.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/entry_limits.h"

namespace morvale {

// A value as the messages quote it: 'text'.
std::string Quoted(std::string_view text);

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What may stand around the digits of a number.
enum class NumberMark {
  kNone,
  kDollar,   // a leading "$", for amounts
  kPercent,  // a trailing "%", for the rate
};

double ReadNumber(std::string_view option, std::string_view text, const EntryLimit& limit,
                  NumberMark mark);

// A whole number within the limit (digits only).
int ReadWholeNumber(std::string_view option, std::string_view text, const EntryLimit& limit);

// A rate below 0.1 % is most likely a fraction meant as a percent (0.065 for 6.5 %):
// the warning line for it, or nothing.
std::optional<std::string> LowRateWarning(std::string_view option, std::string_view text,
                                          double rate);

struct MonthDate {
  int month = 0;
  int year = 0;            // as written: two digits, or four with full_year
  bool full_year = false;  // written MM/YYYY or YYYY-MM
};

MonthDate ReadMonthDate(std::string_view option, std::string_view text);

// The month as yyyymm. A four-digit year is taken as written; a two-digit one is put in
// the century that places the month within start..end (yyyymm), or, when no century
// does, in the one nearest to that span.
int ResolveInSpan(const MonthDate& date, int start, int end);

// FROM-TO=AMOUNT: two months, TO also "end" (the month after the last payment).
struct PeriodValue {
  MonthDate from;
  std::optional<MonthDate> to;  // nothing for "end"
  double amount = 0;            // within kExtraLimit
};

PeriodValue ReadPeriod(std::string_view option, std::string_view text);

}  // namespace morvale
