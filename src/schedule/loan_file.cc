#include "schedule/loan_file.h"

#include <cstdio>

#include "console/entry_limits.h"
#include "forms/field_text.h"
#include "schedule/text_number.h"

namespace morvale {

namespace {

constexpr std::size_t kAmountWidth = 9;  // the AMT fields of the extra payment form

void AppendItem(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') {
      out += '\'';
    } else if (c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
}

bool IsMonth(std::string_view two) {
  return (two[0] == '0' && two[1] >= '1' && two[1] <= '9') ||
         (two[0] == '1' && two[1] >= '0' && two[1] <= '2');
}

bool IsDatesText(std::string_view dates) {
  return dates.size() == 12 && schedule_text::OnlyCharacters(dates, "0123456789") &&
         !dates.starts_with("9999") && IsMonth(dates.substr(4, 2)) && IsMonth(dates.substr(10, 2));
}

// The amount as the AMT field would hold it, or nullopt when it is no money text.
std::optional<std::string> AmountText(std::string_view amount) {
  const std::size_t end = amount.find_last_not_of(' ');
  const std::string_view used = end == std::string_view::npos ? "" : amount.substr(0, end + 1);
  if (used.size() > kAmountWidth) return std::nullopt;
  if (!schedule_text::OnlyCharacters(used, " +-.,0123456789")) return std::nullopt;
  const double value = LeadingNumber(WithoutCommas(used));
  if (value < 0 || value > kExtraLimit.max) return std::nullopt;
  return std::string(amount.substr(0, kAmountWidth));
}

// Splits the bytes into lines at CR LF, LF or a lone CR.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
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

}  // namespace

std::optional<std::string> LoanFileName(int loan_number) {
  if (loan_number < 0 || loan_number > 99) return std::nullopt;
  char name[16];
  std::snprintf(name, sizeof name, "LOAN%02d.DAT", loan_number);
  return std::string(name);
}

std::string EncodeLoanFile(const LoanFileHeader& header,
                           const std::vector<ExtraPaymentPeriod>& periods) {
  std::string out;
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

DecodedLoanFile DecodeLoanFile(std::string_view bytes, int max_periods) {
  DecodedLoanFile file;
  const std::vector<std::string_view> lines = Lines(bytes);
  std::size_t next = 0;
  if (!lines.empty()) {
    std::vector<std::string> items = SplitLoanFileLine(lines[0]);
    if (items.size() >= 7) {
      file.header =
          LoanFileHeader{items[0], items[1], items[2], items[3], items[4], items[5], items[6]};
      next = 1;
    }
  }
  for (; next < lines.size(); ++next) {
    if (static_cast<int>(file.periods.size()) >= max_periods) {
      file.skipped_lines += static_cast<int>(lines.size() - next);
      break;
    }
    std::vector<std::string> items = SplitLoanFileLine(lines[next]);
    std::optional<std::string> amount = AmountText(items.size() > 1 ? items[1] : "");
    if (!IsDatesText(items[0]) || !amount) {
      ++file.skipped_lines;
      continue;
    }
    file.periods.push_back(ExtraPaymentPeriod{items[0], *amount});
  }
  return file;
}

}  // namespace morvale
