/*
 * Turns the rows of a listing into CSV records written straight to the stream. Record and
 * PartialYear pick the rows that fit the request's grouping; a picked row gets its two leading
 * cells, WriteFigures appends the money and WriteRecord sends the line out. The header is built
 * apart from the records, from the same kind, grouping and insurance setting, so a column changed
 * in one must change in the other. Rows do not write the header themselves: WriteHeader has to be
 * called before the first one.
 */
#include "export/csv_sink.h"

#include <ostream>
#include <string_view>

#include "amortization/loan_summary.h"
#include "export/formats.h"

namespace morvale {
namespace {

constexpr std::string_view kMoneyColumns[] = {"payment",
                                              "interest",
                                              "principal",
                                              "extra",
                                              "balance",
                                              "cumulative_interest",
                                              "cumulative_principal"};

void AddMoney(std::vector<std::string>& fields, const RowFigures& f) {
  // The same order as kMoneyColumns, since nothing but position ties a value to its name.
  for (double value : {f.payment, f.interest, f.principal, f.extra, f.balance,
                       f.cumulative_interest, f.cumulative_principal}) {
    fields.push_back(MoneyText(value));
  }
}

}  // namespace

std::vector<std::string> CsvHeader(TableKind kind, DisplayBy by, bool insured) {
  std::vector<std::string> header;
  if (by == DisplayBy::ByYear) {
    header = {"year", "months"};
  } else {
    header = {"number", "date"};
  }
  if (kind == TableKind::ComparisonTable) {
    for (std::string_view prefix : {"regular_", "accelerated_"}) {
      for (std::string_view column : kMoneyColumns) {
        header.push_back(std::string(prefix) + std::string(column));
      }
    }
  } else {
    header.insert(header.end(), std::begin(kMoneyColumns), std::end(kMoneyColumns));
  }
  // The pmi names follow the money columns of both schedules, as WriteFigures appends them: a
  // comparison has 2 + 14 = 16 columns, 18 when insured, the other tables 9 or 10.
  if (insured && kind == TableKind::ComparisonTable) {
    header.insert(header.end(), {"regular_pmi", "accelerated_pmi"});
  } else if (insured) {
    header.push_back("pmi");
  }
  return header;
}

CsvSink::CsvSink(std::ostream& out, const TableRequest& request, TableKind kind, bool has_start)
    : out_(out), request_(request), kind_(kind), has_start_(has_start) {}

void CsvSink::WriteHeader() {
  WriteRecord(CsvHeader(kind_, request_.display_by, request_.insurance.Active()));
}

void CsvSink::Record(const ListingRow& row) {
  if (request_.display_by == DisplayBy::ByYear) {
    if (row.kind == RowKind::kYearRow) WriteYear(row);
    return;
  }
  // Year totals and the comparison totals are passed over, so that summing the interest column
  // counts no month twice.
  if (row.kind != RowKind::kMonth) return;
  std::vector<std::string> fields;
  fields.push_back(std::to_string(row.month));
  // Without a start date the cell stays, empty, to keep the figures under their names.
  fields.push_back(has_start_ ? PaymentDateText(request_, row.month) : std::string());
  WriteFigures(fields, row);
  WriteRecord(fields);
}

void CsvSink::PartialYear(const ListingRow& row) {
  // Listed otherwise, the months of the unfinished year have records of their own.
  if (request_.display_by == DisplayBy::ByYear) WriteYear(row);
}

void CsvSink::WriteYear(const ListingRow& row) {
  std::vector<std::string> fields;
  fields.push_back(std::to_string(PaymentMonth(request_, row.month).year));
  fields.push_back(std::to_string(row.months));
  WriteFigures(fields, row);
  WriteRecord(fields);
}

void CsvSink::WriteFigures(std::vector<std::string>& fields, const ListingRow& row) const {
  AddMoney(fields, row.figures);
  if (kind_ == TableKind::ComparisonTable) AddMoney(fields, row.accelerated);
  if (!request_.insurance.Active()) return;
  fields.push_back(MoneyText(row.figures.pmi));
  if (kind_ == TableKind::ComparisonTable) fields.push_back(MoneyText(row.accelerated.pmi));
}

void CsvSink::WriteRecord(const std::vector<std::string>& fields) { out_ << CsvRecord(fields); }

}  // namespace morvale
