/*
 * Turns figures, months and strings into the text forms that the exports write. Both money
 * functions go through FormatReport and differ in the picture and its thousands separators, so one
 * figure rounds the same way in each. CsvRecord passes each field through CsvField, so its callers
 * hand over raw, unquoted text.
 */
#include "export/formats.h"

#include <cstdio>

#include "console/picture.h"

namespace morvale {

std::string MoneyText(double value) {
  // The table's own report picture, wide enough for every figure, rounds the same
  // way as the table columns do.
  std::string text = FormatReport("#################.##", {value});
  // The picture is wider than most figures, and the blanks it leaves on the left would otherwise
  // end up inside CSV fields and JSON numbers.
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string DateText(const CalendarMonth& month) {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d", month.year, month.month);
  return text;
}

std::string GroupedMoney(double value) {
  std::string text = FormatReport("###,###,###,###.##", {value});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string MonthYearText(const CalendarMonth& month) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%04d", month.month, month.year);
  return text;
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
