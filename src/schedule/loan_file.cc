/*
 * Converts a loan's header texts and extra payment periods to the bytes of its file and back, and
 * names that file. Writing is strict: EncodeLoanFile quotes every text through AppendItem, so
 * SplitLine gets it back as one item. Reading is tolerant: DecodeLoanFile cuts the bytes into
 * lines, splits each into items, tests the dates before the amount, and records a reason for what
 * it refuses instead of failing. The functions keep no state between calls; faults travel as
 * texts, where an empty one means accepted.
 */
#include "schedule/loan_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/entry_limits.h"
#include "forms/field_text.h"
#include "schedule/text_number.h"

namespace morvale {

namespace {

constexpr std::size_t kAmountWidth = 9;  // the AMT fields of the extra payment form

// Each replaced character becomes exactly one other, so a text keeps its length and its column
// positions in the form field.
void AppendItem(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') {
      out += '\'';
    } else if (c == '\r' || c == '\n' || c == '\0') {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

// `two` must hold at least two characters, which DatesFault ensures by testing the length first.
bool IsMonth(std::string_view two) {
  return (two[0] == '0' && two[1] >= '1' && two[1] <= '9') ||
         (two[0] == '1' && two[1] >= '0' && two[1] <= '2');
}

// Why the dates text is not a period's, or "" when it is one.
std::string DatesFault(std::string_view dates) {
  // The tests below rely on this one: they cut at fixed positions, and FileYearFault converts its
  // four characters without checking for digits.
  if (dates.size() != 12 || !schedule_text::OnlyCharacters(dates, "0123456789")) {
    return "dates " + QuotedFileText(dates) + " are not twelve digits yyyymmyyyymm";
  }
  // Tested before the months, since a text of twelve nines would otherwise be reported as month
  // 99.
  if (dates.starts_with("9999")) return "dates " + QuotedFileText(dates) + " are the end marker";
  // In "200703200802" the months are 03 at position 4 and 02 at position 10, the years 2007 at 0
  // and 2008 at 6. The two dates are not compared with each other.
  for (std::size_t at : {std::size_t{4}, std::size_t{10}}) {
    if (!IsMonth(dates.substr(at, 2))) {
      return "month " + std::string(dates.substr(at, 2)) + " is outside 01 to 12";
    }
  }
  for (std::size_t at : {std::size_t{0}, std::size_t{6}}) {
    if (std::string fault = FileYearFault(dates.substr(at, 4)); !fault.empty()) return fault;
  }
  return {};
}

// The amount as the AMT field would hold it, or why it is no money text.
std::optional<std::string> AmountText(std::string_view amount, std::string& fault) {
  // Only trailing blanks are left out of the width; leading ones count. "1234.50" followed by five
  // blanks passes with 7 characters, while three blanks before it make 10 and refuse it.
  const std::size_t end = amount.find_last_not_of(' ');
  const std::string_view used = end == std::string_view::npos ? "" : amount.substr(0, end + 1);
  if (used.size() > kAmountWidth) {
    fault = "amount " + QuotedFileText(used) + " is wider than its 9 characters";
    return std::nullopt;
  }
  if (!schedule_text::OnlyCharacters(used, " +-.,0123456789")) {
    fault = "amount " + QuotedFileText(used) + " is not a number";
    return std::nullopt;
  }
  const double value = LeadingNumber(WithoutCommas(used));
  if (value < 0 || value > kExtraLimit.max) {
    fault = "amount " + QuotedFileText(used) + " is outside " + LimitText(kExtraLimit);
    return std::nullopt;
  }
  // Returns the text as it stood, leading blanks and commas included, not the number formatted
  // again. The cut can only remove trailing blanks, because the used part fits the width.
  return std::string(amount.substr(0, kAmountWidth));
}

// Splits one line into its items; `open_quote` tells whether a quote ran to its end.
std::vector<std::string> SplitLine(std::string_view line, bool& open_quote) {
  // The result has at least one item, an empty one for an empty line, so callers may read items[0]
  // unchecked. A comma at the end of the line adds an empty item: `a,` gives "a" and "".
  open_quote = false;
  std::vector<std::string> items;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string item;
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        item.assign(line.substr(i + 1));
        i = line.size();
        open_quote = true;
      } else {
        item.assign(line.substr(i + 1, close - i - 1));
        i = line.find(',', close + 1);
        if (i == std::string_view::npos) i = line.size();
      }
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      item.assign(line.substr(i, end - i));
      i = end;
    }
    items.push_back(std::move(item));
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return items;
}

void Drop(DecodedLoanFile& file, int line, int last_line, std::string why) {
  file.skipped_lines += last_line - line + 1;
  if (file.dropped.size() < DecodedLoanFile::kMaxNamedDrops) {
    file.dropped.push_back(DroppedLine{line, last_line, std::move(why)});
  }
}

// Splits the bytes into lines at CR LF, LF or a lone CR.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Empty lines in the middle are kept so that an index plus one is the line number in the file; a
  // final line end adds no empty line. The views point into `bytes`, which must outlive them.
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

// A NUL ends a text wherever a number is read from it as C text ("  1\0,000.00" would
// read as 1.00), and no program writes one: the line cannot be read.
bool HoldsNul(std::string_view line) { return line.find('\0') != std::string_view::npos; }

constexpr const char* kNulFault = "holds a NUL byte";

}  // namespace

std::string QuotedFileText(std::string_view text) {
  constexpr std::size_t kShown = 24;
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "''";
  text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
  if (text.size() > kShown) return "'" + std::string(text.substr(0, kShown)) + "...'";
  return "'" + std::string(text) + "'";
}

// `year` must be digits, as std::stoi throws on other text. For 2100 the last two digits are 00,
// which FourDigitYear turns into 2000, so the year is refused.
std::string FileYearFault(std::string_view year) {
  // The screen shows years in two digits and reads them back through FourDigitYear:
  // any other year would come back in another century on the next save.
  const int value = std::stoi(std::string(year));
  if (schedule_text::FourDigitYear(value % 100) == value) return {};
  return "year " + std::string(year) + " is outside " +
         std::to_string(schedule_text::FourDigitYear(65)) + " to " +
         std::to_string(schedule_text::FourDigitYear(64));
}

std::optional<std::string> LoanFileName(int loan_number) {
  if (loan_number < 0 || loan_number > 99) return std::nullopt;
  char name[16];
  std::snprintf(name, sizeof name, "LOAN%02d.DAT", loan_number);
  return std::string(name);
}

std::string EncodeLoanFile(const LoanFileHeader& header,
                           const std::vector<ExtraPaymentPeriod>& periods) {
  std::string out;
  // This order is the file format: DecodeLoanFile fills LoanFileHeader by position, so changing it
  // here alone would put texts into the wrong fields.
  const std::string_view texts[] = {header.amount,     header.rate,        header.years,
                                    header.start_date, header.description, header.display_by,
                                    header.months};
  bool first = true;
  for (std::string_view text : texts) {
    if (!first) out += ',';
    first = false;
    AppendItem(out, text);
  }
  out += "\r\n";
  for (const ExtraPaymentPeriod& period : periods) {
    AppendItem(out, period.dates);
    out += ',';
    AppendItem(out, period.amount);
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> SplitLoanFileLine(std::string_view line) {
  bool open_quote = false;
  return SplitLine(line, open_quote);
}

DecodedLoanFile DecodeLoanFile(std::string_view bytes, int max_periods) {
  DecodedLoanFile file;
  const std::vector<std::string_view> lines = Lines(bytes);
  std::size_t next = 0;
  if (lines.empty()) {
    file.header_fault = "the file is empty";
  } else {
    bool open_quote = false;
    std::vector<std::string> items = SplitLine(lines[0], open_quote);
    if (items.size() >= 7) {
      file.header =
          LoanFileHeader{items[0], items[1], items[2], items[3], items[4], items[5], items[6]};
      // Only a line with seven items is consumed here. A shorter first line leaves `next` at 0 and
      // goes through the period checks too, so a file that starts with a period keeps it.
      next = 1;
      if (open_quote) file.header_fault = "the loan line leaves a quote open";
      // Replaces the open quote reason when both apply.
      if (HoldsNul(lines[0])) file.header_fault = std::string("the loan line ") + kNulFault;
    } else if (schedule_text::IsBlankText(lines[0])) {
      file.header_fault = "the loan line is empty";
    } else {
      file.header_fault = "the loan line has " + std::to_string(items.size()) + " of its 7 texts";
    }
  }
  for (; next < lines.size(); ++next) {
    const int line = static_cast<int>(next) + 1;
    // Tested before the line is looked at, so once the list is full all remaining lines count as
    // dropped, blank ones included.
    if (static_cast<int>(file.periods.size()) >= max_periods) {
      Drop(file, line, static_cast<int>(lines.size()),
           "past the last of the " + std::to_string(max_periods) + " periods");
      break;
    }
    if (HoldsNul(lines[next])) {
      Drop(file, line, line, std::string("the line ") + kNulFault);
      continue;
    }
    if (schedule_text::IsBlankText(lines[next])) continue;
    bool open_quote = false;
    std::vector<std::string> items = SplitLine(lines[next], open_quote);
    std::string fault = DatesFault(items[0]);
    std::optional<std::string> amount;
    // A missing amount is read as an empty text, and items after the second are ignored. With bad
    // dates the amount is not examined, so the reason reported is the one for the dates.
    if (fault.empty()) amount = AmountText(items.size() > 1 ? items[1] : "", fault);
    if (!amount) {
      Drop(file, line, line, std::move(fault));
      continue;
    }
    file.periods.push_back(ExtraPaymentPeriod{items[0], *amount});
  }
  return file;
}

}  // namespace morvale
