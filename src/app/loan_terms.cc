#include "app/loan_terms.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <limits>

namespace morvale {

std::string StripCommas(std::string_view text, int length) {
  std::string out;
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(length, 0)));
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != ',') out += text[i];
  }
  return out;
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Digits are gathered as text and converted once, so "10.5" is exactly the
  // double nearest to 10.5 and not a sum of rounded parts.
  std::string digits;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else {
      break;
    }
  }
  if (digits.empty() || digits == ".") return 0;
  const double value = std::strtod(digits.c_str(), nullptr);
  return negative ? -value : value;
}

int16_t WholeNumber(std::string_view text) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  const double rounded = std::nearbyint(LeadingNumber(text));
  if (rounded > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (rounded < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(rounded);
}

TableKind KindOf(int loan_screen, std::string_view plain_marker) {
  if (loan_screen == 1) return TableKind::ComparisonTable;
  return plain_marker == "2" ? TableKind::PlainTable : TableKind::AcceleratedTable;
}

TableRequest MakeTableRequest(const LoanTerms& terms, TableKind kind, bool variable_schedule,
                              Arithmetic arithmetic) {
  TableRequest request;
  request.loan_amount = terms.loan_amount;
  request.monthly_rate = terms.monthly_rate;
  request.years = terms.years;
  request.term_months = terms.months;
  request.fixed_extra = terms.fixed_extra;
  request.display_by = static_cast<DisplayBy>(terms.display_by);
  // A listing by payment number may leave the start month blank; its calendar (only
  // used to match extra payment periods) then starts in January.
  request.start_month = terms.start_month == 0 ? int16_t{1} : terms.start_month;
  request.start_year = terms.start_year;
  request.print = terms.print != 0;
  request.single_sheet = terms.single_sheet != 0;
  request.variable_schedule = variable_schedule;
  request.kind = kind;
  request.monthly_payment = static_cast<float>(terms.monthly_payment);
  request.arithmetic = arithmetic;
  request.exact = terms.exact;
  return request;
}

}  // namespace morvale
