// What the two entry screens (loan entry and extra payment) share: the messages of
// the MessageTable they show by number, the rows and columns of their prompts, the
// message box helpers and the question that returns to the menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/navigation.h"
#include "app/shell_context.h"

namespace morvale {

// Messages of the MessageTable, by what they say. The extra payment rows' checks
// number theirs in schedule/period_page.h (5, 6, 9, 11, 12, 13).
inline constexpr int kAmountNeededMessage = 1;       // MORTGAGE AMOUNT MUST BE ENTERED
inline constexpr int kRateNeededMessage = 2;         // INTEREST RATE MUST BE ENTERED
inline constexpr int kTermNeededMessage = 3;         // YEARS OR MONTHS MUST BE ENTERED
inline constexpr int kExtraNeededMessage = 4;        // AMOUNT EXTRA PER MONTH MUST BE ENTERED
inline constexpr int kAlreadyFirstMessage = 7;       // ALREADY AT SCREEN 1
inline constexpr int kLastScreenMessage = 8;         // AT MAXIMUM SCREEN NUMBER
inline constexpr int kLoanInformationMessage = 10;   // AMT= ... RATE= ... MTHS= ...
inline constexpr int kDateRangeMessage = 11;         // FROM/DATE NOT WITHIN START DATE ...
inline constexpr int kStartMonthNeededMessage = 14;  // START MONTH MUST BE ENTERED
inline constexpr int kStartYearNeededMessage = 15;   // START YEAR MUST BE ENTERED
inline constexpr int kMonthsWithYearsMessage = 16;   // IF YEARS ENTERED MONTHS MUST BE < 12
inline constexpr int kLoanNumberNeededMessage = 17;  // LOAN NUMBER MUST BE ENTERED
inline constexpr int kNoValuesMessage = 18;          // NO VALUES ENTERED
inline constexpr int kDisplayByNeededMessage = 19;   // DISPLAY BY MUST BE MUST BE ENTERED
inline constexpr int kClearAreaMessage = 20;         // 24 spaces: erases the message line

// The row of the one-line prompts and of the menu question.
inline constexpr int kPromptRow = 23;
// The extra payment screen's message line (paging messages), inside the frame.
inline constexpr int kMessageLineRow = 24;
// Where the extra payment screen's prompts and message line begin.
inline constexpr int kEntryPromptCol = 5;
// The menu question "Do you want to Return to Menu Y/N" begins here, and its erasing
// blanks this many columns.
inline constexpr int kMenuQuestionCol = 8;
inline constexpr int kMenuQuestionBlank = 70;

// The text of a field of the form on screen.
std::string& EntryText(ShellContext& ctx, int field);

// ShowMessage: the cursor to (row, 1), any box shown removed, then message `number`
// of the MessageTable in the editor's box below that row. The caller sets
// MessageNumber.
void ShowMessage(ShellContext& ctx, int number, int row);

// ClearMessage: removes the message when one is shown and the editor's last key was
// Enter; otherwise the message stays.
void ClearMessage(ShellContext& ctx);

// The Esc question "Do you want to Return to Menu Y/N" at row 23, column 8. Empties
// TableReply. For "Y", FormIndex is 0 and the way out is ReturnToScreen; otherwise the
// question is erased and the screen goes on.
std::optional<Leave> AskReturnToMenu(ShellContext& ctx);

}  // namespace morvale
