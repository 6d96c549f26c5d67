// The texts that the data exports share: money, dates, CSV fields and JSON strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "amortization/loan_summary.h"

namespace morvale {

// A figure with two decimals and no thousands separators, rounded half away from
// zero from its exact binary value, as the tables' pictures round it ("1234.50").
std::string MoneyText(double value);

// A number with leading zeros to the width ("%0*d": a wider number keeps its digits).
std::string ZeroPadded(int value, int width);

// "YYYY-MM".
std::string DateText(const CalendarMonth& month);
// "YYYY-MM-DD".
std::string DayText(const PaymentDay& day);
// The date of payment m as the rows of exports give it: its month, or for payments
// every 2 weeks or every week its day.
std::string PaymentDateText(const TableRequest& request, int m);

// A figure as the report texts show it: thousands separators, two decimals
// ("215,928.39").
std::string GroupedMoney(double value);

// "MM/YYYY", as the report texts show a month.
std::string MonthYearText(const CalendarMonth& month);

// "1 year", "2 payments": the count and the word, plural unless the count is 1.
std::string Plural(int count, std::string_view word);

// "every 2 weeks" or "every week", as the texts name a payment that is not monthly.
std::string EveryWords(PaymentEvery every);

// A term as the texts name it: "30 years", "10 months", "2 years 6 months".
std::string TermWords(int months);

// One CSV field (RFC 4180): quoted, with inner quotes doubled, when it holds a comma,
// a quote, a CR or an LF.
std::string CsvField(std::string_view text);

// One CSV record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

// A JSON string literal: quotes, backslashes and control characters escaped; other
// bytes (UTF-8 text) as they are.
std::string JsonString(std::string_view text);

// A value of an enum and its name in the exports.
template <typename Enum>
struct EnumName {
  Enum value;
  std::string_view name;
};

// The name of `value` in `names`, which has a row for every value of the enum.
template <typename Enum, std::size_t N>
constexpr std::string_view NameIn(const EnumName<Enum> (&names)[N], Enum value) {
  for (const EnumName<Enum>& row : names) {
    if (row.value == value) return row.name;
  }
  return {};
}

}  // namespace morvale
