// The printed copy of a table: a listing sink that sends every recorded row to the
// line printer, with a page header on every page, page numbers and 52 counted lines
// a page, and the printer prompts on row 25 (single sheet, advance paper).
//
// Counting: the line counter is 6 after a page header; every month of the listing
// adds 1 (also when nothing is printed for it, as when listing by year) and every
// year total or year row 1 more. At 58 a new page begins: three blank lines, then
// the next header. The comparison totals line is not counted.
//
// Printer failures go to the error handler; when it gives the operation up, the rest
// of the printout is dropped (the table goes on on the screen) until the next
// StartReport, and Finish gives the printout up.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/printer.h"
#include "listing/table_listing.h"

namespace morvale {

// ErrorPlace of the printed reports.
inline constexpr ErrorPlace kPrintedReportPlace = 5300;

class PrintedReport : public ListingSink {
 public:
  static constexpr int kHeaderLines = 6;
  static constexpr int kPageEnd = 58;

  PrintedReport(Console& console, PrinterChannel& printer, ErrorHandler& errors,
                const TableRequest& request, TableKind kind);

  // Page 1, then its header (after the single-sheet prompt when asked for).
  void StartReport();
  // Shows the end-of-report prompt and waits for a key; the printout is handed over.
  void AdvancePaper();
  // Hands the printout over to the printer (a print command sees its end); a failed
  // hand-over goes to the error handler like every printer operation, and a retry
  // delivers the whole printout again.
  void Finish();

  void Record(const ListingRow& row) override;
  void MonthPassed() override;

  int Page() const { return page_; }
  int LineCounter() const { return lines_; }
  // True once the error handler gave up a printer operation of this report.
  bool Abandoned() const { return abandoned_; }

 private:
  void BeginPage();
  void SendLoanLines(std::string_view amount_picture, std::string_view payment_picture);
  void Count();
  void Send(std::string_view text);
  void EndLine();
  void BlankLine();
  void WaitKeyAtPrompt(std::string_view prompt);

  Console& console_;
  PrinterChannel& printer_;
  ErrorHandler& errors_;
  const TableRequest& request_;
  TableKind kind_;
  TableTemplates headings_;
  std::int16_t page_ = 1;
  int lines_ = 0;
  bool abandoned_ = false;
};

}  // namespace morvale
