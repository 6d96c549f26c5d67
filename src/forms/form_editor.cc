/*
 * Runs a data-entry form one event at a time: a call enters the current field, reads a key or
 * mouse press, applies it to the field's text, and validates the field when the cursor leaves it.
 * Handlers mostly just change currentField, cursorPos or leave_request_; the later steps of
 * EditForm turn those changes into validation, field moves and page changes. FormState carries the
 * position from call to call, while the editor's members hold the entered field's record, the
 * page's last field and the open pick-list. The caller therefore has to call again with the same
 * tables, state and phase, and finds the event's key in s.key.
 */
#include "forms/form_editor.h"

#include <algorithm>
#include <cstdlib>

#include "console/dates.h"
#include "console/keys.h"
#include "console/primitives.h"

namespace morvale {
namespace {

// Cuts or pads s with spaces to exactly width characters, so "123" at width 5 becomes "123  ". A
// negative width counts as 0 and gives an empty string.
std::string Fit(const std::string& s, int width) {
  std::string out = s.substr(0, static_cast<size_t>(std::max(0, width)));
  out.resize(static_cast<size_t>(std::max(0, width)), ' ');
  return out;
}

// Whether a row 0 entry of a choice list ("7", "3,7") names field f.
bool ListsField(const std::string& numbers, int f) {
  size_t p = 0;
  // The test is <= so that an empty string or a trailing comma still yields one empty part, which
  // names no field. substr accepts a start equal to the size.
  while (p <= numbers.size()) {
    const size_t comma = numbers.find(',', p);
    const std::string part =
        numbers.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
    size_t q = 0;
    while (q < part.size() && part[q] == ' ') ++q;
    // The digit test comes before atoi because atoi returns 0 for text without a number. Whole
    // parts are compared: for "3,7" field 7 matches the second part, while "37" does not name
    // field 3.
    if (q < part.size() && part[q] >= '0' && part[q] <= '9' && std::atoi(part.c_str() + q) == f)
      return true;
    if (comma == std::string::npos) break;
    p = comma + 1;
  }
  return false;
}

}  // namespace

// The caller's tables and state for the length of one EditForm call. It holds references and owns
// nothing, so it must not be kept after the call returns. Field and Text do not check their index.
struct FormEditor::Call {
  FormStrings& strings;
  std::vector<FieldDef>& fields;
  FormState& state;
  const ColorScheme& colors;
  EditPhase& phase;

  int Size() const { return static_cast<int>(fields.size()); }
  FieldDef& Field(int f) { return fields[static_cast<size_t>(f)]; }
  std::string& Text(int f) { return strings[static_cast<size_t>(f)].text; }
};

FormEditor::FormEditor(Console& console) : console_(console), box_(console), pick_(console) {}

// The display is classified once per run; asking here keeps the editor right even when
// it runs before anything else looked at the display.
bool FormEditor::IsMonochrome() {
  console_.QueryAdapter();
  return force_mono_ || console_.screen().LastScanLine() == 12;
}

void FormEditor::MessageBox(const std::string& text) {
  box_.SetMonochrome(IsMonochrome());
  box_.Show(text);
}

void FormEditor::SetCursorShape(int insert_mode) {
  console_.QueryAdapter();  // the controller decides the cell height
  CursorState& cursor = console_.screen().Cursor();
  const int height = console_.screen().LastScanLine();
  cursor.first_line = insert_mode != 0 ? height / 2 : height - 1;
  cursor.last_line = height;
}

// Brings a field number onto the current page. The upper bound is raised to the first field when
// the page is empty, because std::clamp needs its bounds in order.
int FormEditor::ClampField(const Call& c, int f) const {
  return std::clamp(f, c.state.pageHeader + 1, std::max<int>(c.state.pageHeader + 1, last_field_));
}

// Finds the nearest field the cursor may stop on, starting at f and searching in direction dir (1
// or -1), then from f the other way. If field 4 is the last of the page and skips, a forward
// search runs off to 5, turns round and returns 3. An f outside the page comes back unchanged, so
// callers pass one on the page.
int FormEditor::StepOverSkips(const Call& c, int f, int dir) const {
  const int first = c.state.pageHeader + 1;
  int g = f;
  for (int tries = 0; tries < 2; ++tries) {
    while (g >= first && g <= last_field_ && c.fields[static_cast<size_t>(g)].skip != 0) g += dir;
    if (g >= first && g <= last_field_) return g;
    dir = -dir;  // ran off the page: look the other way
    g = f;
  }
  return f;  // every field skips: stay where asked
}

// Finds the lowest and highest screen rows used by the fields of the whole table, which UpDown
// uses as starting bounds. Headers are left out because their row member is the buffer length, not
// a screen row.
void FormEditor::ComputeRows(Call& c) {
  max_row_ = 0;
  // Larger than any screen row (1-25), so the first field replaces it.
  min_row_ = 60;
  for (int f = 1; f < c.Size(); ++f) {
    if (c.Field(f).IsHeader()) continue;
    max_row_ = std::max<int>(max_row_, c.Field(f).row);
    min_row_ = std::min<int>(min_row_, c.Field(f).row);
  }
}

// Prepares a page: resets the transient state, sizes the value buffer, brings the texts to field
// width, validates them and draws the page. The buffer must have its length before the first
// ValidateField, since StoreBytes drops whatever lands past the end.
void FormEditor::StartForm(Call& c) {
  FormState& s = c.state;
  s.leaving = 0;
  // A new form starts on a freshly painted screen: boxes of the old one are gone.
  box_.Forget();
  pick_.Forget();
  s.pickOpen = 0;
  leave_request_ = false;
  console_.mouse().ConfineMouse(1, 1, kScreenRows, kScreenCols);
  mouse_cell_height_ = 8;
  // Field 0 is a header, so this differs from currentField and makes EditForm enter the field
  // afresh.
  s.enteredField = 0;
  if (s.currentField <= s.pageHeader) s.currentField = static_cast<int16_t>(s.pageHeader + 1);
  int buffer_length = 0;
  for (const FieldDef& f : c.fields)
    if (f.IsHeader()) buffer_length = std::max<int>(buffer_length, f.row);
  // The pages share one buffer, as long as the longest header asks for. It is filled with spaces
  // just when empty, so a page change keeps the values already stored.
  if (c.Text(0).empty()) c.Text(0).assign(static_cast<size_t>(std::max(0, buffer_length)), ' ');
  ComputeRows(c);
  for (int f = 1; f < c.Size(); ++f) {
    const FieldDef& field = c.Field(f);
    if (field.IsHeader()) continue;
    const FieldType type = field.EffectiveType();
    if (type == FieldType::kMemo || field.Type() == FieldType::kKeyButton) continue;
    // The width has to be right before the literals go in, because PutMaskLiterals expects a text
    // as wide as the field.
    c.Text(f) = Fit(c.Text(f), field.Width());
    PutMaskLiterals(type, c.Text(f));
    if (ValidateField(c.fields, c.strings, f) != kFieldAccepted) {
      // The screens read the field texts, so a text that never passed the field's checks
      // (an edit cut short by a break and kept for the next visit, a damaged loan file)
      // would slip past every limit. The field starts blank instead.
      c.Text(f).assign(c.Text(f).size(), ' ');
      PutMaskLiterals(type, c.Text(f));
      // The refused validation stored nothing, so this second one puts the value of the blank text
      // into the buffer in place of what was there.
      ValidateField(c.fields, c.strings, f);
    }
  }
  DisplayFields(s.pageHeader + 1, last_field_, c.strings, c.fields);
}

// Draws the texts of fields first to last; last = 0 or one past the table means up to the end.
// Headers, key buttons and fields placed off the screen are passed over. The cursor is left hidden
// until ReadEvent shows it again.
void FormEditor::DisplayFields(int first, int last, const FormStrings& strings,
                               const std::vector<FieldDef>& fields) {
  Screen& screen = console_.screen();
  const int size = static_cast<int>(std::min(fields.size(), strings.size()));
  if (first < 1) first = 1;
  if (last == 0 || last >= size) last = size - 1;
  const CursorState cursor = screen.Cursor();
  screen.Cursor().visible = false;
  for (int f = first; f <= last; ++f) {
    const FieldDef& field = fields[static_cast<size_t>(f)];
    if (field.IsHeader() || field.Type() == FieldType::kKeyButton) continue;
    if (field.row < 1 || field.row > kScreenRows || field.left < 1 || field.left > kScreenCols)
      continue;
    // Drawn no wider than the field (and the row), so a long text the application
    // put there cannot spill over the screen.
    const int width = std::min<int>(field.Width(), kScreenCols - field.left + 1);
    const std::string& text = strings[static_cast<size_t>(f)].text;
    PrintAt(screen, text.substr(0, static_cast<size_t>(std::max(0, width))), field.row, field.left,
            kKeepAttribute);
  }
  // The position is put back because UpDown later reads the cursor's column from the screen to
  // choose a field.
  screen.Cursor().row = cursor.row;
  screen.Cursor().col = cursor.col;
}

void FormEditor::RedrawField(Call& c, int f) { DisplayFields(f, f, c.strings, c.fields); }

// Handles one event. The order of the steps matters: the key handlers and FollowCursor may change
// currentField, LeaveField then validates the old field, and the page rules come last because they
// replace pageHeader and last_field_.
void FormEditor::EditForm(FormStrings& strings, std::vector<FieldDef>& fields, FormState& s,
                          const ColorScheme& colors, EditPhase& phase) {
  if (fields.empty() || !fields[0].IsHeader()) {
    s.key = 0;
    return;
  }
  // Gives each field record a string row, so that Call::Text can index by field number.
  if (strings.size() < fields.size()) strings.resize(fields.size());
  Call c{strings, fields, s, colors, phase};

  // The page header must be a header record of the table.
  if (s.pageHeader < 0 || s.pageHeader >= c.Size() || !c.Field(s.pageHeader).IsHeader())
    s.pageHeader = 0;
  // Worked out anew on each call, since the page may have changed. A header at record 0 with 12
  // fields gives 12; one at record 13 with 5 fields gives 18. The table's end caps a header that
  // promises more.
  last_field_ = std::min<int>(c.Field(s.pageHeader).start + s.pageHeader, c.Size() - 1);

  if (phase <= kPhaseStart) StartForm(c);
  // A resumed form keeps its texts and screen and just gets its row bounds again, while a started
  // one has them from StartForm. Both forget the entered field, so step 1 below enters it.
  if (phase < kPhaseRunning) {
    if (phase == kPhaseResume) ComputeRows(c);
    s.enteredField = 0;
    phase = kPhaseRunning;
    SetCursorShape(s.insertMode);
  }
  if (last_field_ <= s.pageHeader) {  // a page without fields: nothing to edit
    s.key = 0;
    return;
  }

  // 1. Enter a field.
  if (s.currentField != s.enteredField || leave_request_) EnterCurrentField(c);

  // 2. Read the event.
  std::string key_string;
  bool forced = false;
  int forced_key = 0;
  ReadEvent(c, key_string);
  // 3. A mouse press.
  if (s.mousePresses > 0) HandleMouse(c, key_string, forced, forced_key);

  // 4. Form the key.
  s.key = static_cast<int16_t>(forced ? forced_key : KeyCodeOf(key_string));
  const int current = ClampField(c, s.currentField);
  // Enter on a key button stands for the button's own key code. While a pick-list is open Enter
  // belongs to the list instead.
  if (!forced && s.key == kEnter && c.Field(current).Type() == FieldType::kKeyButton &&
      s.pickOpen == 0) {
    s.key = c.Field(current).keyCode;
    ButtonFlash(c.Field(current));
  }

  bool accepted_pick = false;
  // 5. The pick-list's answer.
  if (s.pickOpen != 0) {
    if (s.key == kEnter || s.key == kEsc) {
      // Copied first, because ClosePickList hands pick_selection_ to the list once more.
      const int chosen = pick_selection_;
      ClosePickList(c);
      if (s.key == kEnter) {
        const int f = s.enteredField;
        // Item 0 is the empty placeholder that OpenPickList puts in front, so valid answers start
        // at 1.
        if (chosen >= 1 && chosen < static_cast<int>(pick_items_.size()))
          c.Text(f) = Fit(pick_items_[static_cast<size_t>(chosen)], c.Field(f).Width());
        RedrawField(c, f);
        s.changed = -1;
        // Keeps step 6 from seeing this Enter as a new one, which would open the list again. The
        // move to the next field below makes step 8 validate the chosen text in the same call.
        accepted_pick = true;
        s.currentField = static_cast<int16_t>(s.currentField + 1);
      } else {
        s.key = 0;
      }
    } else {
      // The open list owns the keyboard: its keys are not handed on.
      s.key = 0;
    }
  }

  // 6. Handle the key.
  if (s.pickOpen == 0 && s.key != 0 && !accepted_pick) {
    if (s.key >= 32 && s.key <= 254) {
      bool refused = false;
      TypeInto(c, static_cast<uint8_t>(s.key), refused);
      // Returning here leaves first_key_pending as it was, so a refused character does not use up
      // the field's first key.
      if (refused) return;
      entry_.first_key_pending = false;
    } else {
      HandleKey(c);
    }
  }

  // 7. Follow the cursor within the field.
  FollowCursor(c);

  // 8. Leave a field.
  if (s.currentField != s.enteredField || leave_request_) {
    // A refused value has put the cursor back into the field, so the page rules must not run.
    if (!LeaveField(c)) return;
  }

  // 9. Page rules.
  if (s.currentField > last_field_) {
    PassLast(c);
  } else if (s.currentField <= s.pageHeader) {
    PassFirst(c);
  }
}

// Settles which field is entered and records its text in entry_, where LeaveField finds it again
// after a refusal. Fields that skip are passed in the direction of travel: going from 3 to a
// skipping 4 leads on to 5, if that one does not skip.
void FormEditor::EnterCurrentField(Call& c) {
  FormState& s = c.state;
  int target = ClampField(c, s.currentField);
  target = StepOverSkips(c, target, target > s.enteredField ? 1 : -1);
  if (pick_.IsOpen()) ClosePickList(c);
  s.pickOpen = 0;
  s.enteredField = static_cast<int16_t>(target);
  s.currentField = static_cast<int16_t>(target);
  s.changed = 0;
  entry_ = EnterField(c.Field(target), c.Text(target));
  s.cursorPos = entry_.type == FieldType::kPhone ? 2 : 1;
  // Equal positions tell FollowCursor that the cursor has not moved, so entering a field does not
  // count as a step.
  prev_cursor_pos_ = s.cursorPos;
  leave_request_ = false;
}

// Takes one key and the mouse presses since the last call. With a pick-list open the list handles
// the input itself, and presses are looked at here only if it leaves one to the form.
void FormEditor::ReadEvent(Call& c, std::string& key_string) {
  FormState& s = c.state;
  s.mousePresses = 0;
  MouseDriver& mouse = console_.mouse();
  if (s.pickOpen != 0) {
    pick_.Run(pick_items_, pick_selection_, pick_width_, pick_lowest_, pick_key_, pick_mode_,
              c.colors);
    key_string = pick_key_;
    if (!pick_.PressLeftToCaller()) return;
    // A click beside the open list: close it and let the press act on the form.
    ClosePickList(c);
    key_string.clear();
  } else {
    const FieldDef& field = c.Field(s.enteredField);
    Screen& screen = console_.screen();
    // On a key button the cursor stands in the middle: columns 10 to 17 give 10 + 7 / 2 = 13.
    int col = field.Type() == FieldType::kKeyButton ? field.left + (field.right - field.left) / 2
                                                    : field.left + s.cursorPos - 1;
    screen.SetCursor(std::clamp<int>(field.row, 1, kScreenRows), std::clamp(col, 1, kScreenCols));
    screen.Cursor().visible = true;
    key_string = console_.PollKey();
  }
  int status = 0, count = 0, x = 0, y = 0;
  mouse.ReadMousePresses(1, status, count, x, y);
  s.mousePresses = static_cast<int16_t>(std::min(count, 32767));
  if (count > 0) {
    // Mouse coordinates count from 0 in units finer than a cell, while rows and columns count from
    // 1. An x of 80 gives column 80 / 8 + 1 = 11.
    s.mouseRow = static_cast<int16_t>(y / mouse_cell_height_ + 1);
    s.mouseCol = static_cast<int16_t>(x / 8 + 1);
  }
}

// Turns a press into a field change, a cursor position or a key. A press on another field only
// sets currentField, so the field being left still goes through validation in step 8.
void FormEditor::HandleMouse(Call& c, std::string& key_string, bool& forced, int& forced_key) {
  FormState& s = c.state;
  int hit = 0;
  for (int f = s.pageHeader + 1; f <= last_field_; ++f) {
    const FieldDef& field = c.Field(f);
    if (field.IsHeader() || field.skip == -1) continue;
    // A memo covers several rows, with keyCode as its last one; max keeps its first row clickable
    // if keyCode is smaller.
    const int bottom =
        field.Type() == FieldType::kMemo ? std::max(field.row, field.keyCode) : field.row;
    if (s.mouseRow >= field.row && s.mouseRow <= bottom && s.mouseCol >= field.left &&
        s.mouseCol <= field.right) {
      hit = f;
      break;
    }
  }
  if (hit == 0) {
    // A press beside the fields has the current field validated while the cursor stays in it.
    leave_request_ = true;
  } else if (hit != s.currentField && c.Field(hit).Type() == FieldType::kKeyButton &&
             c.Field(hit).keyCode == kF1) {
    // The help key explains the field the cursor is in: clicked, like pressed, it
    // leaves the cursor there (moved onto the key, the help would be the key's own).
    key_string.clear();
    forced = true;
    forced_key = kF1;
    ButtonFlash(c.Field(hit));
    return;
  } else if (hit == s.currentField && hit == s.enteredField) {
    const FieldDef& field = c.Field(hit);
    const FieldType type = field.EffectiveType();
    if (type == FieldType::kPick) {
      // A click on the field already entered works like the key that operates it: Enter opens a
      // pick-list, space switches a choice.
      key_string = KeyString(kEnter);
    } else if (type == FieldType::kChoice) {
      key_string = KeyString(kSpace);
    } else if (field.Type() != FieldType::kKeyButton) {
      // A click in column 12 of a field that starts in column 10 puts the cursor at position 3.
      s.cursorPos = static_cast<int16_t>(s.mouseCol - field.left + 1);
      key_string.clear();
    }
    entry_.first_key_pending = false;
  } else {
    s.currentField = static_cast<int16_t>(hit);
    key_string.clear();
  }
  const int current = ClampField(c, s.currentField);
  // The button's key goes to the application only after the field being left passes validation,
  // because LeaveField sets s.key to 0 on a refusal.
  if (hit != 0 && c.Field(current).Type() == FieldType::kKeyButton) {
    forced = true;
    forced_key = c.Field(current).keyCode;
    ButtonFlash(c.Field(current));
  }
}

// Puts a character into the entered field's text. On a pick field it opens the list and passes the
// character on to it; buttons and memos ignore it. refused is set when TypeCharacter rejects the
// character.
void FormEditor::TypeInto(Call& c, uint8_t ch, bool& refused) {
  FormState& s = c.state;
  const int f = s.enteredField;
  const FieldType type = entry_.type;
  if (type == FieldType::kPick) {
    OpenPickList(c, std::string(1, static_cast<char>(ch)));
    return;
  }
  if (c.Field(f).Type() == FieldType::kKeyButton || type == FieldType::kMemo) return;
  int pos = s.cursorPos;
  if (!TypeCharacter(entry_, c.Text(f), pos, s.insertMode != 0, ch)) {
    refused = true;
    return;
  }
  s.cursorPos = static_cast<int16_t>(pos);
  // Tells FollowCursor to pass mask literals forwards.
  step_dir_ = 1;
  RedrawField(c, f);
  s.changed = -1;
}

// What each key of step 6 does to the entered field. A nested class, so that the actions
// reach the editor's state; keys not bound here go back to the application.
struct FormEditor::KeyActions {
  using Action = void (*)(FormEditor&, Call&);
  struct Binding {
    KeyCode key;
    Action action;
  };

  static bool Editable(const FormEditor& e, Call& c) {
    return c.Field(c.state.enteredField).Type() != FieldType::kKeyButton &&
           e.entry_.type != FieldType::kPick && e.entry_.type != FieldType::kMemo;
  }
  // Steps back first, then clears the character now under the cursor: in "123  " at position 4 it
  // moves to 3 and leaves "12   ". Insert mode closes the gap instead. From position 1 it reaches
  // 0, erases nothing, and FollowCursor goes to the previous field. A mask literal is not erased
  // either.
  static void Backspace(FormEditor& e, Call& c) {
    if (!Editable(e, c)) return;
    FormState& s = c.state;
    std::string& text = c.Text(s.enteredField);
    s.cursorPos = static_cast<int16_t>(s.cursorPos - 1);
    e.step_dir_ = -1;
    if (s.cursorPos >= 1 && s.cursorPos <= static_cast<int>(text.size()) &&
        !IsMaskLiteral(e.entry_.mask, s.cursorPos)) {
      if (s.insertMode != 0) {
        DeleteCharacter(e.entry_, text, s.cursorPos);
      } else {
        text[static_cast<size_t>(s.cursorPos - 1)] = ' ';
      }
      e.RedrawField(c, s.enteredField);
      s.changed = -1;
    }
  }
  static void Delete(FormEditor& e, Call& c) {
    if (!Editable(e, c)) return;
    FormState& s = c.state;
    DeleteCharacter(e.entry_, c.Text(s.enteredField), s.cursorPos);
    e.RedrawField(c, s.enteredField);
    s.changed = -1;
  }
  static void Enter(FormEditor& e, Call& c) {
    if (e.entry_.type == FieldType::kPick) {
      e.OpenPickList(c, {});
      // The key has done its work by opening the list, so the application does not get it.
      c.state.key = 0;
    } else {
      NextField(e, c);
    }
  }
  static void Help(FormEditor& e, Call& c) {
    if (e.box_.Shown()) return;
    const std::string& help = c.strings[static_cast<size_t>(c.state.enteredField)].help;
    e.message_text_ = help.empty() ? "No help for this field." : help;
    e.MessageBox(e.message_text_);
  }
  static void ToggleInsert(FormEditor& e, Call& c) {
    FormState& s = c.state;
    s.insertMode = s.insertMode != 0 ? 0 : -1;
    e.SetCursorShape(s.insertMode);
  }

  // Within the field.
  static void StartOfField(FormEditor&, Call& c) { c.state.cursorPos = 1; }
  static void EndOfText(FormEditor&, Call& c) {
    FormState& s = c.state;
    const std::string& text = c.Text(s.enteredField);
    // The length 2 is needed because the string would otherwise end at the NUL, which counts as a
    // blank here too.
    const size_t last = text.find_last_not_of(std::string(" \0", 2));
    const int after = last == std::string::npos ? 1 : static_cast<int>(last) + 2;
    // The cursor goes just behind the last character: "ab   " gives 3. A full five-character field
    // gives 5 rather than 6, so End does not run into the next field, and a blank text gives 1.
    s.cursorPos = static_cast<int16_t>(std::max(1, std::min(after, static_cast<int>(text.size()))));
  }
  static void Left(FormEditor& e, Call& c) {
    c.state.cursorPos = static_cast<int16_t>(c.state.cursorPos - 1);
    e.step_dir_ = -1;
  }
  static void Right(FormEditor&, Call& c) {
    FormState& s = c.state;
    // A button has no positions to move through, so Right goes to the next field.
    if (c.Field(s.enteredField).Type() == FieldType::kKeyButton) {
      NextField(s);
    } else {
      s.cursorPos = static_cast<int16_t>(s.cursorPos + 1);
    }
  }

  // From field to field; the page rules of step 9 act on a field off the page.
  static void NextField(FormState& s) { s.currentField = static_cast<int16_t>(s.currentField + 1); }
  static void NextField(FormEditor&, Call& c) { NextField(c.state); }
  static void PreviousField(FormEditor&, Call& c) {
    c.state.currentField = static_cast<int16_t>(c.state.currentField - 1);
  }
  static void Up(FormEditor& e, Call& c) { e.UpDown(c, false); }
  static void Down(FormEditor& e, Call& c) { e.UpDown(c, true); }
  // Naming the header itself counts as leaving the page at the top, which brings PassFirst into
  // play in step 9. NextPage does the same at the bottom with last_field_ + 1 and PassLast.
  static void PreviousPage(FormEditor&, Call& c) { c.state.currentField = c.state.pageHeader; }
  static void NextPage(FormEditor& e, Call& c) {
    c.state.currentField = static_cast<int16_t>(e.last_field_ + 1);
  }
  static void FirstField(FormEditor&, Call& c) {
    c.state.currentField = static_cast<int16_t>(c.state.pageHeader + 1);
  }
  static void LastField(FormEditor& e, Call& c) {
    c.state.currentField = static_cast<int16_t>(e.last_field_);
  }

  // The table stands after the actions because a static member's initializer sees only names
  // declared before it. For NextField the Action type selects the overload with two parameters.
  static constexpr Binding kBindings[] = {
      {kBackspace, Backspace},
      {kTab, NextField},
      {kEnter, Enter},
      {kShiftTab, PreviousField},
      {kF1, Help},
      {kHome, StartOfField},
      {kUp, Up},
      {kPgUp, PreviousPage},
      {kLeft, Left},
      {kRight, Right},
      {kEnd, EndOfText},
      {kDown, Down},
      {kPgDn, NextPage},
      {kIns, ToggleInsert},
      {kDel, Delete},
      {kCtrlEnd, LastField},
      {kCtrlHome, FirstField},
  };
};

void FormEditor::HandleKey(Call& c) {
  // Set before the action runs, since Left and Backspace change it to -1 for FollowCursor.
  step_dir_ = 1;
  const auto& bindings = KeyActions::kBindings;
  const auto* binding = std::find_if(std::begin(bindings), std::end(bindings),
                                     [&](const auto& b) { return b.key == c.state.key; });
  if (binding != std::end(bindings)) {
    binding->action(*this, c);
  } else if (c.state.key < kSpace) {
    // Esc, function keys, Ctrl-letters and the like: the field is validated and the key
    // goes back to the application.
    leave_request_ = true;
  }
  entry_.first_key_pending = false;
}

// Moves a cursor that has just changed position off mask literals, and past either end of the text
// into the neighbouring field. In a date, typing at position 5 leads to the separator at 6, on to
// 7, and from there to 9, so the century is not typed over.
void FormEditor::FollowCursor(Call& c) {
  FormState& s = c.state;
  if (s.cursorPos == prev_cursor_pos_ || s.currentField != s.enteredField) {
    prev_cursor_pos_ = s.cursorPos;
    return;
  }
  const int width = static_cast<int>(c.Text(s.enteredField).size());
  const int dir = step_dir_ < 0 ? -1 : 1;
  // Bounds the walk; a step moves the cursor by at least one position, so an end is reached within
  // this count.
  for (int guard = 0; guard <= width + 2; ++guard) {
    if (s.cursorPos > width) {
      s.currentField = static_cast<int16_t>(s.currentField + 1);
      s.cursorPos = 1;
      break;
    }
    if (s.cursorPos < 1) {
      s.currentField = static_cast<int16_t>(s.currentField - 1);
      s.cursorPos = 1;
      break;
    }
    if (!IsMaskLiteral(entry_.mask, s.cursorPos)) break;
    const bool date = entry_.type == FieldType::kUsDate || entry_.type == FieldType::kEuroDate;
    s.cursorPos = static_cast<int16_t>(s.cursorPos + dir);
    if (date && dir > 0 && s.cursorPos == 7) s.cursorPos = 9;  // past the century
  }
  prev_cursor_pos_ = s.cursorPos;
}

// Validates the entered field if it was changed. Returns false on a refusal, with the old text
// back, the message shown and the cursor returned to the field.
bool FormEditor::LeaveField(Call& c) {
  FormState& s = c.state;
  const int f = s.enteredField;
  MessageBox(std::string());
  if (f < 1 || f >= c.Size() || s.changed == 0) {
    // The request is kept only when the cursor stays in this field, so that the next call enters
    // it afresh. A move to another field causes that entry by itself.
    leave_request_ = leave_request_ && s.currentField == s.enteredField;
    return true;
  }
  s.leaving = -1;
  const FieldDef& field = c.Field(f);
  // Success also rewrites the text in its display form. A refusal stores nothing, so the buffer
  // still agrees with the text put back below.
  const int result = ValidateField(c.fields, c.strings, f);
  std::string rejected;
  if (result != kFieldAccepted) {
    // Put back the text from before the edit and keep it as the entry text: exchanging
    // the two would let a second refusal in a row bring back the first refused text,
    // which the screens would then read as the field's value.
    rejected = c.Text(f);
    c.Text(f) = entry_.entry_text;
  }
  // Needed on both outcomes: the text is now either reformatted or the old one.
  if (field.EffectiveType() != FieldType::kMemo) RedrawField(c, f);
  if (result == kFieldAccepted) {
    s.changed = 0;
    return true;
  }
  message_text_ = RefusalText(field, entry_.type, result, rejected);
  // The box opens below the field the cursor goes back to.
  Screen& screen = console_.screen();
  screen.SetCursor(std::clamp<int>(field.row, 1, kScreenRows),
                   std::clamp<int>(field.left, 1, kScreenCols));
  MessageBox(message_text_);
  // The next call sees no field change and does not enter the field again, so the cursor and
  // first-key state are reset here. With changed at 0 the restored text can be left without
  // another check, and the cleared key keeps the application from acting on it.
  s.currentField = s.enteredField;
  s.cursorPos = entry_.type == FieldType::kPhone ? 2 : 1;
  prev_cursor_pos_ = s.cursorPos;
  s.changed = 0;
  entry_.first_key_pending = true;
  leave_request_ = false;
  s.key = 0;
  return false;
}

// Moves to the following page if a header with fields comes right after this one, and returns
// true. The new page is set up by StartForm in the next call.
bool FormEditor::PassLast(Call& c) {
  FormState& s = c.state;
  const int next = last_field_ + 1;
  if (next < c.Size() && c.Field(next).IsHeader() && c.Field(next).start != 0) {
    s.pageHeader = static_cast<int16_t>(next);
    last_field_ = std::min<int>(c.Field(next).start + next, c.Size() - 1);
    // Relies on pageHeader and last_field_ already describing the new page, as StepOverSkips
    // searches within them.
    s.currentField = static_cast<int16_t>(StepOverSkips(c, next + 1, 1));
    c.phase = kPhaseStart;
    return true;
  }
  // Stay on the last field and enter it afresh. A leave request does that while
  // enteredField keeps naming the field the user was in during this call.
  s.currentField = static_cast<int16_t>(StepOverSkips(c, last_field_, -1));
  leave_request_ = true;
  return false;
}

// Moves back to the nearest earlier header and lands on that page's last field that does not skip.
// On the first page it returns false and stays on the first such field.
bool FormEditor::PassFirst(Call& c) {
  FormState& s = c.state;
  for (int h = s.pageHeader - 1; h >= 0; --h) {
    if (!c.Field(h).IsHeader()) continue;
    const int old_header = s.pageHeader;
    s.pageHeader = static_cast<int16_t>(h);
    last_field_ = std::min<int>(c.Field(h).start + h, c.Size() - 1);
    s.currentField =
        static_cast<int16_t>(StepOverSkips(c, std::min(old_header - 1, last_field_), -1));
    c.phase = kPhaseStart;
    return true;
  }
  s.currentField = static_cast<int16_t>(StepOverSkips(c, s.pageHeader + 1, 1));
  return false;
}

// Works in two passes: the first finds the nearest row above or below that has a field to stop on,
// the second picks a field on that row by the cursor's column. From the page's last field Down
// leaves the page, and so does Up from its first.
void FormEditor::UpDown(Call& c, bool down) {
  FormState& s = c.state;
  const int first = s.pageHeader + 1;
  const int cur = s.currentField;
  if (down && cur >= last_field_) {
    s.currentField = static_cast<int16_t>(last_field_ + 1);
    return;
  }
  if (!down && cur <= first) {
    s.currentField = s.pageHeader;
    return;
  }
  const int row = c.Field(ClampField(c, cur)).row;
  // Starts one row beyond the outermost field so the first candidate is accepted. Going down from
  // row 5 with fields on rows 8 and 10, best falls from 11 to 8, and 10 no longer qualifies.
  int best = down ? max_row_ + 1 : min_row_ - 1;
  bool found = false;
  for (int f = first; f <= last_field_; ++f) {
    const FieldDef& field = c.Field(f);
    if (field.IsHeader() || field.skip != 0) continue;
    if (down && field.row > row && field.row <= best) {
      best = field.row;
      found = true;
    }
    if (!down && field.row < row && field.row >= best) {
      best = field.row;
      found = true;
    }
  }
  if (!found) {
    s.currentField = static_cast<int16_t>(down ? last_field_ : first);
    return;
  }
  const int col = console_.screen().Cursor().col;
  int chosen = 0, first_on_row = 0;
  for (int f = first; f <= last_field_; ++f) {
    const FieldDef& field = c.Field(f);
    if (field.IsHeader() || field.skip != 0 || field.row != best) continue;
    if (first_on_row == 0) first_on_row = f;
    // The last field in table order that starts at or left of the cursor is taken. With the cursor
    // in column 30 and fields starting at 5, 25 and 50, that is the one at 25; if they all start
    // further right, the first on the row is used.
    if (field.left <= col) chosen = f;
  }
  s.currentField = static_cast<int16_t>(chosen != 0 ? chosen : first_on_row);
}

// Prepares the list of the choices column whose row 0 names this field; ReadEvent runs it in the
// next call. Items start at row 1 and end at the first empty one. A field without items just
// passes the cursor on to the next field.
void FormEditor::OpenPickList(Call& c, const std::string& pushed_key) {
  FormState& s = c.state;
  const int f = s.enteredField;
  const FieldDef& field = c.Field(f);
  const std::vector<std::string>* list = nullptr;
  for (const auto& column : choices_) {
    if (!column.empty() && ListsField(column[0], f)) {
      list = &column;
      break;
    }
  }
  // The empty item 0 makes list positions agree with the 1-based selection.
  std::vector<std::string> items{std::string()};
  if (list != nullptr)
    for (size_t r = 1; r < list->size() && !(*list)[r].empty(); ++r) items.push_back((*list)[r]);
  if (items.size() < 2) {
    s.currentField = static_cast<int16_t>(s.currentField + 1);
    return;
  }
  const int n = static_cast<int>(items.size()) - 1;
  int selection = 1;
  size_t longest = 1;
  const std::string& text = c.Text(f);
  for (int i = 1; i <= n; ++i) {
    // Items are padded for the comparison because the field's text carries its trailing spaces.
    // The item that equals the present text is selected beforehand.
    if (Fit(items[static_cast<size_t>(i)], std::max<int>(0, field.length)) == text) selection = i;
    longest = std::max(longest, items[static_cast<size_t>(i)].size());
  }
  // The box needs width + 6 columns from its left border; a wider list is cut.
  longest = std::min<size_t>(longest, kScreenCols - 6);
  pick_items_ = std::move(items);
  pick_selection_ = selection;
  pick_width_ = static_cast<int>(longest);
  pick_lowest_ = 0;
  pick_mode_ = kPickOpen;
  s.pickOpen = -1;

  const int width = static_cast<int>(longest);
  int row = field.row;
  int col = field.right + 1;
  // The list goes to the right of the field if it fits, otherwise further left and one row down,
  // clear of the field. With width 20 and a field ending in column 60, column 61 exceeds 55, so it
  // opens at 55.
  if (col > 75 - width) {
    col = 75 - width;
    row = row + 1;
  }
  // Near the bottom the list is moved up to make room for its n items and two more rows: on 25
  // rows, 10 items bring a start in row 23 up to 13.
  if (row > kScreenRows - 4) row = std::min(row, std::max(1, kScreenRows - n - 2));
  console_.screen().SetCursor(std::clamp(row, 1, kScreenRows - 2), std::clamp(col, 1, kScreenCols));
  if (!pushed_key.empty()) console_.PushKeys(pushed_key);
}

// Closing is one more Run in close mode; the local variables take results nobody needs. pickOpen
// is cleared even if the list was not open.
void FormEditor::ClosePickList(Call& c) {
  int close = kPickClose;
  int lowest = 0;
  std::string key;
  if (pick_.IsOpen())
    pick_.Run(pick_items_, pick_selection_, pick_width_, lowest, key, close, c.colors);
  c.state.pickOpen = 0;
}

// Shows a button as pressed by recolouring its cells for a moment. The cells are saved before the
// change and put back after the mouse button comes up or the wait runs out.
void FormEditor::ButtonFlash(const FieldDef& field) {
  if (field.row < 1 || field.row > kScreenRows) return;
  const int left = std::clamp<int>(field.left, 1, kScreenCols);
  const int right = std::clamp<int>(field.right, left, kScreenCols);
  Screen& screen = console_.screen();
  const std::vector<ScreenCell> saved = SaveBlock(console_, field.row, left, field.row, right);
  for (int col = left; col <= right; ++col) {
    ScreenCell& cell = screen.At(field.row, col);
    int fg = 0, bg = 0;
    SplitAttribute(cell.attr, fg, bg);
    if (cell.ch == 221 && fg < 9) {
      fg = 15;
    } else if (cell.ch == 222 && fg > 8) {
      fg = 8;
    } else {
      // Foregrounds above 7 are brought down first because the background has room for three bits.
      // Colour 14 on 1 becomes 7 on 1, swapped to 1 on 7, and is packed as 1 + 7 * 16 = 113.
      if (fg > 7) fg -= 7;
      std::swap(fg, bg);
    }
    cell.attr = static_cast<uint8_t>((fg & 15) + (bg & 7) * 16 + (fg & 16) * 8);
  }
  WaitTicks(console_, 2);
  // The driver learns of a release only from the terminal's input, so the wait for the
  // buttons to come up takes that input in, and is bounded instead of open-ended.
  MouseDriver& mouse = console_.mouse();
  const auto tick = std::chrono::milliseconds(55);
  // 18 rounds of 55 ms limit the wait to about one second.
  for (int i = 0; i < 18; ++i) {
    int x = 0, y = 0, buttons = 0;
    mouse.ReadMouse(x, y, buttons);
    if (buttons == 0) break;
    console_.AwaitInput(tick);
  }
  RestoreBlock(console_, field.row, left, field.row, right, saved);
}

}  // namespace morvale
