// ProduceTable: one table request from the computed schedule to the key the user
// leaves it with. The screen shows the header, progress texts while computing, the
// rows 18 to a screen (rows 7-24) with the screen-full prompt on row 25, and the
// end-of-table prompt; with printing, the printed report is made row by row at the
// same time (printed_report.h).
#pragma once

#include <string_view>

#include "amortization/calculation.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/printer.h"
#include "listing/table_listing.h"

namespace morvale {

// ErrorPlace of a request the calculation refuses.
inline constexpr ErrorPlace kProduceTablePlace = 5200;

inline constexpr std::string_view kScreenFullPrompt =
    "Press ENTER to continue  1- to calc new values  M- to return to Menu _          ";
inline constexpr std::string_view kEndOfTablePrompt =
    "Enter 1 to Calc new values  2 to View same values  M  Return to Menu _       ";

// The screen side of a listing.
class ScreenTable : public ListingSink {
 public:
  ScreenTable(Console& console, const TableRequest& request, TableKind kind);

  // Clears the screen and writes the header texts and the column headings.
  void DrawHeader();
  // A progress text while the schedule is computed.
  void ShowProgress(std::string_view text, int row, int col);
  // Writes spaces over row 25 (79 or 80 of them).
  void BlankPromptRow(int width);
  // Shows the end-of-table prompt and reads one key.
  std::string AskEndOfTable();

  void Show(const ListingRow& row) override;
  std::optional<TableReply> ScreenFull() override;

 private:
  void WriteAt(int row, int col, std::string_view text);

  Console& console_;
  const TableRequest& request_;
  TableKind kind_;
};

// Lists the table of the request on the screen and, when request.print is set, on
// the printer. Printer failures go to `errors`; a request the calculation refuses
// is reported there too (code 5) and left with reply "M".
TableReply ProduceTable(const TableRequest& request, Console& console, PrinterChannel& printer,
                        ErrorHandler& errors);

}  // namespace morvale
