/*
 * Turns the loan entry screen's choice and its loan values into the TableRequest from which a
 * table is produced: KindOf settles the kind, and MakeTableRequest copies the values in and
 * resolves the blank start month and the plain marker.
 */
#include "app/loan_terms.h"

namespace morvale {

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
  // The months must already be the whole term here: a loan of 2 years 6 months has to arrive as
  // 30, not 6.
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
  // The marker -1 is not money, so both the float extra and its exact cents become 0. A comparison
  // table keeps its kind.
  if (terms.fixed_extra == kPlainExtraMarker) {
    if (kind == TableKind::AcceleratedTable) request.kind = TableKind::PlainTable;
    request.fixed_extra = 0;
    request.exact.fixed_extra_cents = 0;
  }
  return request;
}

}  // namespace morvale
