#include "app/extra_payment_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/entry_screen.h"
#include "app/info_screens.h"
#include "app/prompt.h"
#include "console/keys.h"
#include "console/picture.h"
#include "schedule/period_page.h"

namespace morvale {
namespace {

constexpr int kFieldCount = kPeriodRowsPerPage * kFieldsPerPeriodRow;
constexpr int kAmountWidth = 9;  // AMT, columns 43-51

constexpr std::string_view kLostPrompt = "Extra payment values will be lost ";
constexpr std::string_view kClearPrompt =
    "PRESS Y to CLEAR VALUES   or  Enter to continue entering values";
constexpr int kPromptBlank = 65;

// "SCREEN NBR ##" at row 2, column 54; slot numbers at column 3 of each row.
constexpr int kScreenNumberRow = 2;
constexpr int kScreenNumberCol = 54;
constexpr int kSlotCol = 3;
// " 359 " at most: blanked first so a shorter number leaves no digit behind.
constexpr int kSlotWidth = 5;

int FirstFieldOfRow(int r) { return kFieldsPerPeriodRow * (r - 1) + 1; }
// Page row r stands on screen row 6, 8, ... 22.
constexpr int kFirstPeriodRow = 6;
constexpr int kPeriodRowStep = 2;
// A message about a row opens its box this many rows below it.
constexpr int kMessageBelowPeriodRow = 3;

int ScreenRowOf(int r) { return kFirstPeriodRow + kPeriodRowStep * (r - 1); }

std::string& Text(ShellContext& ctx, int field) { return EntryText(ctx, field); }

bool IsScreenKey(int key) { return key == kEsc || (key <= kF2 && key >= kF10); }

void WritePaging(ShellContext& ctx, int message) {
  WriteAt(ctx.console.screen(), kMessageLineRow, kEntryPromptCol, ctx.state.messages.Text(message));
}

void SetRow(ShellContext& ctx, int r, const PeriodRow& row) {
  const int f = FirstFieldOfRow(r);
  Text(ctx, f) = row.from_month;
  Text(ctx, f + 1) = row.from_year;
  Text(ctx, f + 2) = row.to_month;
  Text(ctx, f + 3) = row.to_year;
  Text(ctx, f + 4) = row.amount;
}

// The field texts were replaced under the editor: the field holding the cursor is
// entered afresh, so a refused entry falls back to the new text and not the old one.
void FieldsReplaced(ShellContext& ctx) {
  FormDef& form = ctx.forms.Form();
  ctx.editor.DisplayFields(1, kFieldCount, form.strings, form.fields);
  ctx.form_state.currentField = 1;
  if (ctx.edit_phase == kPhaseRunning) ctx.edit_phase = kPhaseResume;
}

}  // namespace

void ShowExtraPaymentMessage(ShellContext& ctx, int number) {
  const int field = ctx.form_state.currentField;
  int row = ctx.console.screen().Cursor().row;
  if (field >= 1 && field <= kFieldCount && (field - 1) % kFieldsPerPeriodRow == 0) {
    row = ScreenRowOf((field - 1) / kFieldsPerPeriodRow + 1) + kMessageBelowPeriodRow;
  }
  ctx.state.message_number = number;
  ShowMessage(ctx, number, row);
}

Leave ExtraPaymentEntry::operator()(ShellContext& ctx, bool resume, int field) {
  if (!resume) Open(ctx);
  if (field != 0) ctx.form_state.currentField = static_cast<int16_t>(field);
  for (;;) {
    ctx.state.message_number = 0;
    WritePageNumbers(ctx);
    int key = 0;
    do {
      ctx.editor.EditForm(ctx.forms.Form(), ctx.form_state, ctx.state.scheme, ctx.edit_phase);
      ClearMessage(ctx);
      key = ctx.form_state.key;
    } while (!IsScreenKey(key));
    EraseDropNotice(ctx);
    if (std::optional<Leave> leave = Act(ctx, key)) return *leave;
  }
}

void ExtraPaymentEntry::Open(ShellContext& ctx) {
  // Set before the load: an error during it comes back into the editing loop, which
  // must find page 1 of a form that starts afresh.
  screen_number_ = 1;
  first_slot_ = 1;
  drop_notice_width_ = 0;
  ctx.edit_phase = kPhaseStart;
  ctx.form_state.currentField = 1;
  ctx.state.message_shown = false;
  ctx.state.message_number = 0;
  ctx.editor.Choices().clear();
  ExtraPaymentSchedule& schedule = ctx.loan_schedule;
  if (schedule.loaded_loan_number() == 0) schedule.LoadSchedule(ctx.terms.loan_number);
  if (!schedule.periods().empty()) ShowCurrentPage(ctx);
  ctx.form_state.currentField = 1;
  // Lines of the file that were not read would be lost by the next save without a
  // word: the user is told once, before any key of this screen.
  if (const int dropped = schedule.TakeUnshownDrops(); dropped > 0) {
    const std::string notice = std::to_string(dropped) +
                               (dropped == 1 ? " LINE OF " : " LINES OF ") + schedule.file_name() +
                               " COULD NOT BE READ";
    WriteAt(ctx.console.screen(), kMessageLineRow, kEntryPromptCol, notice);
    drop_notice_width_ = static_cast<int>(notice.size());
  }
}

void ExtraPaymentEntry::EraseDropNotice(ShellContext& ctx) {
  if (drop_notice_width_ == 0) return;
  const CursorState cursor = ctx.console.screen().Cursor();
  BlankAt(ctx.console.screen(), kMessageLineRow, kEntryPromptCol, drop_notice_width_);
  ctx.console.screen().SetCursor(cursor.row, cursor.col);
  drop_notice_width_ = 0;
}

void ExtraPaymentEntry::WritePageNumbers(ShellContext& ctx) {
  Screen& screen = ctx.console.screen();
  WriteAt(screen, kScreenNumberRow, kScreenNumberCol,
          FormatReport("SCREEN NBR ##", {screen_number_}));
  for (int r = 1; r <= kPeriodRowsPerPage; ++r) {
    BlankAt(screen, ScreenRowOf(r), kSlotCol, kSlotWidth);
    WriteAt(screen, ScreenRowOf(r), kSlotCol, " " + std::to_string(first_slot_ + r - 1) + " ");
  }
}

void ExtraPaymentEntry::ShowCurrentPage(ShellContext& ctx) {
  const PeriodPage page = ShowPage(ctx.loan_schedule.periods(), first_slot_);
  for (int r = 1; r <= kPeriodRowsPerPage; ++r) SetRow(ctx, r, page[static_cast<size_t>(r - 1)]);
  FieldsReplaced(ctx);
}

bool ExtraPaymentEntry::StoreScreen(ShellContext& ctx, int* next_slot) {
  PeriodPage page;
  for (int r = 1; r <= kPeriodRowsPerPage; ++r) {
    const int f = FirstFieldOfRow(r);
    page[static_cast<size_t>(r - 1)] = {Text(ctx, f), Text(ctx, f + 1), Text(ctx, f + 2),
                                        Text(ctx, f + 3), Text(ctx, f + 4)};
  }
  ExtraPaymentSchedule& schedule = ctx.loan_schedule;
  const PeriodLimits limits{ctx.terms.loan_amount, schedule.start_date(), schedule.end_date()};
  const StoreResult result = StorePage(schedule.periods(), first_slot_, page, limits);
  if (next_slot != nullptr) *next_slot = result.next_slot;
  if (result.ok()) return true;
  // The cursor goes to the refused row first, so that the box opens just below it.
  ctx.form_state.currentField = static_cast<int16_t>(FirstFieldOfRow(result.failed_row));
  ShowExtraPaymentMessage(ctx, result.message);
  return false;
}

bool ExtraPaymentEntry::SortAndCheck(ShellContext& ctx, int overlap_field) {
  ExtraPaymentSchedule& schedule = ctx.loan_schedule;
  schedule.SortSchedule();
  screen_number_ = 1;
  const int overlap = FindOverlap(schedule.periods());
  first_slot_ = overlap != 0 ? overlap - 1 : 1;
  ShowCurrentPage(ctx);
  if (overlap == 0) return true;
  ShowExtraPaymentMessage(ctx, kOverlapMessage);
  ctx.form_state.currentField = static_cast<int16_t>(overlap_field);
  return false;
}

bool ExtraPaymentEntry::Confirm(ShellContext& ctx) {
  Screen& screen = ctx.console.screen();
  WriteAt(screen, kPromptRow, kEntryPromptCol, kLostPrompt);
  WriteAt(screen, kMessageLineRow, kEntryPromptCol, kClearPrompt);
  const char answer = AnswerOf(WaitForKey(ctx.console));
  BlankAt(screen, kPromptRow, kEntryPromptCol, kPromptBlank);
  BlankAt(screen, kMessageLineRow, kEntryPromptCol, kPromptBlank);
  return answer == 'Y';
}

std::optional<Leave> ExtraPaymentEntry::Act(ShellContext& ctx, int key) {
  ExtraPaymentSchedule& schedule = ctx.loan_schedule;
  ShellState& state = ctx.state;
  switch (key) {
    case kF2:
      if (!StoreScreen(ctx) || !SortAndCheck(ctx, FirstFieldOfRow(2))) break;
      if (!schedule.SaveSchedule()) break;
      state.table_reply.assign(1, '3');  // "3": the table comes from this screen
      return Leave::RequestTable(true);
    case kF3:
      if (!StoreScreen(ctx) || !SortAndCheck(ctx, 2)) break;
      if (!schedule.SaveSchedule()) break;
      state.form_index = state.loan_screen;
      return Leave::EnterByFormIndex();
    case kF4:
      if (!Confirm(ctx)) break;
      schedule.DeleteSchedule();
      schedule.ClearSchedule();
      state.form_index = state.loan_screen;
      return Leave::EnterByFormIndex();
    case kF5:
      if (!Confirm(ctx)) break;
      // Back to page 1 as well: rows typed on a later page of an empty list would
      // otherwise be stored past its end.
      schedule.ClearSchedule();
      screen_number_ = 1;
      first_slot_ = 1;
      for (int r = 1; r <= kPeriodRowsPerPage; ++r)
        SetRow(ctx, r, PeriodRow{"  ", "  ", "  ", "  ", std::string(kAmountWidth, ' ')});
      FieldsReplaced(ctx);
      break;
    case kF6:
      if (!StoreScreen(ctx)) break;
      schedule.SortSchedule();
      screen_number_ = 1;
      first_slot_ = 1;
      ShowCurrentPage(ctx);
      break;
    case kF7:
      if (!StoreScreen(ctx)) break;
      ShowExtraPaymentHelp(ctx.console);
      // FormIndex is still this screen's: it is loaded and opened again.
      return Leave::EnterByFormIndex();
    case kF8:
      ShowExtraPaymentMessage(ctx, kLoanInformationMessage);
      break;
    case kF9:
      if (screen_number_ == 1 && first_slot_ == 1) {
        WritePaging(ctx, kAlreadyFirstMessage);
        break;
      }
      WritePaging(ctx, kClearAreaMessage);
      if (!StoreScreen(ctx)) break;
      screen_number_ = std::max(1, screen_number_ - 1);
      first_slot_ = std::max(1, first_slot_ - kPeriodRowsPerPage);
      ShowCurrentPage(ctx);
      break;
    case kF10: {
      WritePaging(ctx, kClearAreaMessage);
      if (screen_number_ == kMaxScreenNumber) {
        WritePaging(ctx, kLastScreenMessage);
        break;
      }
      int next_slot = first_slot_;
      if (!StoreScreen(ctx, &next_slot)) break;
      if (next_slot > first_slot_) {
        ++screen_number_;
        // Limited before the page is shown, so that the rows shown are the slots
        // numbered beside them and are stored back into those slots.
        first_slot_ = std::min(next_slot, kLastFirstSlot);
        ShowCurrentPage(ctx);
      } else {
        WritePaging(ctx, kNoValuesMessage);
        ctx.form_state.currentField = 1;
      }
      break;
    }
    case kEsc:
      // The page's unstored typing is dropped; the list stays in memory.
      return AskReturnToMenu(ctx);
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace morvale
