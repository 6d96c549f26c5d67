// The rows of a listing as JSON objects, one per row the table lists (the rows of
// its printed report), each with the table's own columns:
//   {"kind": "month", "number": 1, "date": "1992-11" | null, <month columns>}
//   {"kind": "year_total", "year": 1992, <the TOTAL line's columns>}   listed by month
//   {"kind": "year", "year": 1992, <year columns>}                     listed by year
//   {"kind": "totals", <the comparison totals line's columns>}
// The columns, in the table's order:
//   comparison months and years: regular_interest, regular_principal,
//     regular_balance, extra, accelerated_interest, accelerated_principal,
//     accelerated_balance; its year totals the same without the balances; its totals
//     line regular_interest, payoff_years, payoff_months, accelerated_interest,
//     interest_saved
//   accelerated months: interest, cumulative_interest, extra, principal,
//     cumulative_principal, balance; years interest, extra, principal, balance; year
//     totals interest, extra, principal
//   plain: the accelerated table's columns without extra
// Money has two decimals, exactly as the table shows it.
#pragma once

#include "export/json_writer.h"
#include "listing/table_listing.h"

namespace morvale {

class JsonRowsSink : public ListingSink {
 public:
  // Writes each row as the next value of `json` (inside an array the caller opened).
  // `kind` is the listing's (TableListing::Kind); the request must outlive the sink.
  JsonRowsSink(JsonWriter& json, const TableRequest& request, TableKind kind, bool has_start);

  void Record(const ListingRow& row) override;

 private:
  JsonWriter& json_;
  const TableRequest& request_;
  TableKind kind_;
  bool has_start_;
};

}  // namespace morvale
