/*
 * Converts between date texts and day numbers. Both parsers end in ParseDate, the European one
 * after swapping day and month, and both formatters end in Format, which finds the year and month
 * by searching with the same DayNumber arithmetic that parsing uses, so the two directions agree.
 */
#include "console/dates.h"

#include <array>
#include <cstdio>

namespace morvale {
namespace {

constexpr std::array<int, 13> kDaysBefore = {0,   31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};

// Leap days between 1 January 1980 and the start of year 1900 + y, as the count's
// formula has them (truncation towards zero below 1980).
int LeapDays(int y) { return y >= 80 ? (y - 77) / 4 : (y - 80) / 4; }

// y counts from 1900 and month must be 1-12, as it indexes the table. For 1 March 1980 the sum is
// 0 + 0 + 59 + 1, and the leap day makes it 61.
int DayNumber(int y, int month, int day) {
  int n = (y - 80) * 365 + LeapDays(y) + kDaysBefore[month - 1] + day;
  if (y % 4 == 0 && month > 2) ++n;
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Format(int day_number, bool day_first) {
  if (day_number < kFirstDayNumber || day_number > kLastDayNumber) return std::string(10, '%');
  int y = 165;
  while (y > 0 && DayNumber(y, 1, 1) > day_number) --y;
  const int day_of_year = day_number - DayNumber(y, 1, 1);  // 0-based
  // Day 61 has day_of_year 60 in 1980; March starts at 59 + 1, so the search stops at month 3 and
  // the day comes out as 1.
  int month = 12;
  while (month > 1 && day_of_year < kDaysBefore[month - 1] + (y % 4 == 0 && month > 2 ? 1 : 0)) {
    --month;
  }
  const int day = day_of_year - kDaysBefore[month - 1] - (y % 4 == 0 && month > 2 ? 1 : 0) + 1;
  char out[48];
  std::snprintf(out, sizeof out, "%02d-%02d-%04d", day_first ? day : month, day_first ? month : day,
                1900 + y);
  return out;
}

}  // namespace

int ParseDate(std::string_view text) {
  // Trailing padding of a field text carries no date.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  if (text.empty()) return kInvalidDate;
  int pairs[4] = {};
  int count = 0;
  size_t i = 0;
  while (i < text.size() && count < 4) {
    int pair = 0;
    for (int d = 0; d < 2; ++d) {
      if (i < text.size() && (text[i] == '/' || text[i] == '-')) ++i;
      if (i < text.size() && text[i] == '.') ++i;
      if (i >= text.size() || !IsDigit(text[i])) return kInvalidDate;
      pair = pair * 10 + (text[i] - '0');
      ++i;
    }
    pairs[count++] = pair;
  }
  // Text left over after four pairs is refused here, as are fewer than three pairs.
  if (i != text.size() || count < 3) return kInvalidDate;
  const int month = pairs[0];
  const int day = pairs[1];
  if (month < 1 || month > 12 || day < 1 || day > 31) return kInvalidDate;
  // "12/25/85" gives three pairs and 1900 + 85; "12/25/1985" gives four and 19 * 100 + 85. A day
  // past the month's end runs on, so 02/31/85 equals 03/03/85.
  const int year = count == 3 ? 1900 + pairs[2] : pairs[2] * 100 + pairs[3];
  if (year < 1900 || year > 2065) return kInvalidDate;
  return DayNumber(year - 1900, month, day);
}

int ParseEuroDate(std::string_view text) {
  if (text.empty() || text.size() > 10) return kInvalidDate;
  std::string s(text);
  // A separator sorts below '0', so in "25/12/1985" the month starts at index 3, and in "25121985"
  // at index 2. The size check that follows keeps the swaps inside the text.
  const size_t a = s.size() > 2 && s[2] < '0' ? 3 : 2;
  if (s.size() < a + 2) return kInvalidDate;
  std::swap(s[0], s[a]);
  std::swap(s[1], s[a + 1]);
  return ParseDate(s);
}

std::string FormatDate(int day_number) { return Format(day_number, false); }
std::string FormatEuroDate(int day_number) { return Format(day_number, true); }

}  // namespace morvale
