// The limits of the loan entry values, defined once for every place that keeps them:
// the form definitions, the calculation's request check, the loan file reader, the
// command line and its help. Here at the bottom because every subsystem sits on it.
#pragma once

#include <cstdio>
#include <string>

namespace morvale {

struct EntryLimit {
  double min = 0;
  double max = 0;
  int decimals = 0;  // digits after the point a value may have
};

inline constexpr EntryLimit kLoanNumberLimit{0, 99, 0};
inline constexpr EntryLimit kLoanAmountLimit{1, 9999999.99, 2};
inline constexpr EntryLimit kRateLimit{.001, 35, 3};  // annual percent
inline constexpr EntryLimit kYearsLimit{1, 30, 0};
inline constexpr EntryLimit kMonthsLimit{1, 360, 0};
inline constexpr EntryLimit kStartMonthLimit{1, 12, 0};
inline constexpr EntryLimit kStartYearLimit{0, 99, 0};  // two digits
// The fixed extra and the amount of an extra payment period.
inline constexpr EntryLimit kExtraLimit{0, 99999.99, 2};

// The longest term: the most years and, with years, up to 11 more months.
inline constexpr int kMaxTermMonths = static_cast<int>(kYearsLimit.max) * 12 + 11;
// The most extra payment periods a loan holds.
inline constexpr int kMaxExtraPeriods = 361;

// A bound as the definitions and messages write it: no trailing zeros, no "0"
// before the point (".001", "9999999.99", "35").
inline std::string BoundNumber(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  if (out.starts_with("0.")) out.erase(0, 1);
  return out;
}

// "1 to 9999999.99".
inline std::string LimitText(const EntryLimit& limit) {
  return BoundNumber(limit.min, limit.decimals) + " to " + BoundNumber(limit.max, limit.decimals);
}

}  // namespace morvale
