// The listing of a computed table: one engine walks the months of the schedule in
// listing order and hands every row to its sinks. The screen table, the printed
// report and any export are sinks of the same rows; the engine alone decides what a
// row holds, where a listing ends and when a year is complete.
//
// Order of the calls for one month (it matters: a reply given at a screen-full
// pause ends the listing before the month is recorded):
//   comparison by payment number  Show, Record, MonthPassed, [ScreenFull]
//   comparison by month / year    [Show], [ScreenFull], [Record], MonthPassed,
//                                 and when the year ends: Show, Record, [ScreenFull]
//   amortization tables           [Show], [Record], MonthPassed, [ScreenFull],
//                                 and when the year ends: Show, Record, [ScreenFull]
//   comparison, after the last month: Show and Record of the totals line.
//   listed by month or year, when the loan ends before its last calendar year does:
//                                 PartialYear, after the last month (and before the
//                                 comparison's totals line).
// ScreenFull is asked whenever the screen row counter reaches 25; the first sink
// that answers with a reply ends the listing, otherwise the counter goes back to 7.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/computed_loan.h"

namespace morvale {

// The key with which the user left a table: "1" back to the loan entry screen with
// the same values; anything else ("M", "m", ESC, another key) to the main menu. An
// extended key is NUL followed by its scan code.
using TableReply = std::string;

enum class RowKind {
  kMonth,        // one month of the schedule
  kYearTotal,    // the sums of a completed year, listed by month
  kYearRow,      // the sums of a completed year, listed by year
  kTotals,       // the comparison totals line
  kPartialYear,  // the sums of the last, unfinished year: never listed, for exports
};

// The figures of one schedule in a row, for exports. A month row holds the month's
// own; a year row the year's sums, with the balance and the cumulative sums at the
// year's last month. The comparison's regular schedule pays no extra.
struct RowFigures {
  double payment = 0;  // everything paid: interest + principal (the extra included)
  double interest = 0;
  double principal = 0;  // the extra included
  double extra = 0;      // the extra actually paid
  double balance = 0;
  double cumulative_interest = 0;
  double cumulative_principal = 0;
  double pmi = 0;  // the mortgage insurance paid with the payment
};

struct ListingRow {
  RowKind kind = RowKind::kMonth;
  int month = 0;               // payment number m; for year rows the year's last month
  int screen_row = 7;          // where the screen shows it (7..24)
  std::string text;            // the filled template; longer than 80 when a value overflows
  bool line_break = false;     // printed with a line break of its own
  std::vector<double> values;  // the values in template order, for exports
  // The schedule of an amortization table, or the comparison's regular schedule;
  // on the totals line the interest of the line.
  RowFigures figures;
  RowFigures accelerated;     // the comparison's accelerated schedule
  int months = 0;             // year rows: the months of the loan in that year
  double interest_saved = 0;  // the totals line
};

class ListingSink {
 public:
  virtual ~ListingSink() = default;
  // The row is written on the screen.
  virtual void Show(const ListingRow&) {}
  // The screen is full; a reply ends the listing.
  virtual std::optional<TableReply> ScreenFull() { return std::nullopt; }
  // The row goes into the printed copy (or an export).
  virtual void Record(const ListingRow&) {}
  // A month of the listing has passed, also when no row was recorded for it.
  virtual void MonthPassed() {}
  // The loan ended within a calendar year that therefore has no year row.
  virtual void PartialYear(const ListingRow&) {}
};

// The picture templates of one table request. The comparison templates lose and
// regain thousands separators as values grow (AdjustForMonth, AdjustForYear); the
// changes persist for the rest of the request, relistings included.
class TableTemplates {
 public:
  explicit TableTemplates(TableKind kind, DisplayBy by);

  void AdjustForMonth(const ScheduleRow& regular, const ScheduleRow& accelerated);
  void AdjustForYear(const ComparisonYearTotals& sums, double regular_end_balance);

  const std::string& MonthRow() const;  // the month row of the kind and grouping
  const std::string& YearTotal() const;
  const std::string& YearRow() const;
  const std::string& Totals() const { return totals_; }

  // Headers: the column heading lines (one for the comparison, two otherwise).
  std::vector<std::string> Headings() const;

 private:
  TableKind kind_;
  DisplayBy by_;
  // Comparison row templates.
  std::string by_payment_;
  std::string by_month_;
  std::string year_total_;
  std::string year_row_;
  std::string totals_;
};

// Header texts shared by the screen and the printed page header (their figures are
// HeaderFiguresOf the request).
std::string TermText(const TableRequest& request, bool wide_years);

// What a listing is for. Text (the screen and the printed report) keeps the
// tables' own end: classic listed by payment number, the comparison stops after a
// month whose regular interest is 0. Data (CSV, JSON) and every cents listing go on
// until the loan is paid, and make no row text.
enum class ListingUse { kText, kData };

class TableListing {
 public:
  // Computes nothing: the loan comes in computed.
  explicit TableListing(ComputedLoan loan, ListingUse use = ListingUse::kText);
  TableListing(const TableRequest& request, ComparisonSchedule schedule);
  TableListing(const TableRequest& request, AmortizationRows rows);

  TableKind Kind() const { return loan_.kind; }
  const TableRequest& Request() const { return loan_.request; }
  const ComputedLoan& Loan() const { return loan_; }
  const TableTemplates& Templates() const { return templates_; }
  // The payoff time of the comparison's totals line.
  PayoffTime Payoff() const { return loan_.PayoffTimeShown(); }

  // Lists the whole table from month 1, with fresh counters (the template changes of
  // earlier listings stay). Returns the reply that ended it early.
  std::optional<TableReply> Run(std::span<ListingSink* const> sinks);

 private:
  std::optional<TableReply> RunComparison(std::span<ListingSink* const> sinks);
  std::optional<TableReply> RunAmortization(std::span<ListingSink* const> sinks);
  ListingRow MakeRow(RowKind kind, int month, int screen_row, const std::string& tmpl,
                     std::vector<double> values, bool line_break) const;

  ComputedLoan loan_;
  ListingUse use_;
  TableTemplates templates_;
};

// The listing of a request with its loan computed, for sinks without a screen.
// Throws RequestRefused like the schedule functions.
TableListing ComputeTableListing(const TableRequest& request, ListingUse use = ListingUse::kText);

}  // namespace morvale
