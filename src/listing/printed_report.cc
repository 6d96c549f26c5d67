/*
 * Turns the rows of a listing into pages for the line printer. StartReport begins page 1, Record
 * and MonthPassed then feed rows and counted lines, and Count ends a full page and has BeginPage
 * write the next header. Text and line ends go through Send and EndLine, which run under the error
 * handler. Once the handler gives an operation up, the shared flag abandoned_ turns later output
 * into no-ops until StartReport clears it. AdvancePaper or Finish closes the report.
 */
#include "listing/printed_report.h"

#include <string>

#include "console/keys.h"
#include "console/picture.h"
#include "console/primitives.h"

namespace morvale {
namespace {

constexpr std::string_view kSingleSheetComparison =
    "Load single sheet to LINE 1 on printer and Press Enter to continue  ";
constexpr std::string_view kSingleSheetAmortization =
    "Load single sheet to LINE 1 on printer and Press Enter to continue       ";
constexpr std::string_view kAdvancePaper =
    "Advance Paper to Head of Form and press Enter                            ";

}  // namespace

// Console, printer, error handler and request are kept by reference, so they must outlive the
// report. The headings are chosen here once, from the kind and display_by.
PrintedReport::PrintedReport(Console& console, PrinterChannel& printer, ErrorHandler& errors,
                             const TableRequest& request, TableKind kind)
    : console_(console),
      printer_(printer),
      errors_(errors),
      request_(request),
      kind_(kind),
      headings_(kind, request.display_by) {}

void PrintedReport::Send(std::string_view text) {
  if (abandoned_) return;
  abandoned_ =
      !WithErrorHandler(errors_, kPrintedReportPlace, [&] { return printer_.Print(text); });
}

void PrintedReport::EndLine() {
  if (abandoned_) return;
  abandoned_ = !WithErrorHandler(errors_, kPrintedReportPlace, [&] { return printer_.EndLine(); });
}

void PrintedReport::BlankLine() {
  Send(" ");
  EndLine();
}

void PrintedReport::WaitKeyAtPrompt(std::string_view prompt) {
  // The prompt's trailing blanks count towards its size, so the cursor lands behind them. The key
  // itself is not examined: whichever one WaitForKey returns continues.
  PrintAt(console_.screen(), prompt, 25, 1, console_.screen().CurrentAttribute());
  console_.screen().SetCursor(25, static_cast<int>(prompt.size()) + 1);
  WaitForKey(console_);
}

void PrintedReport::StartReport() {
  abandoned_ = false;
  page_ = 1;
  BeginPage();
}

void PrintedReport::BeginPage() {
  const bool comparison = kind_ == TableKind::ComparisonTable;
  // Count calls this for every further page too, so with single sheets the prompt returns before
  // each page, not just the first.
  if (request_.single_sheet) {
    WaitKeyAtPrompt(comparison ? kSingleSheetComparison : kSingleSheetAmortization);
  }
  if (comparison) {
    PrintAt(console_.screen(), std::string(79, ' '), 25, 1, console_.screen().CurrentAttribute());
  }
  for (int i = 0; i < 3; ++i) BlankLine();
  if (comparison) {
    Send(std::string(25, ' ') + "Accelerated Loan Comparison" + std::string(18, ' ') +
         FormatReport("Page ####", {double(page_)}));
    EndLine();
    SendLoanLines("     Loan Amount  ##,###,###.##", "     Monthly Payment####,###.##");
    BlankLine();
    Send("       **** Regular Amortization ****          *** Accelerated Amortization ****");
  } else {
    const bool plain = kind_ == TableKind::PlainTable;
    Send((plain ? std::string(26, ' ') + "Loan Amortization Schedule"
                : std::string(20, ' ') + "Accelerated Loan Amortization Schedule") +
         std::string(10, ' ') + FormatReport("Page ###", {double(page_)}));
    EndLine();
    SendLoanLines("     Loan Amount  ##,####,###.##", "     Monthly Payment ####,###.##");
  }
  // The heading lines are 80 columns and carry no line break of their own.
  for (const std::string& heading : headings_.Headings()) Send(heading);
  // Set outright rather than counted up, so blank and title lines sent above do not affect where
  // the page ends.
  lines_ = kHeaderLines;
}

// The loan's figures under the title; the tables differ only in the pictures' widths.
void PrintedReport::SendLoanLines(std::string_view amount_picture,
                                  std::string_view payment_picture) {
  const HeaderFigures figures = HeaderFiguresOf(request_);
  Send(FormatReport(amount_picture, {figures.loan_amount}) + std::string(8, ' ') +
       FormatReport("Interest Rate ##.###", {figures.annual_rate}) + std::string(4, ' ') +
       TermText(request_, true));
  EndLine();
  // Paid every 2 weeks or every week, the payment and the extra are per payment; the
  // label keeps the width of "Monthly Payment".
  const bool monthly = request_.frequency.Monthly();
  std::string picture(payment_picture);
  if (!monthly) {
    const std::string_view label =
        request_.frequency.every == PaymentEvery::kWeek ? "Payment/week   " : "Payment/2 weeks";
    // Both pictures passed in must contain "Monthly Payment": find would otherwise give npos and
    // replace would throw. The two labels are 15 characters like the text they replace, so the
    // amount stays in its column.
    picture.replace(picture.find("Monthly Payment"), label.size(), label);
  }
  std::string payment = FormatReport(picture, {figures.monthly_payment}) + std::string(8, ' ');
  if (figures.fixed_extra > 0) {
    payment += FormatReport(monthly ? "####.## Extra Per Month" : "####.## Extra Per Payment",
                            {figures.fixed_extra});
  }
  Send(payment);
  EndLine();
}

void PrintedReport::Count() {
  ++lines_;
  // From 6 after a header, the 52nd call reaches 58 and ends the page. The next header is sent at
  // once, not with the next row, so an uncounted line that follows lands under it.
  if (lines_ < kPageEnd) return;
  ++page_;
  for (int i = 0; i < 3; ++i) BlankLine();
  if (!abandoned_) printer_.PageEnded();
  BeginPage();
}

void PrintedReport::Record(const ListingRow& row) {
  if (abandoned_) return;
  Send(row.text);
  if (row.line_break) EndLine();
  // Month rows are not counted here because MonthPassed does that for them. By month, a month that
  // closes a year therefore adds 2: one from MonthPassed and one for its year total.
  if (row.kind == RowKind::kYearTotal || row.kind == RowKind::kYearRow) Count();
}

void PrintedReport::MonthPassed() {
  if (!abandoned_) Count();
}

void PrintedReport::AdvancePaper() {
  WaitKeyAtPrompt(kAdvancePaper);
  Finish();
}

void PrintedReport::Finish() {
  if (abandoned_) {
    printer_.Abandon();
  } else {
    // A hand-over that is given up also marks the report abandoned, so Abandoned() covers this
    // last operation as well.
    abandoned_ = !FinishPrintout(printer_, errors_, kPrintedReportPlace);
  }
}

}  // namespace morvale
