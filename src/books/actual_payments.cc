/*
 * Reads a CSV of payments made into days and positive amounts in cents, accepting three header
 * layouts. ReadActualPayments cuts the text into numbered lines, lets Recognise find the two
 * columns from the header, and turns each record into a RawRow. Only then are the days built, in a
 * second pass, because whether 03/04 means March or April may be told by another row of the file.
 * Whatever cannot be read without doubt is refused with a BadActualFile that carries the line
 * number.
 */
#include "books/actual_payments.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>

namespace morvale {
namespace {

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can have as plain char.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The fields of one CSV record.
std::vector<std::string> SplitRecord(std::string_view line, int number) {
  // Starting with one empty field means that each comma opens the next one: "a,,b" gives three
  // fields and "a," gives two, the last empty.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        // Inside quotes a doubled quote stands for one, so the second is skipped; otherwise it
        // would be taken for the closing quote.
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      // A quote may open in the middle of a field, and the field goes on after it closes: ab"c,d"e
      // is the single field abc,de.
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // The text was cut at line feeds before this, so a quoted field cannot run over to the next
  // line.
  if (quoted) throw BadActualFile(number, "a quoted field is not closed on its line");
  for (std::string& field : fields) field = std::string(Trim(field));
  return fields;
}

// Where the two needed fields stand in each record, counted from 0.
struct Layout {
  ActualSource source;
  std::size_t date = 0;
  std::size_t amount = 0;
};

// When a name occurs twice the first column wins.
std::optional<std::size_t> Column(const std::vector<std::string>& names, std::string_view name) {
  const auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return std::nullopt;
  return static_cast<std::size_t>(at - names.begin());
}

// Compares names in lower case, so the header's capitals do not matter. The hledger test looks for
// txnidx besides date and amount, in any position. The bank layout is held to exactly two columns,
// in either order, so that a file with further columns is refused and not guessed at.
Layout Recognise(const std::vector<std::string>& header, std::string_view line) {
  std::vector<std::string> names;
  for (const std::string& field : header) names.push_back(Lower(field));
  if (Column(names, "txnidx") && Column(names, "date") && Column(names, "amount")) {
    return {ActualSource::kHledgerRegister, *Column(names, "date"), *Column(names, "amount")};
  }
  if (!names.empty() && names[0] == "date" && Column(names, "position")) {
    return {ActualSource::kBeanQuery, 0, *Column(names, "position")};
  }
  if (names.size() == 2 && Column(names, "date") && Column(names, "amount")) {
    return {ActualSource::kBank, *Column(names, "date"), *Column(names, "amount")};
  }
  throw BadActualFile(1, "unknown header " + Quote(line) +
                             ": expected date,amount (a bank's CSV), the CSV of hledger "
                             "register, or of bean-query SELECT date, position");
}

// False for empty text, which is how dates with an empty part, such as "2024--05", are refused.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Does not check for overflow; SplitDate passes at most four digits.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A date as written: the three numbers in their order, and its separator.
struct WrittenDate {
  char separator = '-';
  int first = 0;
  int second = 0;
  int year = 0;
};

// The first separator found, tried in the order dash, slash, dot, must occur exactly twice. The
// year has four digits and stands first with dashes, last otherwise. The other two numbers may
// have one digit: "2024-3-5" and "3/5/2024" both give first 3, second 5, year 2024. Ranges are
// left to ValidDay.
std::optional<WrittenDate> SplitDate(std::string_view text) {
  for (char separator : {'-', '/', '.'}) {
    const std::size_t a = text.find(separator);
    if (a == std::string_view::npos) continue;
    const std::size_t b = text.find(separator, a + 1);
    if (b == std::string_view::npos || text.find(separator, b + 1) != std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view x = text.substr(0, a), y = text.substr(a + 1, b - a - 1),
                           z = text.substr(b + 1);
    if (!AllDigits(x) || !AllDigits(y) || !AllDigits(z)) return std::nullopt;
    if (separator == '-') {
      if (x.size() != 4 || y.size() > 2 || z.size() > 2) return std::nullopt;
      // Year-first dates are stored as month, then day, the same places a month-first slash date
      // uses, so the caller needs to swap only day-first dates.
      return WrittenDate{separator, Number(y), Number(z), Number(x)};
    }
    if (x.size() > 2 || y.size() > 2 || z.size() != 4) return std::nullopt;
    return WrittenDate{separator, Number(x), Number(y), Number(z)};
  }
  return std::nullopt;
}

// The lower bounds are tested before the casts to unsigned; ok() then knows the length of each
// month, so 2024-02-29 passes and 2023-02-29 does not.
bool ValidDay(const Day& day) {
  if (day.month < 1 || day.month > 12 || day.day < 1) return false;
  return std::chrono::year_month_day{std::chrono::year{day.year} /
                                     std::chrono::month{static_cast<unsigned>(day.month)} /
                                     std::chrono::day{static_cast<unsigned>(day.day)}}
      .ok();
}

// Cents of an amount, signed.
std::optional<std::int64_t> ReadAmount(std::string_view text) {
  text = Trim(text);
  // Whatever is not a digit, sign, point, comma or space counts as currency, including each byte
  // of a UTF-8 sign.
  const auto is_symbol = [](char c) {
    return !(c >= '0' && c <= '9') && c != '-' && c != '+' && c != '.' && c != ',' && c != ' ';
  };
  bool negative = false;
  // Called before and after a leading currency, so "-$5" and "$-5" both give -500. After a minus,
  // another sign makes the amount unreadable.
  const auto sign = [&] {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      if (negative) return false;
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    return true;
  };
  if (!sign()) return std::nullopt;
  // A currency before the number ("$877.57", "USD 877.57"), then one after it.
  std::size_t symbol = 0;
  while (symbol < text.size() && is_symbol(text[symbol])) ++symbol;
  text.remove_prefix(symbol);
  text = Trim(text);
  if (!sign()) return std::nullopt;
  std::size_t end = text.size();
  while (end > 0 && is_symbol(text[end - 1])) --end;
  if (end < text.size()) {
    // A currency after the number is set off by a space unless it is a sign like $.
    const bool letters = std::isalpha(static_cast<unsigned char>(text[end])) != 0;
    // "877.57 USD" passes and "877.57USD" does not.
    if (letters && (end == 0 || text[end - 1] != ' ')) return std::nullopt;
    text = Trim(text.substr(0, end));
  }
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  // One or two decimals must follow a point: "5." and "5.125" are refused, not rounded.
  if (point != std::string_view::npos && (decimals.empty() || decimals.size() > 2)) {
    return std::nullopt;
  }
  if (!decimals.empty() && !AllDigits(decimals)) return std::nullopt;
  std::string digits;
  // Commas only between groups of three.
  std::size_t group = 0;
  bool comma_seen = false;
  // group counts the digits since the last comma. At the first comma it may be 1 to 3, at later
  // ones and at the end it must be 3. "1,056" passes with 1 and then 3; "1056,780" fails at its
  // comma with 4, and "877,57", a decimal comma, fails at the end with 2.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const char c = whole[i];
    if (c == ',') {
      if (i == 0 || (comma_seen && group != 3) || (!comma_seen && group > 3)) return std::nullopt;
      comma_seen = true;
      group = 0;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      ++group;
    } else {
      return std::nullopt;
    }
  }
  // Thirteen digits, leading zeros included, keep the cents below 10 to the power 15, well within
  // 64 bits. A number without a whole part, like ".50", is refused here too.
  if (digits.empty() || (comma_seen && group != 3) || digits.size() > 13) return std::nullopt;
  std::int64_t cents = 0;
  for (char c : digits) cents = cents * 10 + (c - '0');
  cents *= 100;
  // The first decimal counts tens of cents, so "877.5" is 87750; "1,056.78" is 105600 + 70 + 8 =
  // 105678.
  if (decimals.size() >= 1) cents += (decimals[0] - '0') * 10;
  if (decimals.size() == 2) cents += decimals[1] - '0';
  return negative ? -cents : cents;
}

// A record before its day is known. The date is also kept as text, for messages that quote it as
// the file has it.
struct RawRow {
  int line = 0;
  std::string date;
  WrittenDate written;
  std::int64_t cents = 0;
};

// Which of the two first numbers of slash dates is the month, told by the file.
DateOrder SlashOrder(const std::vector<RawRow>& rows) {
  const RawRow* day_first = nullptr;
  const RawRow* month_first = nullptr;
  for (const RawRow& row : rows) {
    if (row.written.separator != '/') continue;
    // A number above 12 can be no month: 25/03/2024 shows day first, 03/25/2024 month first. The
    // first row of each kind is kept for the message below.
    if (row.written.first > 12 && day_first == nullptr) day_first = &row;
    if (row.written.second > 12 && month_first == nullptr) month_first = &row;
  }
  // One order cannot fit both rows. The error is put on the later line, where the contradiction
  // shows, and names the earlier one.
  if (day_first != nullptr && month_first != nullptr) {
    const RawRow& later = day_first->line > month_first->line ? *day_first : *month_first;
    const RawRow& earlier = day_first->line > month_first->line ? *month_first : *day_first;
    throw BadActualFile(later.line, "date " + Quote(later.date) + " has its day where line " +
                                        std::to_string(earlier.line) + "'s " + Quote(earlier.date) +
                                        " has its month");
  }
  if (day_first != nullptr) return DateOrder::kDayFirst;
  if (month_first != nullptr) return DateOrder::kMonthFirst;
  // No row settles the order. 03/04/2024 could be either day, so it is refused, while 05/05/2024
  // is the same day both ways.
  for (const RawRow& row : rows) {
    if (row.written.separator == '/' && row.written.first != row.written.second) {
      throw BadActualFile(row.line, "date " + Quote(row.date) +
                                        " could be month/day or day/month; give --date-order "
                                        "mdy or dmy");
    }
  }
  // Reached only when each slash date has two equal numbers or there is none, so either order
  // would do.
  return DateOrder::kMonthFirst;
}

}  // namespace

ActualPayments ReadActualPayments(std::string_view text, DateOrder order) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  std::vector<std::pair<int, std::string_view>> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) {
      throw BadActualFile(number, "a NUL character: this is no CSV text");
    }
    // Blank lines are dropped but still counted, so the numbers in messages match the file. The
    // views point into the caller's text.
    if (!Trim(line).empty()) lines.emplace_back(number, line);
  }
  if (lines.empty()) throw BadActualFile(1, "the file is empty: expected a header row");
  if (lines.front().first != 1) {
    throw BadActualFile(lines.front().first, "the header row must be the first line");
  }
  const Layout layout = Recognise(SplitRecord(lines.front().second, 1), lines.front().second);
  // One more than the higher index, so both lookups below stay in range: columns 1 and 3 need 4
  // fields. Further fields are ignored.
  const std::size_t needed = std::max(layout.date, layout.amount) + 1;

  std::vector<RawRow> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto& [line, record] = lines[i];
    const std::vector<std::string> fields = SplitRecord(record, line);
    if (fields.size() < needed) {
      throw BadActualFile(line, "expected " + std::to_string(needed) + " fields, found " +
                                    std::to_string(fields.size()));
    }
    RawRow row;
    row.line = line;
    row.date = fields[layout.date];
    const std::optional<WrittenDate> written = SplitDate(row.date);
    if (!written) {
      throw BadActualFile(
          line, "date " + Quote(row.date) + " is not YYYY-MM-DD, MM/DD/YYYY or DD.MM.YYYY");
    }
    row.written = *written;
    const std::optional<std::int64_t> cents = ReadAmount(fields[layout.amount]);
    if (!cents) {
      throw BadActualFile(line, "amount " + Quote(fields[layout.amount]) +
                                    " is not an amount of money (like -1,056.78 or 877.57 USD)");
    }
    row.cents = *cents;
    rows.push_back(std::move(row));
  }

  // An order given by the caller holds for slash and dotted dates alike, and SlashOrder is then
  // not asked, so ambiguous dates no longer throw. Left to the file, dotted dates are day first.
  const DateOrder slash = order != DateOrder::kFromFile ? order : SlashOrder(rows);
  const DateOrder dot = order != DateOrder::kFromFile ? order : DateOrder::kDayFirst;
  ActualPayments result;
  result.source = layout.source;
  const RawRow* first_signed = nullptr;
  for (const RawRow& row : rows) {
    const WrittenDate& w = row.written;
    // Built as if the month came first, which is right for dashed dates under any order.
    Day day{w.year, w.first, w.second};
    const DateOrder row_order = w.separator == '/' ? slash : dot;
    if (w.separator != '-' && row_order == DateOrder::kDayFirst)
      day = Day{w.year, w.second, w.first};
    // A given order that does not fit shows here: 25/03/2024 read as month first has month 25.
    if (!ValidDay(day)) throw BadActualFile(row.line, "date " + Quote(row.date) + " is no day");
    // Zero has no sign, so such rows neither set the file's sign nor clash with it, yet they are
    // still kept as payments.
    if (row.cents != 0) {
      if (first_signed == nullptr) {
        first_signed = &row;
      } else if ((row.cents < 0) != (first_signed->cents < 0)) {
        throw BadActualFile(row.line, "amount of the other sign than line " +
                                          std::to_string(first_signed->line) +
                                          "'s: the payments of a file all have one sign");
      }
    }
    // The sign is dropped once it is known to agree, so money out at -877.57 and a payment listed
    // as 877.57 both give 87757. Rows stay in file order.
    result.payments.push_back(ActualPayment{day, row.cents < 0 ? -row.cents : row.cents, row.line});
  }
  return result;
}

}  // namespace morvale
