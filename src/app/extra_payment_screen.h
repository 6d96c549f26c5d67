// The extra payment entry screen (form VARIABL): nine periods of extra payments to a
// page, up to 36 pages, edited into the loan's period list. It is a loop around
// EditForm that acts on F2-F10 and Esc:
//   F2  store the page, sort, check for overlaps, save, and request the table with
//       the variable schedule;      F3  the same without the table, back to loan entry;
//   F4  (confirmed) delete the file, empty the list, back to loan entry;
//   F5  (confirmed) blank the page and empty the list, back to page 1;
//   F6  store and sort;  F7 store, help pages, screen again;  F8 loan information;
//   F9 / F10  store and page back / on;  Esc  the menu question.
// Opening it tells on the message line how many lines of the loan's file could not
// be read (once a load), so a save that writes what the screen holds loses nothing
// unannounced.
// Rows are checked when a page is stored; a refused row shows its message in the box
// and keeps the cursor there, and nothing below it is stored.
//
// The screen lives in the shell because it shares the entry screens' message helpers
// and menu question (app/entry_screen.h) and hands over through navigation data.
#pragma once

#include <optional>

#include "app/navigation.h"
#include "app/shell_context.h"

namespace morvale {

// VARIABL has five fields a row: from month, from year, to month, to year, amount.
inline constexpr int kFieldsPerPeriodRow = 5;
inline constexpr int kMaxScreenNumber = 36;
// The last first slot of a page: its nine rows end at slot 359.
inline constexpr int kLastFirstSlot = 351;

// The screen at the shell's hand-over point. The page (screen number and first slot)
// lives in this object, so an error that comes back into the editing loop finds it.
// Install a copy in ShellContext::extra_payment_screen.
class ExtraPaymentEntry {
 public:
  // Expects FormIndex 3 with VARIABL loaded and painted. Without `resume` the screen
  // opens (page 1, the loan's periods loaded when none are); with it the editing loop
  // goes on with the page as it stands, the cursor on `field` when that is not 0.
  // Returns how the user left; errors and traps leave by NavigationRequest.
  Leave operator()(ShellContext& ctx, bool resume, int field);

  int screen_number() const { return screen_number_; }
  int first_slot() const { return first_slot_; }

 private:
  void Open(ShellContext& ctx);
  void WritePageNumbers(ShellContext& ctx);
  void ShowCurrentPage(ShellContext& ctx);
  // Stores the page into the list; false (message shown, cursor on the refused row)
  // when a row fails its checks. `next_slot` receives the slot after the last stored.
  bool StoreScreen(ShellContext& ctx, int* next_slot = nullptr);
  // Sorts the list and looks for overlapping periods. On an overlap the page shows
  // the two periods as rows 1 and 2, message 5 is shown, the cursor goes to
  // `overlap_field` and the result is false. Otherwise page 1 of the sorted list is
  // shown, so that what the screen shows stays the list if the save that follows fails.
  bool SortAndCheck(ShellContext& ctx, int overlap_field);
  bool Confirm(ShellContext& ctx);
  // The count of the file's lines that could not be read, shown by Open, goes at the
  // first key the screen acts on.
  void EraseDropNotice(ShellContext& ctx);
  // The action of a key; a Leave when the screen is left.
  std::optional<Leave> Act(ShellContext& ctx, int key);

  int screen_number_ = 1;
  int first_slot_ = 1;
  int drop_notice_width_ = 0;  // 0: no notice on the message line
};

// The screen's messages in the box: the cursor row comes from the current field (its
// row's first field puts it three rows below that row), then ShowMessage; sets
// MessageNumber.
void ShowExtraPaymentMessage(ShellContext& ctx, int number);

}  // namespace morvale
