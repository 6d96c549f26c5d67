/*
 * Turns the words typed after an option into numbers, months and periods, or throws a UsageError
 * whose one line names the option. The number and month readers check the shape of the text first
 * and its range afterwards, so a typing slip is told as such and not as a value out of bounds.
 * ReadPeriod is built from the others: it tries ReadMonthDate around the dashes to find the two
 * months, then has ReadNumber read the amount. Two-digit years stay unresolved until a caller
 * hands them to ResolveInSpan with the loan's span. Nothing is kept between calls.
 */
#include "cli/option_values.h"

#include <algorithm>
#include <vector>

#include "forms/field_text.h"

namespace morvale {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

namespace {

[[noreturn]] void Fail(std::string_view option, const std::string& message) {
  throw UsageError(std::string(option) + ": " + message);
}

// Empty text does not count as digits, which is what refuses a missing part: the month in "/26" or
// the middle group in "1,,234".
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Checks neither the characters nor the size: callers pass digits only, with at most nine after
// the leading zeros, so the int cannot overflow.
int DigitsValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Groups of three digits after a first group of one to three.
bool ThousandsGroups(std::string_view whole) {
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t comma = whole.find(',', start);
    const std::string_view group = whole.substr(start, comma - start);
    // "1,234" passes as 1 and 234; "1234,567" fails on its first group, "1,23" on its last, and
    // "1," on the empty text after the comma.
    if (!AllDigits(group) || group.size() > 3 || (!first && group.size() != 3)) return false;
    if (comma == std::string_view::npos) return true;
    first = false;
    start = comma + 1;
  }
}

// The hint for a comma that is no thousands separator.
[[noreturn]] void FailComma(std::string_view option, std::string_view text,
                            std::string_view number) {
  // A lone comma with no point is taken for a decimal comma, so the hint can show the number
  // rewritten. Callers pass only numbers that hold a comma; without one there would be no position
  // to overwrite.
  if (number.find(',') == number.rfind(',') && number.find('.') == std::string_view::npos) {
    std::string decimal(number);
    decimal[decimal.find(',')] = '.';
    Fail(option, std::string(text) + ": use a point for decimals: " + decimal);
  }
  Fail(option, Quoted(text) +
                   " is not a number: a comma only separates thousands, in groups of three "
                   "before the point (1,234,567.89)");
}

}  // namespace

double ReadNumber(std::string_view option, std::string_view text, const EntryLimit& limit,
                  NumberMark mark) {
  std::string_view number = text;
  bool negative = false;
  // The sign is taken off and remembered rather than refused here, so that "-abc" is told as no
  // number and "-5" as negative. With kDollar it may stand on either side of the "$".
  if (number.starts_with('-')) {
    negative = true;
    number.remove_prefix(1);
  }
  if (mark == NumberMark::kDollar && number.starts_with('$')) number.remove_prefix(1);
  if (mark == NumberMark::kDollar && !negative && number.starts_with('-')) {
    negative = true;  // "$-5"
    number.remove_prefix(1);
  }
  if (mark == NumberMark::kPercent && number.ends_with('%')) number.remove_suffix(1);

  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
  const bool commas = whole.find(',') != std::string_view::npos;
  // A second point ends up in `fraction` and is refused here. ".5" and "5." pass, since one digit
  // on either side is enough, while "." does not.
  if (number.find_first_of("0123456789") == std::string_view::npos ||
      whole.find_first_not_of("0123456789,") != std::string_view::npos ||
      fraction.find_first_not_of("0123456789,") != std::string_view::npos) {
    Fail(option, Quoted(text) + " is not a number");
  }
  if (fraction.find(',') != std::string_view::npos || (commas && !ThousandsGroups(whole))) {
    FailComma(option, text, number);
  }
  if (negative) {
    Fail(option, std::string(text) + " is negative: give " + LimitText(limit));
  }
  // Decimals are counted as typed, trailing zeros included: with a limit of two, "1.500" is
  // refused.
  if (static_cast<int>(fraction.size()) > limit.decimals) {
    Fail(option, "at most " + std::to_string(limit.decimals) + " decimals in " + Quoted(text));
  }
  const std::string digits = WithoutCommas(number);
  // Far beyond every limit: refuse before the reading could lose digits.
  if (WithoutCommas(whole).size() > 12) Fail(option, Quoted(text) + " is far too large");
  const double value = LeadingNumber(digits);
  if (value < limit.min || value > limit.max) {
    std::string message = std::string(text) + " is outside " + LimitText(limit);
    // "6,500" for a rate of 6.5 is a decimal comma too.
    if (commas && whole.find(',') == whole.rfind(',') && fraction.empty()) {
      std::string decimal(number);
      decimal[decimal.find(',')] = '.';
      message += "; use a point for decimals: " + decimal;
    }
    Fail(option, message);
  }
  return value;
}

int ReadWholeNumber(std::string_view option, std::string_view text, const EntryLimit& limit) {
  if (text.starts_with('-') && AllDigits(text.substr(1))) {
    Fail(option, std::string(text) + " is negative: give " + LimitText(limit));
  }
  if (!AllDigits(text)) Fail(option, Quoted(text) + " is not a whole number");
  const std::size_t first = text.find_first_not_of('0');
  // Leading zeros do not count towards the size, so "0000000012" is still 12. Nine digits fit an
  // int; a longer number skips DigitsValue and becomes one above the maximum, which the range
  // check below refuses.
  const bool huge = first != std::string_view::npos && text.size() - first > 9;
  const int value = huge ? static_cast<int>(limit.max) + 1 : DigitsValue(text);
  if (value < limit.min || value > limit.max) {
    Fail(option, std::string(text) + " is outside " + LimitText(limit));
  }
  return value;
}

std::optional<std::string> LowRateWarning(std::string_view option, std::string_view text,
                                          double rate) {
  if (rate >= 0.1) return std::nullopt;
  // Written with the "0" before the point that BoundNumber leaves out.
  const auto number = [](double value, int decimals) {
    const std::string text = BoundNumber(value, decimals);
    return text.starts_with('.') ? "0" + text : text;
  };
  // Times 100 moves the point two places, so two decimals fewer are enough: 0.065 becomes 6.5.
  const std::string meant = number(rate * 100, std::max(kRateLimit.decimals - 2, 0));
  return std::string(option) + ": " + std::string(text) + " is taken as " +
         number(rate, kRateLimit.decimals) + " %; for " + meant + " % write " +
         std::string(option) + " " + meant;
}

MonthDate ReadMonthDate(std::string_view option, std::string_view text) {
  std::string_view month_digits;
  std::string_view year_digits;
  if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
    month_digits = text.substr(0, slash);
    year_digits = text.substr(slash + 1);
    // An emptied year fails the digit check below, so a year of one or three digits gets the
    // general message on how to write a month.
    if (year_digits.size() != 2 && year_digits.size() != 4) year_digits = {};
  } else if (const std::size_t dash = text.find('-'); dash == 4) {
    year_digits = text.substr(0, dash);
    month_digits = text.substr(dash + 1);
  }
  if (!AllDigits(month_digits) || month_digits.size() > 2 || !AllDigits(year_digits)) {
    Fail(option, Quoted(text) + " is not a month MM/YY, MM/YYYY or YYYY-MM");
  }
  MonthDate date;
  date.month = DigitsValue(month_digits);
  date.year = DigitsValue(year_digits);
  date.full_year = year_digits.size() == 4;
  if (date.month < kStartMonthLimit.min || date.month > kStartMonthLimit.max) {
    Fail(option, "month " + std::string(month_digits) + " is outside 01 to 12");
  }
  return date;
}

int ResolveInSpan(const MonthDate& date, int start, int end) {
  if (date.full_year) return date.year * 100 + date.month;
  // For a start of 199006 the century is 1900, and 01/05 is tried as 180501, 190501 and 200501;
  // with an end of 202005 only the last lies inside, at distance 0.
  const int century = start / 10000 * 100;
  // Distances are counted in months, since the plain difference of 202601 and 202512 is 89 instead
  // of 1.
  const auto months = [](int yyyymm) { return yyyymm / 100 * 12 + yyyymm % 100; };
  int best = 0;
  int best_distance = -1;
  for (const int year :
       {century - 100 + date.year, century + date.year, century + 100 + date.year}) {
    const int yyyymm = year * 100 + date.month;
    const int distance = yyyymm < start ? months(start) - months(yyyymm)
                         : yyyymm > end ? months(yyyymm) - months(end)
                                        : 0;
    // The comparison is strict, so on a tie the earlier year stays.
    if (best_distance < 0 || distance < best_distance) {
      best = yyyymm;
      best_distance = distance;
    }
  }
  return best;
}

PeriodValue ReadPeriod(std::string_view option, std::string_view text) {
  const std::string form = Quoted(text) + " is not FROM-TO=AMOUNT (for example 03/26-12/27=100)";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) Fail(option, form);
  const std::string_view dates = text.substr(0, equals);
  // YYYY-MM has a dash of its own: the separator is the dash that leaves two months.
  std::vector<std::size_t> splits;
  for (std::size_t dash = dates.find('-'); dash != std::string_view::npos;
       dash = dates.find('-', dash + 1)) {
    splits.push_back(dash);
  }
  if (splits.empty()) Fail(option, form);
  // ReadMonthDate doubles as the test and its message is dropped here; the calls further down
  // throw the one the user sees.
  const auto is_month = [&](std::string_view part) {
    try {
      ReadMonthDate(option, part);
      return true;
    } catch (const UsageError&) {
      return false;
    }
  };
  std::size_t split = std::string_view::npos;
  // In "2026-03-2027-12" the dashes give "2026", "2026-03" and "2026-03-2027" as FROM, and just
  // the second is a month with a month after it.
  for (std::size_t dash : splits) {
    const std::string_view to = dates.substr(dash + 1);
    if (is_month(dates.substr(0, dash)) && (to == "end" || is_month(to))) split = dash;
  }
  if (split == std::string_view::npos) {
    // Name the month that does not read: the TO of the first FROM that does, else the
    // first FROM.
    for (std::size_t dash : splits) {
      if (!is_month(dates.substr(0, dash))) continue;
      // Called for its throw, not its result: "03/26-13/27" is told that month 13 is outside 01 to
      // 12.
      if (dates.substr(dash + 1) != "end") ReadMonthDate(option, dates.substr(dash + 1));
    }
    ReadMonthDate(option, dates.substr(0, splits.front()));
    Fail(option, form);
  }
  PeriodValue period;
  period.from = ReadMonthDate(option, dates.substr(0, split));
  if (const std::string_view to = dates.substr(split + 1); to != "end") {
    period.to = ReadMonthDate(option, to);
  }
  period.amount = ReadNumber(option, text.substr(equals + 1), kExtraLimit, NumberMark::kDollar);
  return period;
}

}  // namespace morvale
