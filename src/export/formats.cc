#include "export/formats.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/picture.h"

namespace morvale {
namespace {

// A figure through one of the report pictures, without the picture's leading blanks.
std::string FigureText(std::string_view picture, double value) {
  std::string text = FormatReport(picture, {value});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// Adds one to the last digit of a number's text, carrying over the point.
void AddOneInLastPlace(std::string& text) {
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it == '.') continue;
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  text.insert(text.begin(), '1');
}

}  // namespace

std::string MoneyText(double value) {
  // The table's own report picture, wide enough for every figure, rounds the same way
  // as the table columns do: the exact value, half away from zero. A summary writes
  // dozens of figures, so within the picture's width the same digits come from
  // to_chars, which rounds the exact value too, but half to even: the two differ only
  // on an exact tie, an odd number of eighths.
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e15)) return FigureText("#################.##", value);
  const double eighths = std::ldexp(magnitude, 3);
  const bool tie = eighths == std::floor(eighths) && std::fmod(eighths, 2.0) == 1.0;
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude,
                                 std::chars_format::fixed, tie ? 3 : 2)
                       .ptr;
  std::string text(digits, end);
  if (tie) {
    text.pop_back();  // the 5
    AddOneInLastPlace(text);
  }
  return value < 0 ? "-" + text : text;
}

std::string ZeroPadded(int value, int width) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const bool negative = value < 0;
  const std::string_view shown(digits + (negative ? 1 : 0), end);
  std::string text = negative ? "-" : "";
  const int sign = negative ? 1 : 0;
  if (static_cast<int>(shown.size()) + sign < width) {
    text.append(static_cast<std::size_t>(width - sign) - shown.size(), '0');
  }
  return text += shown;
}

std::string DateText(const CalendarMonth& month) {
  return ZeroPadded(month.year, 4) + '-' + ZeroPadded(month.month, 2);
}

std::string DayText(const PaymentDay& day) {
  return ZeroPadded(day.year, 4) + '-' + ZeroPadded(day.month, 2) + '-' + ZeroPadded(day.day, 2);
}

std::string PaymentDateText(const TableRequest& request, int m) {
  if (request.frequency.Monthly()) return DateText(PaymentMonth(request, m));
  return DayText(PaymentDate(request, m));
}

std::string GroupedMoney(double value) { return FigureText("###,###,###,###.##", value); }

std::string Plural(int count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

std::string TermWords(int months) {
  if (months % 12 == 0) return Plural(months / 12, "year");
  if (months < 12) return Plural(months, "month");
  return Plural(months / 12, "year") + " " + Plural(months % 12, "month");
}

std::string EveryWords(PaymentEvery every) {
  return every == PaymentEvery::kWeek ? "every week" : "every 2 weeks";
}

std::string MonthYearText(const CalendarMonth& month) {
  return ZeroPadded(month.month, 2) + '/' + ZeroPadded(month.year, 4);
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // The extra quote goes in before the character itself: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace morvale
