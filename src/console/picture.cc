#include "console/picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace morvale {
namespace {

// A magnitude as decimal digits: the integer digits without leading zeros
// (empty for a value below 1) and the fraction digits.
struct Digits {
  std::string whole;
  std::string fraction;
};

// Joins texts. (Building with `"literal" + string` draws a false -Wrestrict
// from GCC 12 at -O2.)
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

std::string TwoDigitPower(int exponent) {
  std::string power = std::to_string(std::abs(exponent));
  if (power.size() < 2) power.insert(power.begin(), '0');
  return power;
}

void StripLeadingZeros(std::string& digits) {
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

// The exact decimal expansion of a finite, non-negative double. A double with
// binary exponent e below 53 has at most 53 − e fraction bits, and so exactly as
// many fraction digits; asking for that many makes the conversion exact, so no
// rounding of the library is involved.
Digits ExactDigits(double magnitude) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int precision = std::clamp(53 - exponent, 0, 1100);
  std::array<char, 1500> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, precision);
  const std::string text(buffer.data(), result.ptr);
  Digits digits;
  const std::size_t point = text.find('.');
  digits.whole = text.substr(0, point);
  if (point != std::string::npos) digits.fraction = text.substr(point + 1);
  StripLeadingZeros(digits.whole);
  return digits;
}

// Adds one unit in the last place of `digits`; returns true on a carry out.
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

// Keeps `decimals` fraction digits, padding with zeros, and rounds up when the
// first dropped digit is 5 or more (half away from zero on the magnitude).
void RoundTo(Digits& digits, std::size_t decimals) {
  if (digits.fraction.size() <= decimals) {
    digits.fraction.append(decimals - digits.fraction.size(), '0');
    return;
  }
  const bool up = digits.fraction[decimals] >= '5';
  digits.fraction.resize(decimals);
  if (up && Increment(digits.fraction) && Increment(digits.whole))
    digits.whole.insert(digits.whole.begin(), '1');
}

std::string Grouped(const std::string& whole) {
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

struct ReportField {
  std::size_t width = 0;
  std::size_t whole_positions = 0;  // "#" and "," before the point
  std::size_t decimals = 0;
  bool point = false;
  bool grouping = false;
};

bool IsFieldStart(std::string_view picture, std::size_t i) {
  return picture[i] == '#' ||
         (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#');
}

// Reads the field starting at `i` (IsFieldStart) and moves `i` past it.
ReportField ReadField(std::string_view picture, std::size_t& i) {
  ReportField field;
  const std::size_t start = i;
  while (i < picture.size() && (picture[i] == '#' || picture[i] == ',')) {
    if (picture[i] == ',') field.grouping = true;
    ++i;
  }
  field.whole_positions = i - start;
  if (i + 1 < picture.size() && picture[i] == '.' && picture[i + 1] == '#') {
    field.point = true;
    ++i;
    while (i < picture.size() && picture[i] == '#') {
      ++field.decimals;
      ++i;
    }
  }
  field.width = i - start;
  return field;
}

// The rarely needed form of a value far too wide for its field: one digit, the
// field's decimals and a two-digit (or longer) exponent.
std::string ExponentForm(double value, std::size_t decimals) {
  const bool negative = value < 0;
  Digits digits = ExactDigits(std::fabs(value));
  std::string all = digits.whole + digits.fraction;
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return "0E+00";
  int exponent = static_cast<int>(digits.whole.size()) - 1;
  if (digits.whole.empty()) exponent = -static_cast<int>(first) - 1;
  Digits mantissa{all.substr(first, 1), all.substr(first + 1)};
  RoundTo(mantissa, decimals);
  if (mantissa.whole.size() > 1) {  // 9.99… rounded to 10.0…
    mantissa.fraction.insert(mantissa.fraction.begin(), mantissa.whole[1]);
    mantissa.fraction.pop_back();
    mantissa.whole.resize(1);
    ++exponent;
  }
  std::string out = negative ? "-" : "";
  out += mantissa.whole;
  if (decimals > 0) out += Join({".", mantissa.fraction});
  out += exponent < 0 ? "E-" : "E+";
  out += TwoDigitPower(exponent);
  return out;
}

std::string FormatField(double value, const ReportField& field) {
  const bool negative = value < 0;
  Digits digits = ExactDigits(std::fabs(value));
  RoundTo(digits, field.decimals);
  std::string text = negative ? "-" : "";
  if (digits.whole.empty()) {
    if (field.whole_positions > 0) text += '0';
  } else {
    text += field.grouping ? Grouped(digits.whole) : digits.whole;
  }
  if (field.point) text += Join({".", digits.fraction});
  if (text.size() <= field.width) return Join({std::string(field.width - text.size(), ' '), text});
  if (text.size() <= field.width + 4) return Join({"%", text});
  return Join({"%", ExponentForm(value, field.decimals)});
}

}  // namespace

std::string FormatReport(std::string_view picture, std::span<const ReportValue> values) {
  std::string out;
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < picture.size()) {
    if (!IsFieldStart(picture, i)) {
      out += picture[i++];
      continue;
    }
    if (next == values.size()) break;
    const ReportField field = ReadField(picture, i);
    const double value = values[next++].value;
    out += std::isfinite(value) ? FormatField(value, field)
                                : Join({"%", std::string(field.width, '*')});
  }
  return out;
}

std::string FormatReport(std::string_view picture, std::initializer_list<ReportValue> values) {
  return FormatReport(picture, std::span<const ReportValue>(values.begin(), values.size()));
}

std::string NumberText(double value) {
  if (!std::isfinite(value) || value == 0) return " 0";
  const Digits exact = ExactDigits(std::fabs(value));
  std::string all = exact.whole + exact.fraction;
  // `point` counts the digits before the decimal point of 0.<digits> × 10^point.
  const std::size_t first = all.find_first_not_of('0');
  int point =
      static_cast<int>(exact.whole.size()) - (exact.whole.empty() ? static_cast<int>(first) : 0);
  std::string digits = all.substr(first);
  constexpr std::size_t kSignificant = 16;
  if (digits.size() > kSignificant) {
    const bool up = digits[kSignificant] >= '5';
    digits.resize(kSignificant);
    if (up && Increment(digits)) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++point;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());
  const int limit = static_cast<int>(kSignificant);
  std::string out = value < 0 ? "-" : " ";
  if (point >= count && point <= limit) {
    out += Join({digits, std::string(static_cast<std::size_t>(point - count), '0')});
  } else if (point > 0 && point < count) {
    out += Join({digits.substr(0, static_cast<std::size_t>(point)), ".",
                 digits.substr(static_cast<std::size_t>(point))});
  } else if (point <= 0 && count - point <= limit) {
    out += Join({".", std::string(static_cast<std::size_t>(-point), '0'), digits});
  } else {
    out += digits.substr(0, 1);
    if (count > 1) out += Join({".", digits.substr(1)});
    const int exponent = point - 1;
    out += exponent < 0 ? "D-" : "D+";
    out += TwoDigitPower(exponent);
  }
  return out;
}

std::optional<std::string> FormatNumber(std::string_view number_text, std::string_view picture) {
  // The picture.
  std::size_t i = 0;
  const bool plus = i < picture.size() && picture[i] == '+';
  if (plus) ++i;
  bool dollar = false;
  bool stars = false;
  if (picture.substr(i, 2) == "$$") {
    dollar = true;
    i += 2;
  } else if (picture.substr(i, 2) == "**") {
    stars = true;
    i += 2;
    if (i < picture.size() && picture[i] == '$') {
      dollar = true;
      ++i;
    }
  }
  std::size_t whole_positions = 0;
  bool grouping = false;
  for (; i < picture.size() && (picture[i] == '#' || picture[i] == ','); ++i) {
    ++whole_positions;
    if (picture[i] == ',') grouping = true;
  }
  bool point = false;
  std::size_t decimals = 0;
  if (i < picture.size() && picture[i] == '.') {
    point = true;
    for (++i; i < picture.size() && picture[i] == '#'; ++i) ++decimals;
  }
  if (i != picture.size()) return std::nullopt;

  // The number: sign, integer digits, decimals, exponent.
  std::size_t j = number_text.find_first_not_of(' ');
  if (j == std::string_view::npos) j = number_text.size();
  bool negative = false;
  if (j < number_text.size() && (number_text[j] == '-' || number_text[j] == '+'))
    negative = number_text[j++] == '-';
  auto is_digit = [&](std::size_t k) {
    return k < number_text.size() && number_text[k] >= '0' && number_text[k] <= '9';
  };
  std::string whole;
  std::string fraction;
  while (is_digit(j)) whole += number_text[j++];
  if (j < number_text.size() && number_text[j] == '.') {
    ++j;
    while (is_digit(j)) fraction += number_text[j++];
  }
  long exponent = 0;
  if (j < number_text.size() &&
      std::string_view("DdEe").find(number_text[j]) != std::string_view::npos) {
    std::size_t k = j + 1;
    bool exponent_negative = false;
    if (k < number_text.size() && (number_text[k] == '-' || number_text[k] == '+'))
      exponent_negative = number_text[k++] == '-';
    // A double's exponent never goes past a few hundred; more would only ask for
    // runs of zeros that cannot fit any field.
    while (is_digit(k)) exponent = std::min(exponent * 10 + (number_text[k++] - '0'), 1000L);
    if (exponent_negative) exponent = -exponent;
  }
  if (exponent != 0) {
    const std::string all = whole + fraction;
    const long at = static_cast<long>(whole.size()) + exponent;
    if (at >= static_cast<long>(all.size())) {
      whole = all + std::string(static_cast<std::size_t>(at) - all.size(), '0');
      fraction.clear();
    } else if (at <= 0) {
      whole.clear();
      fraction = Join({std::string(static_cast<std::size_t>(-at), '0'), all});
    } else {
      whole = all.substr(0, static_cast<std::size_t>(at));
      fraction = all.substr(static_cast<std::size_t>(at));
    }
  }
  StripLeadingZeros(whole);
  Digits digits{whole, fraction};
  RoundTo(digits, decimals);

  // Right to left; the first character without room turns the leftmost
  // position into the overflow mark and ends the writing.
  std::string out(picture.size(), ' ');
  std::size_t free = out.size();
  bool overflow = false;
  auto put = [&](char c) {
    if (overflow) return;
    if (free == 0) {
      if (!out.empty()) out[0] = '%';
      overflow = true;
      return;
    }
    out[--free] = c;
  };
  for (auto it = digits.fraction.rbegin(); it != digits.fraction.rend(); ++it) put(*it);
  if (point) put('.');
  for (std::size_t k = 0; k < digits.whole.size(); ++k) {
    if (grouping && k > 0 && k % 3 == 0) put(',');
    put(digits.whole[digits.whole.size() - 1 - k]);
  }
  if (digits.whole.empty() && whole_positions > 0) put('0');
  if (dollar) put('$');
  if (negative) {
    put('-');
  } else if (plus) {
    put('+');
  }
  if (!overflow && stars) std::fill(out.begin(), out.begin() + static_cast<long>(free), '*');
  return out;
}

std::string FieldPicture(int width, int decimals, bool currency) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t d = static_cast<std::size_t>(std::max(decimals, 0));
  std::string picture(w, '#');
  if (d > 0 && d + 2 <= w) {
    picture[w - d - 2] = ',';
    picture[w - d - 1] = '.';
  } else if (d == 0 && w > 0) {
    picture[w - 1] = ',';
  }
  if (currency && w >= 2) picture.replace(0, 2, "$$");
  return picture;
}

}  // namespace morvale
