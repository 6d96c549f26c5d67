// The form editor: lets the user fill in the current form. One EditForm call handles at
// most one keystroke or one mouse press and returns at once, also when nothing
// happened (Console::PollKey waits for input when the queue is empty, so a caller's loop
// neither spins nor wakes idly). It moves the cursor from field to field, hands characters to the
// field being edited (field_editor.h), validates a changed field when the cursor leaves it, shows
// help and messages in the message box, opens pick-lists for Pick fields, and hands every key it
// does not consume back in FormState::key.
//
// The application owns the FormState and sets EditPhase to 1 before the first call
// for a form; everything else the editor remembers between calls lives in the
// FormEditor object, which belongs to one form at a time (starting a form resets it).
//
// Guarantees on any input: no key or mouse sequence makes the editor index outside the
// field table, write outside the screen, or write a FormBuffer byte outside the field
// being stored; FormState members set by the application out of range are brought back
// into the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/attributes.h"
#include "console/console.h"
#include "forms/field_editor.h"
#include "forms/form_def.h"
#include "forms/form_state.h"
#include "forms/message_box.h"
#include "forms/pick_list.h"

namespace morvale {

// 1 (or less) starts the form, 2 sets up editing again without re-initialising the
// texts, 3 means the form is running. The editor sets 3, and 1 when it changes page.
enum EditPhase : int16_t {
  kPhaseStart = 1,
  kPhaseResume = 2,
  kPhaseRunning = 3,
};

// The pick-list choices: one column per list. Row 0 of a column holds the numbers of
// the fields that use it, separated by commas ("7"); rows 1 on hold the choices up to
// the first empty row.
using ChoiceLists = std::vector<std::vector<std::string>>;

class FormEditor {
 public:
  explicit FormEditor(Console& console);

  void EditForm(FormStrings& strings, std::vector<FieldDef>& fields, FormState& state,
                const ColorScheme& colors, EditPhase& phase);
  void EditForm(FormDef& form, FormState& state, const ColorScheme& colors, EditPhase& phase) {
    EditForm(form.strings, form.fields, state, colors, phase);
  }

  // Redraws the texts of fields first to last (first < 1 counts as 1; last 0 means the
  // last field of the table), characters only; key buttons are part of the screen image.
  void DisplayFields(int first, int last, const FormStrings& strings,
                     const std::vector<FieldDef>& fields);

  // The program's one message string, and the box that shows it: an empty text removes
  // the box shown, a non-empty one shows it below the cursor row.
  std::string& MessageText() { return message_text_; }
  void MessageBox(const std::string& text);
  void MessageBox() { MessageBox(message_text_); }
  bool MessageShown() const { return box_.Shown(); }

  ChoiceLists& Choices() { return choices_; }

  // The "/B" switch: monochrome message colours on a colour display too.
  void SetForceMonochrome(bool mono) { force_mono_ = mono; }

  // The entered field's editing state, for the screens and tests.
  const FieldEntry& Entry() const { return entry_; }
  int LastField() const { return last_field_; }
  const PickList& Pick() const { return pick_; }

 private:
  struct Call;        // the arguments of one EditForm call
  struct KeyActions;  // what the editing keys do (form_editor.cc)

  void StartForm(Call& c);
  void ComputeRows(Call& c);
  void SetCursorShape(int insert_mode);
  int ClampField(const Call& c, int f) const;
  int StepOverSkips(const Call& c, int f, int dir) const;
  void EnterCurrentField(Call& c);
  void ReadEvent(Call& c, std::string& key_string);
  void HandleMouse(Call& c, std::string& key_string, bool& forced, int& forced_key);
  void HandleKey(Call& c);
  void TypeInto(Call& c, uint8_t ch, bool& refused);
  void FollowCursor(Call& c);
  bool LeaveField(Call& c);  // false when validation failed (the call ends)
  bool PassLast(Call& c);    // true when the page changed (the call ends)
  bool PassFirst(Call& c);
  void UpDown(Call& c, bool down);
  void OpenPickList(Call& c, const std::string& pushed_key);
  void ClosePickList(Call& c);
  void RedrawField(Call& c, int f);
  void ButtonFlash(const FieldDef& field);
  bool IsMonochrome();

  Console& console_;
  std::string message_text_;
  MessageBoxWindow box_;
  ChoiceLists choices_;
  bool force_mono_ = false;

  int last_field_ = 0;
  FieldEntry entry_;
  int prev_cursor_pos_ = 1;
  int step_dir_ = 1;
  bool leave_request_ = false;
  int max_row_ = 0, min_row_ = 60;
  int mouse_cell_height_ = 8;

  PickList pick_;
  std::vector<std::string> pick_items_;
  int pick_selection_ = 1;
  int pick_width_ = 1;
  int pick_lowest_ = 0;
  int pick_mode_ = kPickOpen;
  std::string pick_key_;
};

}  // namespace morvale
