/*
 * Draws a table on the text screen and runs the whole dialogue around it. ProduceTable checks the
 * request, draws the header, starts the report if printing, and computes the loan while progress
 * texts appear. It then runs the listing into the screen and, when asked, the printed report. The
 * listing calls back into ScreenTable to show rows and to pause on a full screen. The loop repeats
 * the same computed listing on "2"; other keys at the end of the table become the reply.
 */
#include "listing/screen_table.h"

#include <array>
#include <optional>
#include <string>

#include "console/keys.h"
#include "console/picture.h"
#include "console/primitives.h"
#include "listing/printed_report.h"

namespace morvale {
namespace {

// "1" is left to the callers, which test it beside this. An empty key is harmless: key[0] of an
// empty string is the null character and matches neither letter.
bool LeavesTable(const std::string& key) {
  return KeyCodeOf(key) == kEsc || key[0] == 'M' || key[0] == 'm';
}

}  // namespace

ScreenTable::ScreenTable(Console& console, const TableRequest& request, TableKind kind)
    : console_(console), request_(request), kind_(kind) {}

void ScreenTable::WriteAt(int row, int col, std::string_view text) {
  Screen& screen = console_.screen();
  PrintAt(screen, text, row, col, screen.CurrentAttribute());
  const int end = col + static_cast<int>(text.size());
  // Text that fills the row, 80 characters from column 1, ends at 81; the cap keeps longer text
  // from moving the cursor further.
  screen.SetCursor(row, end > 81 ? 81 : end);
}

void ScreenTable::DrawHeader() {
  console_.screen().Clear();
  const TableRequest& rq = request_;
  const HeaderFigures figures = HeaderFiguresOf(rq);
  const double extra = figures.fixed_extra;
  const bool comparison = kind_ == TableKind::ComparisonTable;
  const TableTemplates templates(kind_, rq.display_by);
  const std::vector<std::string> headings = templates.Headings();
  if (comparison) {
    WriteAt(1, 25, "Accelerated Loan Comparison");
    WriteAt(2, 5, FormatReport("Loan Amount  ##,###,###.##", {figures.loan_amount}));
    WriteAt(3, 5, FormatReport("Monthly Payment####,###.##", {figures.monthly_payment}));
    if (extra > 0) WriteAt(3, 40, FormatReport("####.## Extra Per Month", {extra}));
    WriteAt(5, 8, "**** Regular Amortization ****");
    WriteAt(5, 48, "*** Accelerated Amortization ****");
    // The comparison has a single heading line, since row 5 holds its two group titles. The other
    // tables have two heading lines, on rows 5 and 6. Either way the rows can start at 7.
    WriteAt(6, 1, headings[0]);
  } else {
    if (kind_ == TableKind::PlainTable) {
      WriteAt(1, 26, "Loan Amortization Schedule");
    } else {
      WriteAt(1, 20, "Accelerated Loan Amortization Schedule");
    }
    WriteAt(2, 5, FormatReport("Loan Amount   ##,###,###.##", {figures.loan_amount}));
    WriteAt(3, 5, FormatReport("Monthly Payment ####,###.##", {figures.monthly_payment}));
    if (extra > 0) WriteAt(3, 40, FormatReport("#####.## Extra Per Month", {extra}));
    WriteAt(5, 1, headings[0]);
    WriteAt(6, 1, headings[1]);
  }
  WriteAt(2, 40, FormatReport("Interest Rate ##.###", {figures.annual_rate}));
  WriteAt(2, 62, TermText(rq, !comparison));
}

void ScreenTable::ShowProgress(std::string_view text, int row, int col) {
  WriteAt(row, col, text);
  // Presented at once, because the computation goes on after this call without waiting for a key.
  console_.Present();
}

void ScreenTable::BlankPromptRow(int width) { WriteAt(25, 1, std::string(width, ' ')); }

void ScreenTable::Show(const ListingRow& row) {
  // The row is cleared first: a value too wide for its column lengthens the text.
  WriteAt(row.screen_row, 1, std::string(80, ' '));
  WriteAt(row.screen_row, 1, row.text);
}

std::optional<TableReply> ScreenTable::ScreenFull() {
  WriteAt(25, 1, kScreenFullPrompt);
  // Column 70 is where the underscore stands in the prompt; the end-of-table prompt has it in the
  // same column.
  console_.screen().SetCursor(25, 70);
  const std::string key = WaitForKey(console_);
  // Returning the key ends the listing with the rows still on the screen. Any other key, not just
  // Enter, clears rows 7 to 24 and continues.
  if (key == "1" || LeavesTable(key)) return key;
  BlankPromptRow(80);
  for (int row = 7; row <= 24; ++row) WriteAt(row, 1, std::string(80, ' '));
  return std::nullopt;
}

std::string ScreenTable::AskEndOfTable() {
  WriteAt(25, 1, kEndOfTablePrompt);
  console_.screen().SetCursor(25, 70);
  return WaitForKey(console_);
}

TableReply ProduceTable(const TableRequest& request, Console& console, PrinterChannel& printer,
                        ErrorHandler& errors) {
  if (CheckRequest(request)) {
    // The entry screens never hand such a request over; it is a program fault.
    errors.Handle(kIllegalFunctionCall, kProduceTablePlace);
    return "M";
  }
  const TableKind kind = request.kind;
  ScreenTable screen(console, request, kind);
  PrintedReport report(console, printer, errors, request, kind);
  // Leaving by the navigation exception of an error or trap handler still ends the
  // printout, so a print command is not left waiting for more.
  const PrintoutGuard printout_guard(printer, request.print);
  screen.DrawHeader();
  // Started before the computation, so a single-sheet prompt is answered before any progress text
  // appears.
  if (request.print) report.StartReport();

  TableListing listing(ComputeLoan(request, LoanFaces::kListing, [&](ComputeStep step) {
    switch (step) {
      case ComputeStep::kRegular:
        screen.ShowProgress("computing regular amortization amounts", 8, 10);
        break;
      case ComputeStep::kAccelerated:
        screen.ShowProgress("computing accelerated payment amounts", 9, 10);
        break;
      case ComputeStep::kAmortization:
        screen.ShowProgress("** Building Amortization Table **", 8, 20);
        break;
    }
  }));

  // The screen comes first, so each row is shown before the report gets it and the screen is the
  // first asked at a full-screen pause. Without printing, the span covers just the first element.
  std::array<ListingSink*, 2> all{&screen, &report};
  const std::span<ListingSink* const> sinks(all.data(), request.print ? 2 : 1);
  // Only "1" asks for the paper to be advanced; every way out hands the printout over.
  const auto leave = [&](const TableReply& reply) {
    if (request.print) {
      if (reply == "1") {
        report.AdvancePaper();
      } else {
        report.Finish();
      }
    }
    return reply;
  };
  for (;;) {
    if (kind == TableKind::ComparisonTable) screen.BlankPromptRow(79);
    if (std::optional<TableReply> reply = listing.Run(sinks)) return leave(*reply);
    std::string key = screen.AskEndOfTable();
    // Enter is turned into "M", so the caller receives the same reply for both.
    if (KeyCodeOf(key) == kEnter) key.assign(1, 'M');
    if (key == "1" || LeavesTable(key)) return leave(key);
    screen.BlankPromptRow(79);
    if (key != "2") return leave(key);
    // The finished printout is closed before StartReport begins the next one at page 1. The
    // listing is not computed again.
    if (request.print) report.AdvancePaper();
    if (kind != TableKind::ComparisonTable) screen.DrawHeader();
    if (request.print) report.StartReport();
  }
}

}  // namespace morvale
