/*
 * Writes listing rows as JSON objects whose keys depend on the table and the kind of row. Record
 * looks up the list of names for the row, writes what identifies it (kind, then number and date,
 * or year), and pairs the names with the last of the row's values. The pmi figures come from the
 * row's figures instead and are added at the end. Names and values meet by position alone, so the
 * name lists have to follow the order in which the listing fills its values.
 */
#include "export/json_rows_sink.h"

#include <cmath>
#include <span>
#include <string_view>

#include "amortization/loan_summary.h"
#include "export/formats.h"

namespace morvale {
namespace {

// The names of a row's figures: the last values of the row in template order (the
// payment number, the month and year, or the two-digit year stand before them).
// Names starting with '#' are whole numbers.
using Names = std::span<const std::string_view>;

// Each list is matched to the end of the row's values. A name added or left out therefore shifts
// every name before it to another value, and the JSON stays well formed while the figures are
// wrong.
constexpr std::string_view kComparisonMonth[] = {
    "regular_interest",     "regular_principal",     "regular_balance",    "extra",
    "accelerated_interest", "accelerated_principal", "accelerated_balance"};
constexpr std::string_view kComparisonYearTotal[] = {"regular_interest", "regular_principal",
                                                     "extra", "accelerated_interest",
                                                     "accelerated_principal"};
constexpr std::string_view kComparisonTotals[] = {"regular_interest", "#payoff_years",
                                                  "#payoff_months", "accelerated_interest",
                                                  "interest_saved"};
constexpr std::string_view kAcceleratedMonth[] = {"interest",  "cumulative_interest",  "extra",
                                                  "principal", "cumulative_principal", "balance"};
constexpr std::string_view kAcceleratedYear[] = {"interest", "extra", "principal", "balance"};
constexpr std::string_view kAcceleratedYearTotal[] = {"interest", "extra", "principal"};
constexpr std::string_view kPlainMonth[] = {"interest", "cumulative_interest", "principal",
                                            "cumulative_principal", "balance"};
constexpr std::string_view kPlainYear[] = {"interest", "principal", "balance"};
constexpr std::string_view kPlainYearTotal[] = {"interest", "principal"};

struct TableRowNames {
  TableKind table;
  RowKind row;
  Names names;
};
// A row kind a table has no entry for is named as that table's month rows.
constexpr TableRowNames kRowNames[] = {
    {TableKind::ComparisonTable, RowKind::kMonth, kComparisonMonth},
    {TableKind::ComparisonTable, RowKind::kYearTotal, kComparisonYearTotal},
    {TableKind::ComparisonTable, RowKind::kTotals, kComparisonTotals},
    {TableKind::AcceleratedTable, RowKind::kMonth, kAcceleratedMonth},
    {TableKind::AcceleratedTable, RowKind::kYearTotal, kAcceleratedYearTotal},
    {TableKind::AcceleratedTable, RowKind::kYearRow, kAcceleratedYear},
    {TableKind::PlainTable, RowKind::kMonth, kPlainMonth},
    {TableKind::PlainTable, RowKind::kYearTotal, kPlainYearTotal},
    {TableKind::PlainTable, RowKind::kYearRow, kPlainYear},
};

Names NamesOf(TableKind kind, RowKind row) {
  // Remembers the table's month names while the search for the exact row kind goes on. A
  // comparison listed by year has no kYearRow entry, so it ends up with the seven names of
  // kComparisonMonth, balances included.
  Names month = kPlainMonth;
  for (const TableRowNames& entry : kRowNames) {
    if (entry.table != kind) continue;
    if (entry.row == row) return entry.names;
    if (entry.row == RowKind::kMonth) month = entry.names;
  }
  return month;
}

// NameIn gives an empty name for a value it does not find, so a new row kind needs an entry here
// or its "kind" is written as "".
constexpr EnumName<RowKind> kKindNames[] = {
    {RowKind::kMonth, "month"},
    {RowKind::kYearTotal, "year_total"},
    {RowKind::kYearRow, "year"},
    {RowKind::kTotals, "totals"},
    {RowKind::kPartialYear, "partial_year"},
};

}  // namespace

JsonRowsSink::JsonRowsSink(JsonWriter& json, const TableRequest& request, TableKind kind,
                           bool has_start)
    : json_(json), request_(request), kind_(kind), has_start_(has_start) {}

void JsonRowsSink::Record(const ListingRow& row) {
  const Names names = NamesOf(kind_, row.kind);
  // A row with too few values is left out whole, before its object is begun. This also keeps the
  // unsigned subtraction for `first` from wrapping around.
  if (row.values.size() < names.size()) return;
  json_.BeginObject();
  json_.Key("kind").String(NameIn(kKindNames, row.kind));
  switch (row.kind) {
    case RowKind::kMonth:
      json_.Key("number").Integer(row.month);
      json_.Key("date");
      // The key is written either way, so month objects have the same members with and without a
      // start date.
      if (has_start_) {
        json_.String(PaymentDateText(request_, row.month));
      } else {
        json_.Null();
      }
      break;
    case RowKind::kYearTotal:
    case RowKind::kYearRow:
      json_.Key("year").Integer(PaymentMonth(request_, row.month).year);
      break;
    default:
      break;
  }
  // Skips the leading values that have no name here: with 5 names and 8 values, first is 3 and
  // values[3] to values[7] are written.
  const std::size_t first = row.values.size() - names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const double value = row.values[first + i];
    if (names[i].starts_with('#')) {
      // The marker is cut from the key, and the value is rounded rather than truncated:
      // "#payoff_years" with 14.0 becomes "payoff_years": 14, not 14.00.
      json_.Key(names[i].substr(1)).Integer(std::llround(value));
    } else {
      json_.Key(names[i]).Money(value);
    }
  }
  // These are no part of `values`, so insurance leaves the count behind `first` unchanged. The
  // totals line gets no pmi.
  if (request_.insurance.Active() && row.kind != RowKind::kTotals) {
    if (kind_ == TableKind::ComparisonTable) {
      json_.Key("regular_pmi").Money(row.figures.pmi);
      json_.Key("accelerated_pmi").Money(row.accelerated.pmi);
    } else {
      json_.Key("pmi").Money(row.figures.pmi);
    }
  }
  json_.EndObject();
}

}  // namespace morvale
