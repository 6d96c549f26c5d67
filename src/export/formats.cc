#include "export/formats.h"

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

// A number with leading zeros to the width ("%0*d": a wider number keeps its digits).
std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

}  // namespace

std::string MoneyText(double value) {
  // The table's own report picture, wide enough for every figure, rounds the same
  // way as the table columns do.
  return FigureText("#################.##", value);
}

std::string DateText(const CalendarMonth& month) {
  return Padded(month.year, 4) + '-' + Padded(month.month, 2);
}

std::string DayText(const PaymentDay& day) {
  return Padded(day.year, 4) + '-' + Padded(day.month, 2) + '-' + Padded(day.day, 2);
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

std::string MonthYearText(const CalendarMonth& month) {
  return Padded(month.month, 2) + '/' + Padded(month.year, 4);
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
