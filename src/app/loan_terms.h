// The loan values of the loan entry screen, read from its field texts (by the
// readers of forms/field_text.h), and the table request made of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "amortization/calculation.h"

namespace morvale {

// The fixed extra with which the loan entry screen marks a table without extras.
inline constexpr float kPlainExtraMarker = -1.0f;

struct LoanTerms {
  int16_t loan_number = 0;     // LOANNBR, 0-99; 0 means no file
  float loan_amount = 0;       // MORTAMT without its commas
  float monthly_rate = 0;      // INTRATE / 1200
  int16_t years = 0;           // YEARS
  int16_t months = 0;          // MONTHS; after the term check the term in months
  int16_t display_by = 0;      // SEL2: 1 by month, 2 by year, 3 by payment number
  int16_t start_month = 0;     // SMONTH
  int16_t start_year = 0;      // SYEAR, two digits
  int16_t print = 0;           // 1 when PRINT is "Y"
  int16_t single_sheet = 0;    // 1 when SSINGLE is "Y"
  float fixed_extra = 0;       // AMTEXTRA; kPlainExtraMarker on the plain-table screen
  double monthly_payment = 0;  // the last computed payment, in the arithmetic in use
  ExactTerms exact;            // amount, rate and fixed extra as their fields show them
};

// The table kind of the loan entry screen in use: screen 1 the comparison table,
// screen 2 the accelerated table, or the plain table with the marker "2".
TableKind KindOf(int loan_screen, std::string_view plain_marker);

// The complete request for ProduceTable. The periods of a variable schedule are
// the caller's to add. A blank start month (accepted when listing by payment number)
// is handed over as January. The plain marker is handed over as a plain table (an
// accelerated one) or a table without a fixed extra.
TableRequest MakeTableRequest(const LoanTerms& terms, TableKind kind, bool variable_schedule,
                              Arithmetic arithmetic);

}  // namespace morvale
