/*
 * Fills a picture template in one pass from left to right. ReportPicture copies plain text as it
 * stands; at each "#" ScanField measures the field and FormatField turns the next value into text
 * for it. Rounding works on decimal digits, not on binary arithmetic.
 */
#include "amortization/report_picture.h"

#include <cmath>
#include <cstdio>

namespace morvale {
namespace {

struct Field {
  size_t start = 0;
  size_t width = 0;
  int decimals = 0;
  bool grouping = false;
};

// A field starts at "#" and runs over "#" and "," and one "." that a "#" follows.
Field ScanField(std::string_view t, size_t start) {
  Field f;
  f.start = start;
  size_t i = start;
  bool point = false;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '#') {
      if (point) ++f.decimals;
    } else if (c == ',' && !point) {
      // Commas count towards the width, so "##,###,###.##" is 13 wide with 2 decimals. A comma
      // after the point ends the field instead.
      f.grouping = true;
    } else if (c == '.' && !point && i + 1 < t.size() && t[i + 1] == '#') {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  f.width = i - start;
  return f;
}

// The magnitude rounded half away from zero to `decimals`, from its exact decimal
// expansion (a float widened to double is exact, and so is this text of it).
std::string FormatField(double value, const Field& f) {
  const bool negative = std::signbit(value) && value != 0.0;
  char buf[512];
  // The largest double has 309 integer digits; with the point and 60 decimals that is 370
  // characters, which fits the buffer.
  std::snprintf(buf, sizeof buf, "%.60f", std::fabs(value));
  std::string exact = buf;
  const size_t dot = exact.find('.');
  std::string digits = exact.substr(0, dot) + exact.substr(dot + 1, static_cast<size_t>(f.decimals));
  // The first dropped digit decides alone: the double nearest 2.675 is 2.67499..., so two decimals
  // give 2.67.
  const bool up = exact[dot + 1 + static_cast<size_t>(f.decimals)] >= '5';
  if (up) {
    // Carries through nines: 9.996 to two decimals goes from "999" to "1000", which splits into 10
    // and 00.
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
    if (i < 0) digits.insert(digits.begin(), '1');
    else ++digits[static_cast<size_t>(i)];
  }
  std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(f.decimals));
  const std::string fraction = digits.substr(integer.size());
  const size_t nonzero = integer.find_first_not_of('0');
  integer = nonzero == std::string::npos ? "" : integer.substr(nonzero);
  const bool has_integer_positions =
      f.decimals == 0 || f.width > static_cast<size_t>(f.decimals) + 1;
  if (integer.empty() && has_integer_positions) integer = "0";
  if (f.grouping) {
    for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) {
      integer.insert(static_cast<size_t>(i), ",");
    }
  }
  std::string out = (negative ? "-" : "") + integer;
  if (f.decimals > 0) out += "." + fraction;
  if (out.size() <= f.width) return std::string(f.width - out.size(), ' ') + out;
  // Up to four characters too many, the number is kept behind a "%": 12345.6 in "##.##" gives
  // "%12345.60". Beyond that it turns to exponent form, 1234567.5 giving "%1.23E+06".
  if (out.size() <= f.width + 4) return "%" + out;
  std::snprintf(buf, sizeof buf, "%%%.*E", f.decimals, value);
  return buf;
}

}  // namespace

std::string ReportPicture(std::string_view tmpl, const std::vector<double>& values) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  while (i < tmpl.size()) {
    if (tmpl[i] == '#') {
      // With the values used up, output stops here and the text after this field is dropped too.
      if (next == values.size()) break;
      const Field f = ScanField(tmpl, i);
      out += FormatField(values[next++], f);
      i += f.width;
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

}  // namespace morvale
