/*
 * Walks a computed loan month by month and hands finished rows to the sinks. Run picks the
 * comparison or the amortization walk; both build rows with MakeRow, which fills a picture from
 * TableTemplates, and both share RowCounter for the screen row and the pause. Year rows come from
 * the loan's list of years, taken in step with the months that end one. A sink's reply at a pause
 * stops the walk and becomes the result; an empty result means the listing reached its end.
 */
#include "listing/table_listing.h"

#include <cassert>
#include <optional>
#include <utility>

#include "console/picture.h"

namespace morvale {
namespace {

// In the comparison pictures the columns line up, so one set of separator positions serves the
// month, year total and year rows. A change of width here must be carried over to the position
// constants below.
constexpr const char* kCmpHeadPayment =
    "Pmt #  Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal";
constexpr const char* kCmpHeadDate =
    "Date   Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal";
constexpr const char* kCmpRowPayment =
    "###  ###,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##";
constexpr const char* kCmpRowMonth =
    "##/## ##,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##";
constexpr const char* kCmpYearTotal =
    "TOT#####,###.## ###,###.##           ##,###.## ###,###.## ###,###.##            ";
constexpr const char* kCmpYearRow =
    "##   ###,###.## ###,###.## ###,###.## #####.## ###,###.## ###,###.## ####,###.##";
constexpr const char* kCmpTotals =
    "TOT#####,###.##    Pd off: ## Yrs ## Mths    #####,###.##   Saved:#####,###.##  ";

constexpr const char* kAccHead1 =
    "        ******** Interest *****           ********* Principal *****          End";
constexpr const char* kPlainHead1 =
    "             ******** Interest *****      ********* Principal *****          End";
constexpr const char* kAccHead2Date =
    "Date          Paid   Cumulative     Extra         Paid   Cumulative      Balance";
constexpr const char* kAccHead2Payment =
    "Pmt#          Paid   Cumulative     Extra         Paid   Cumulative      Balance";
constexpr const char* kPlainHead2Date =
    "Pmt#  Date         Paid   Cumulative              Paid   Cumulative      Balance";
constexpr const char* kPlainHead2Payment =
    "Pmt#          Paid   Cumulative                   Paid   Cumulative      Balance";
constexpr const char* kAccRowMonth =
    "##/##  ####,###.##  ####,###.## ##,###.##  ####,###.##  ####,###.##  ####,###.##";
constexpr const char* kAccRowPayment =
    "####   ####,###.##  ####,###.## ##,###.##  ####,###.##  ####,###.##  ####,###.##";
constexpr const char* kPlainRowMonth =
    "###  ##/##  ####,###.##  ####,###.##       ####,###.##  ####,###.##  ####,###.##";
constexpr const char* kPlainRowPayment =
    "####   ####,###.##  ####,###.##            ####,###.##  ####,###.##  ####,###.##";
constexpr const char* kAccYearTotal =
    "TOTAL #####,###.##              ##,###.##  ####,###.##                          ";
constexpr const char* kPlainYearTotal =
    "TOTAL      #####,###.##                    ####,###.##                          ";
constexpr const char* kPlainYearRow =
    "     ##    #####,###.##                    ####,###.##               ####,###.##";
// The plain year row with the extra sum under the Extra heading, columns 33-41.
constexpr const char* kAccYearRow =
    "     ##    #####,###.##         ##,###.##  ####,###.##               ####,###.##";

// Separator positions of the comparison templates, 1-based.
constexpr int kRegularInterestPos = 9;
// Counted from the picture: the interest field ends in column 15, a space follows, three digit
// places fill 17 to 19, and the comma stands in 20.
constexpr int kRegularPrincipalPos = 20;
constexpr int kRegularBalancePos = 31;
constexpr int kAcceleratedInterestPos = 51;
constexpr int kAcceleratedPrincipalPos = 62;
constexpr int kAcceleratedBalancePos = 74;

// Swapping a comma for '#' keeps the row's width and gains a digit place: "###,###.##" and
// "#######.##" are both 10 columns, with six and seven places before the point.
void SetAt(std::string& tmpl, int pos, char c) {
  assert(pos >= 1 && pos <= static_cast<int>(tmpl.size()));
  tmpl[static_cast<size_t>(pos - 1)] = c;
}

}  // namespace

// The comparison pictures are copied into strings because the Adjust methods rewrite them as the
// listing proceeds. The amortization pictures are used unchanged from the constants.
TableTemplates::TableTemplates(TableKind kind, DisplayBy by)
    : kind_(kind),
      by_(by),
      by_payment_(kCmpRowPayment),
      by_month_(kCmpRowMonth),
      year_total_(kCmpYearTotal),
      year_row_(kCmpYearRow),
      totals_(kCmpTotals) {}

// Must run before the month's row is formatted. Interest and principal separators, once replaced,
// stay replaced for the later rows of this object, so those columns do not switch back and forth.
void TableTemplates::AdjustForMonth(const ScheduleRow& regular, const ScheduleRow& accelerated) {
  // The month picture has its own limit here because the date leaves its regular interest field a
  // digit narrower: "##,###.##" against "###,###.##" when listed by payment number.
  if (regular.interest > kInterestSeparatorLimit) SetAt(by_month_, kRegularInterestPos, '#');
  for (std::string* t : {&by_payment_, &by_month_, &year_total_, &year_row_}) {
    if (regular.principal > kSeparatorLimit) SetAt(*t, kRegularPrincipalPos, '#');
    if (accelerated.interest > kSeparatorLimit) SetAt(*t, kAcceleratedInterestPos, '#');
    if (accelerated.principal > kSeparatorLimit) SetAt(*t, kAcceleratedPrincipalPos, '#');
  }
  // The end balances shrink again, so only their separators come back.
  for (std::string* t : {&by_payment_, &by_month_, &year_row_}) {
    SetAt(*t, kRegularBalancePos, regular.end_balance > kSeparatorLimit ? '#' : ',');
    SetAt(*t, kAcceleratedBalancePos, accelerated.end_balance > kSeparatorLimit ? '#' : ',');
  }
}

// A year's sum can pass the limit although none of its months did, so the year pictures are tested
// again with the sums. Call it after the last month's AdjustForMonth and before formatting the
// year.
void TableTemplates::AdjustForYear(const ComparisonYearTotals& sums, double regular_end_balance) {
  for (std::string* t : {&year_total_, &year_row_}) {
    if (sums.regular.interest > kSeparatorLimit) SetAt(*t, kRegularInterestPos, '#');
    if (sums.regular.principal > kSeparatorLimit) SetAt(*t, kRegularPrincipalPos, '#');
    if (sums.accelerated.interest > kSeparatorLimit) SetAt(*t, kAcceleratedInterestPos, '#');
    if (sums.accelerated.principal > kSeparatorLimit) SetAt(*t, kAcceleratedPrincipalPos, '#');
  }
  // The year's balance is that of its last month, whose own adjustment has just set
  // this position the same way; it is never set back here.
  if (regular_end_balance > kSeparatorLimit) SetAt(year_row_, kRegularBalancePos, '#');
}

const std::string& TableTemplates::MonthRow() const {
  static const std::string kRows[] = {kAccRowMonth, kAccRowPayment, kPlainRowMonth,
                                      kPlainRowPayment};
  if (kind_ == TableKind::ComparisonTable) {
    return by_ == DisplayBy::ByPaymentNumber ? by_payment_ : by_month_;
  }
  const int plain = kind_ == TableKind::PlainTable ? 2 : 0;
  // Accelerated pictures are at 0 and 1, plain ones at 2 and 3, the payment number version second.
  // A plain table by payment number gives 2 + 1 = 3, kPlainRowPayment.
  return kRows[plain + (by_ == DisplayBy::ByPaymentNumber ? 1 : 0)];
}

const std::string& TableTemplates::YearTotal() const {
  static const std::string kAcc = kAccYearTotal, kPlain = kPlainYearTotal;
  if (kind_ == TableKind::ComparisonTable) return year_total_;
  return kind_ == TableKind::PlainTable ? kPlain : kAcc;
}

const std::string& TableTemplates::YearRow() const {
  static const std::string kAcc = kAccYearRow, kPlain = kPlainYearRow;
  if (kind_ == TableKind::ComparisonTable) return year_row_;
  return kind_ == TableKind::PlainTable ? kPlain : kAcc;
}

// One line for the comparison and two for the other tables; code that indexes the result has to
// know the kind.
std::vector<std::string> TableTemplates::Headings() const {
  const bool by_payment = by_ == DisplayBy::ByPaymentNumber;
  switch (kind_) {
    case TableKind::ComparisonTable:
      return {by_payment ? kCmpHeadPayment : kCmpHeadDate};
    case TableKind::AcceleratedTable:
      return {kAccHead1, by_payment ? kAccHead2Payment : kAccHead2Date};
    case TableKind::PlainTable:
      break;
  }
  return {kPlainHead1, by_payment ? kPlainHead2Payment : kPlainHead2Date};
}

std::string TermText(const TableRequest& request, bool wide_years) {
  const int n = request.term_months;
  // The years come from the request and the odd months from the term: 10 years with 126 months
  // gives 126 % 12 = 6, so 10 years and 6 months are shown. With years at 0 the whole term is
  // given in months, whatever its length.
  if (request.years > 0 && n % 12 > 0) {
    return FormatReport("Term ## Yrs ## Mths", {double(request.years), double(n % 12)});
  }
  if (request.years > 0) {
    return FormatReport(wide_years ? "Term  ## Years" : "Term ## Years", {double(request.years)});
  }
  return FormatReport("Term ### Months", {double(n)});
}

TableListing::TableListing(ComputedLoan loan, ListingUse use)
    : loan_(std::move(loan)), use_(use), templates_(loan_.kind, loan_.request.display_by) {}

TableListing::TableListing(const TableRequest& request, ComparisonSchedule schedule)
    : TableListing(ComputedLoanOf(request, std::move(schedule))) {}

TableListing::TableListing(const TableRequest& request, AmortizationRows rows)
    : TableListing(ComputedLoanOf(request, std::move(rows))) {}

TableListing ComputeTableListing(const TableRequest& request, ListingUse use) {
  return TableListing(ComputeLoan(request, LoanFaces::kListing), use);
}

std::optional<TableReply> TableListing::Run(std::span<ListingSink* const> sinks) {
  return loan_.IsComparison() ? RunComparison(sinks) : RunAmortization(sinks);
}

namespace {

// Row counter and the screen-full pause shared by both listings.
class RowCounter {
 public:
  explicit RowCounter(std::span<ListingSink* const> sinks) : sinks_(sinks) {}
  int Row() const { return row_; }
  void Next() { ++row_; }
  // The screen-full check: a reply from a sink ends the listing.
  std::optional<TableReply> Check() {
    // Rows 7 to 24 hold 18 lines. The check follows Next, so the 18th line moves the counter to 25
    // and pauses at once, before it is known whether another row comes. The first sink to reply
    // ends the listing, and later sinks are not asked.
    if (row_ < 25) return std::nullopt;
    for (ListingSink* sink : sinks_) {
      if (auto reply = sink->ScreenFull()) return reply;
    }
    row_ = 7;
    return std::nullopt;
  }
  void Show(const ListingRow& row) {
    for (ListingSink* sink : sinks_) sink->Show(row);
  }
  void Record(const ListingRow& row) {
    for (ListingSink* sink : sinks_) sink->Record(row);
  }
  void MonthPassed() {
    for (ListingSink* sink : sinks_) sink->MonthPassed();
  }
  void PartialYear(const ListingRow& row) {
    for (ListingSink* sink : sinks_) sink->PartialYear(row);
  }

 private:
  std::span<ListingSink* const> sinks_;
  int row_ = 7;
};

// The values are positional and must follow the field order of RowFigures. Here the cumulative
// sums come from running totals; in the overload below, the amortization row carries its own.
RowFigures MonthFigures(const ScheduleRow& row, const RunningTotals& sums, double extra) {
  return {PaymentMade(row), row.interest,  row.principal,  extra,
          row.end_balance,  sums.interest, sums.principal, row.pmi};
}

RowFigures MonthFigures(const AmortizationRow& row, double extra) {
  return {PaymentMade(row),
          row.interest,
          row.principal,
          extra,
          row.end_balance,
          row.cumulative_interest,
          row.cumulative_principal,
          row.pmi};
}

// A year's sums with the balance and the cumulative sums of its last month.
RowFigures YearFigures(double payment, double interest, double principal, double extra, double pmi,
                       const RowFigures& last_month) {
  return {payment,
          interest,
          principal,
          extra,
          last_month.balance,
          last_month.cumulative_interest,
          last_month.cumulative_principal,
          pmi};
}

void SetComparisonYear(ListingRow& row, const ComparisonYearTotals& year, const RowFigures& regular,
                       const RowFigures& accelerated) {
  row.figures = YearFigures(year.regular.payment, year.regular.interest, year.regular.principal,
                            0.0, year.regular.pmi, regular);
  row.accelerated =
      YearFigures(year.accelerated.payment, year.accelerated.interest, year.accelerated.principal,
                  year.accelerated.extra, year.accelerated.pmi, accelerated);
  // The month count is taken from the accelerated side, not the regular one.
  row.months = year.accelerated.months;
}

void SetAmortizationYear(ListingRow& row, const YearTotals& year, const RowFigures& month) {
  row.figures =
      YearFigures(year.payment, year.interest, year.principal, year.extra, year.pmi, month);
  row.months = year.months;
}

// Shows and records a year row; a reply at the screen-full pause ends the listing.
std::optional<TableReply> ListYearRow(RowCounter& rows, const ListingRow& row) {
  rows.Show(row);
  // Recorded before the pause, so a year row reaches the printer even when the user leaves the
  // table there.
  rows.Record(row);
  rows.Next();
  return rows.Check();
}

// The row of the loan's last year when the loan ends before that calendar year does
// (its figures still to be set), and the year's sums; nothing otherwise.
std::optional<std::pair<ListingRow, const LoanYear*>> UnfinishedYear(const ComputedLoan& loan,
                                                                     DisplayBy by,
                                                                     std::size_t listed_years) {
  // The number of years listed is also the index of the next one: with 30 listed out of 31, entry
  // 30 is the unfinished year. By payment number no years are listed, so without the first test
  // entry 0 would be taken for unfinished.
  if (by == DisplayBy::ByPaymentNumber || listed_years >= loan.years.size()) return std::nullopt;
  const LoanYear& year = loan.years[listed_years];
  ListingRow partial;
  partial.kind = RowKind::kPartialYear;
  partial.month = year.last_month;
  // The pointer refers into loan.years, so it is valid only while the loan exists and that vector
  // is unchanged.
  return std::make_pair(partial, &year);
}

}  // namespace

ListingRow TableListing::MakeRow(RowKind kind, int month, int screen_row, const std::string& tmpl,
                                 std::vector<double> values, bool line_break) const {
  ListingRow row;
  row.kind = kind;
  row.month = month;
  row.screen_row = screen_row;
  // Text is made for text listings alone; other uses get an empty text and read the values and
  // figures. The values must match the number and order of the fields in the picture, and are
  // copied for formatting before they are moved into the row.
  if (use_ == ListingUse::kText) {
    const std::vector<ReportValue> report(values.begin(), values.end());
    row.text = FormatReport(tmpl, std::span<const ReportValue>(report));
  }
  row.line_break = line_break;
  row.values = std::move(values);
  return row;
}

std::optional<TableReply> TableListing::RunComparison(std::span<ListingSink* const> sinks) {
  const TableRequest& rq = loan_.request;
  const DisplayBy by = rq.display_by;
  const ScheduleRows& regular = loan_.comparison.regular;
  const ScheduleRows& accelerated = loan_.comparison.accelerated;
  // Only the classic text listed by payment number ends where the regular interest
  // is 0 (that month shown, its figures left out of the totals line).
  const bool ends_on_interest = use_ == ListingUse::kText && rq.arithmetic == Arithmetic::kClassic;
  RowCounter rows(sinks);
  std::size_t year_index = 0;
  RunningTotals regular_sums{rq.arithmetic};
  RunningTotals accelerated_sums{rq.arithmetic};
  RowFigures regular_month;
  RowFigures accelerated_month;
  int ended_on_interest = 0;
  // Months count from 1 and index the schedules directly, so element 0 is not read here.
  for (int m = 1; m <= loan_.last_month; ++m) {
    const ScheduleRow& r = regular[static_cast<size_t>(m)];
    const ScheduleRow& a = accelerated[static_cast<size_t>(m)];
    const CalendarMonth date = loan_.MonthOf(m);
    templates_.AdjustForMonth(r, a);
    const double extra = a.extra;
    // Added before the figures are made, so the cumulative sums include the current month.
    regular_sums.Add(r);
    accelerated_sums.Add(a);
    regular_month = MonthFigures(r, regular_sums, 0.0);
    accelerated_month = MonthFigures(a, accelerated_sums, extra);
    const auto with_figures = [&](ListingRow row) {
      row.figures = regular_month;
      row.accelerated = accelerated_month;
      return row;
    };
    if (by == DisplayBy::ByPaymentNumber) {
      const ListingRow row =
          with_figures(MakeRow(RowKind::kMonth, m, rows.Row(), templates_.MonthRow(),
                               {double(m), r.interest, r.principal, r.end_balance, extra,
                                a.interest, a.principal, a.end_balance},
                               true));
      rows.Show(row);
      rows.Record(row);
      rows.MonthPassed();
      rows.Next();
      // The row is already shown and recorded when the pause comes, so leaving here does not lose
      // it on paper.
      if (auto reply = rows.Check()) return reply;
      if (ends_on_interest && ComparisonEndsOnInterest(r, by)) {
        // The break follows the row's output, so this month is still listed. If it is month 120,
        // the totals line below uses months 1 to 119.
        ended_on_interest = m;
        break;
      }
      continue;
    }
    // By year only the year rows are shown: the months are summed, never formatted.
    std::optional<ListingRow> month_row;
    if (by == DisplayBy::ByMonth) {
      month_row = with_figures(
          MakeRow(RowKind::kMonth, m, rows.Row(), templates_.MonthRow(),
                  {double(date.month), double(date.year % 100), r.interest, r.principal,
                   r.end_balance, extra, a.interest, a.principal, a.end_balance},
                  false));
      rows.Show(*month_row);
      rows.Next();
    }
    // By month, the pause comes before Record, unlike in the branch above: a month row is recorded
    // only when the listing goes on. By year no row was added since the last check, so the counter
    // is below 25 and this does nothing.
    if (auto reply = rows.Check()) return reply;
    if (month_row) rows.Record(*month_row);
    rows.MonthPassed();
    if (loan_.EndsYear(m)) {
      // Advancing the index at each month that ends a year keeps it in step with loan_.years; it
      // also tells UnfinishedYear below how many were listed.
      const ComparisonYearTotals& year = loan_.years[year_index++].comparison;
      // Has to come before MakeRow, which formats with the year pictures changed here.
      templates_.AdjustForYear(year, r.end_balance);
      ListingRow year_row =
          by == DisplayBy::ByMonth
              ? MakeRow(RowKind::kYearTotal, m, rows.Row(), templates_.YearTotal(),
                        {year.regular.interest, year.regular.principal, year.accelerated.extra,
                         year.accelerated.interest, year.accelerated.principal},
                        false)
              : MakeRow(RowKind::kYearRow, m, rows.Row(), templates_.YearRow(),
                        {double(date.year % 100), year.regular.interest, year.regular.principal,
                         r.end_balance, year.accelerated.extra, year.accelerated.interest,
                         year.accelerated.principal, a.end_balance},
                        false);
      SetComparisonYear(year_row, year, regular_month, accelerated_month);
      if (auto reply = ListYearRow(rows, year_row)) return reply;
    }
  }
  // A last year cut short by the end of the loan goes to the sinks through PartialYear, with
  // figures but no text, and takes no screen row.
  if (auto partial = UnfinishedYear(loan_, by, year_index)) {
    SetComparisonYear(partial->first, partial->second->comparison, regular_month,
                      accelerated_month);
    rows.PartialYear(partial->first);
  }
  const ComparisonTotals totals =
      ended_on_interest > 0 ? TotalsThrough(loan_, ended_on_interest - 1) : loan_.totals;
  const PayoffTime payoff = loan_.PayoffTimeShown();
  // No check is needed before this line: each row above was followed by one, so the counter is
  // between 7 and 24. If the last row filled the screen, the pause has already happened and the
  // totals stand on row 7.
  ListingRow line = MakeRow(RowKind::kTotals, 0, rows.Row(), templates_.Totals(),
                            {totals.regular_interest, double(payoff.years), double(payoff.months),
                             totals.accelerated_interest, totals.interest_saved},
                            true);
  line.figures.interest = totals.regular_interest;
  line.accelerated.interest = totals.accelerated_interest;
  line.interest_saved = totals.interest_saved;
  rows.Show(line);
  rows.Record(line);
  return std::nullopt;
}

// Differs from the comparison in that its pictures are not adjusted, the cumulative sums are read
// from the rows, each month is recorded before the pause, and no totals line follows.
std::optional<TableReply> TableListing::RunAmortization(std::span<ListingSink* const> sinks) {
  const TableRequest& rq = loan_.request;
  const DisplayBy by = rq.display_by;
  const bool plain = loan_.kind == TableKind::PlainTable;
  RowCounter rows(sinks);
  std::size_t year_index = 0;
  RowFigures month;
  for (int m = 1; m <= loan_.last_month; ++m) {
    const AmortizationRow& row = loan_.amortization[static_cast<size_t>(m)];
    const CalendarMonth date = loan_.MonthOf(m);
    const double extra = row.extra;
    month = MonthFigures(row, extra);
    if (by != DisplayBy::ByYear) {
      std::vector<double> values;
      // The values follow the pictures from left to right. The plain table starts with the payment
      // number, adds the date when listed by month, and has no extra. The accelerated table starts
      // with either the date or the number, and its extra stands between cumulative interest and
      // principal.
      if (plain) {
        values = {double(m)};
        if (by == DisplayBy::ByMonth) {
          values.push_back(date.month);
          values.push_back(date.year % 100);
        }
        values.insert(values.end(), {row.interest, row.cumulative_interest, row.principal,
                                     row.cumulative_principal, row.end_balance});
      } else {
        if (by == DisplayBy::ByMonth) {
          values = {double(date.month), double(date.year % 100)};
        } else {
          values = {double(m)};
        }
        values.insert(values.end(), {row.interest, row.cumulative_interest, extra, row.principal,
                                     row.cumulative_principal, row.end_balance});
      }
      ListingRow month_row =
          MakeRow(RowKind::kMonth, m, rows.Row(), templates_.MonthRow(), std::move(values), false);
      month_row.figures = month;
      rows.Show(month_row);
      rows.Record(month_row);
    }
    // Called for every month, even by year when no month row is made; the screen row below
    // advances only if one was shown.
    rows.MonthPassed();
    if (by != DisplayBy::ByYear) rows.Next();
    if (auto reply = rows.Check()) return reply;
    if (by != DisplayBy::ByPaymentNumber && loan_.EndsYear(m)) {
      const YearTotals& year = loan_.years[year_index++].amortization;
      ListingRow year_row;
      if (by == DisplayBy::ByMonth) {
        std::vector<double> values = {year.interest};
        // The plain year pictures have no extra field, so pushing the extra there would shift the
        // principal into the wrong column. By month this gives two values for a plain table and
        // three for an accelerated one.
        if (!plain) values.push_back(year.extra);
        values.push_back(year.principal);
        year_row = MakeRow(RowKind::kYearTotal, m, rows.Row(), templates_.YearTotal(),
                           std::move(values), false);
      } else {
        std::vector<double> values = {double(date.year % 100), year.interest};
        if (!plain) values.push_back(year.extra);
        values.insert(values.end(), {year.principal, row.end_balance});
        year_row = MakeRow(RowKind::kYearRow, m, rows.Row(), templates_.YearRow(),
                           std::move(values), false);
      }
      SetAmortizationYear(year_row, year, month);
      if (auto reply = ListYearRow(rows, year_row)) return reply;
    }
  }
  if (auto partial = UnfinishedYear(loan_, by, year_index)) {
    // After the loop, month still holds the loan's last month, which supplies the balance and
    // cumulative sums of the unfinished year.
    SetAmortizationYear(partial->first, partial->second->amortization, month);
    rows.PartialYear(partial->first);
  }
  return std::nullopt;
}

}  // namespace morvale
