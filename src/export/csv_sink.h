// The CSV of a listing (RFC 4180, CR LF line ends), one header row and then:
// listed by month or by payment number, one row per month
//   number,date,payment,interest,principal,extra,balance,cumulative_interest,
//   cumulative_principal
// listed by year, one row per calendar year, the last, unfinished one included
//   year,months,payment,interest,principal,extra,balance,cumulative_interest,
//   cumulative_principal
// For the comparison the money columns come twice, prefixed "regular_" and
// "accelerated_". The date is YYYY-MM, empty without a start date; `months` counts
// the loan's calendar months in the year (not its payments). Payment is everything
// paid (interest + principal, the extra included), extra the extra actually paid; a
// year row holds the year's sums as the table sums them, with the balance and the
// cumulative sums of its last month. Money has two decimals and no thousands separators.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "listing/table_listing.h"

namespace morvale {

// The header names of the kind's CSV in the request's grouping.
// With mortgage insurance (`insured`) each schedule's pmi column follows the others.
std::vector<std::string> CsvHeader(TableKind kind, DisplayBy by, bool insured = false);

class CsvSink : public ListingSink {
 public:
  // `kind` is the listing's (TableListing::Kind). The request must outlive the sink.
  CsvSink(std::ostream& out, const TableRequest& request, TableKind kind, bool has_start);

  void WriteHeader();
  void Record(const ListingRow& row) override;
  void PartialYear(const ListingRow& row) override;

 private:
  void WriteYear(const ListingRow& row);
  void WriteFigures(std::vector<std::string>& fields, const ListingRow& row) const;
  void WriteRecord(const std::vector<std::string>& fields);

  std::ostream& out_;
  const TableRequest& request_;
  TableKind kind_;
  bool has_start_;
};

}  // namespace morvale
