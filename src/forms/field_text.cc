#include "forms/field_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/text_helpers.h"

namespace morvale {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The number at the start of `text` (no blanks before it) in the form strtod takes,
// and how many mantissa digits it has; empty when it has none. Copying keeps strtod
// from running past the view and from taking hex, "inf" or "nan".
struct ScannedNumber {
  std::string text;
  std::size_t digits = 0;
};

ScannedNumber ScanNumber(std::string_view text) {
  ScannedNumber number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.text += text[i++];
  while (i < text.size() && IsDigit(text[i])) number.text += text[i++], ++number.digits;
  if (i < text.size() && text[i] == '.') {
    number.text += text[i++];
    while (i < text.size() && IsDigit(text[i])) number.text += text[i++], ++number.digits;
  }
  if (number.digits == 0) return {};
  if (i < text.size() && IsExponentLetter(text[i])) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponent_digits = false;
    while (j < text.size() && IsDigit(text[j])) exponent += text[j++], exponent_digits = true;
    if (exponent_digits) number.text += exponent;
  }
  return number;
}

double Convert(const ScannedNumber& number) {
  return number.digits == 0 ? 0.0 : std::strtod(number.text.c_str(), nullptr);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\0')) ++i;
  const double value = Convert(ScanNumber(text.substr(i)));
  return std::isfinite(value) ? value : 0.0;
}

int16_t WholeNumber(std::string_view text) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  const double rounded = std::nearbyint(LeadingNumber(text));
  if (rounded > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (rounded < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(rounded);
}

std::string WithoutCommas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ',') out += c;
  }
  return out;
}

ParsedNumber ParseNumber(std::string_view input) {
  ParsedNumber result;
  std::string s = TrimRight(input);
  // Leave out what cannot be part of a number, noting where the sign, the point and
  // the exponent stand for the size checks below.
  int signs = 0, sign_pos = 0, point_pos = 0, exp_pos = 0;
  bool digit_seen = false;
  std::size_t i = 0;
  while (i < s.size()) {
    int k = static_cast<int>(kNumberCharacters.find(s[i]));
    k = k < 0 ? 0 : k + 1;
    if (!digit_seen && k >= 15) k = 0;
    if (k <= 1) {
      s.erase(i, 1);
      continue;
    }
    const int pos = static_cast<int>(i) + 1;
    if (k <= 3) {
      if (++signs == 3) break;
      if (exp_pos == 0) sign_pos = pos;
    } else if (k == 4) {
      if (point_pos != 0) break;
      point_pos = pos;
    } else if (k <= 14) {
      digit_seen = true;
    } else {
      if (exp_pos != 0) break;
      exp_pos = pos;
    }
    ++i;
  }
  s.resize(i);

  const int d = point_pos - sign_pos - 1;
  if (d > 308) return result;
  if (exp_pos != 0) {
    const double m0 = std::strtod(s.substr(0, static_cast<size_t>(exp_pos - 1)).c_str(), nullptr);
    const double x =
        std::nearbyint(std::strtod(s.substr(static_cast<size_t>(exp_pos)).c_str(), nullptr));
    const double m = m0 / std::pow(10.0, d - 1);
    const double t = std::fabs(d + x - 1);
    if (!std::isfinite(x) || t > 308 || (t == 308 && std::fabs(m) > 1.79769313486232)) {
      return result;
    }
  }
  // The checks above follow the digit counts; a value that still does not fit (many
  // digits without a point) is refused here rather than shown as infinity.
  const double value = Convert(ScanNumber(s));
  if (!std::isfinite(value)) return result;
  result.value = value;
  result.error = false;
  return result;
}

}  // namespace morvale
