// Dates as day numbers: 1 is 1 January 1980, 0 is 31 December 1979. Every year divisible
// by 4 counts as a leap year, 1900 included. The range is 1 January 1900 (-29219) to
// 17 November 2065 (31368).
#pragma once

#include <string>
#include <string_view>

namespace morvale {

inline constexpr int kInvalidDate = -32768;
inline constexpr int kFirstDayNumber = -29219;  // 1 January 1900
inline constexpr int kLastDayNumber = 31368;    // 17 November 2065

// Day number of a month-day-year text: digit pairs, each digit optionally preceded by
// one "/" or "-" and then one "."; a year of two digits (19yy) or four (1900-2065).
// Month 1-12, day 1-31 in every month. Trailing spaces and NULs are ignored; anything
// else (an empty text, a short or odd pair, other characters) gives kInvalidDate.
int ParseDate(std::string_view text);

// The same for a day-month-year text of at most 10 characters; kInvalidDate otherwise.
int ParseEuroDate(std::string_view text);

// "MM-DD-YYYY"; ten "%" characters outside kFirstDayNumber..kLastDayNumber.
std::string FormatDate(int day_number);
// "DD-MM-YYYY"; ten "%" characters outside the range.
std::string FormatEuroDate(int day_number);

}  // namespace morvale
