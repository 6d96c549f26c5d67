// FormState: the form editor's control record, owned by the application and passed to
// every call of the editor. All members are 16-bit signed integers; true is -1.
#pragma once

#include <cstdint>

namespace morvale {

struct FormState {
  int16_t pageHeader = 0;    // header record of the page being edited (0 for single pages)
  int16_t currentField = 0;  // the field the cursor is in; the application may set it
  int16_t enteredField = 0;  // the field the editor last entered
  int16_t changed = 0;       // -1 once the current field's text was edited since entering
  int16_t key = 0;           // KeyCode of this call's keystroke, or 0
  int16_t cursorPos = 0;     // cursor position within the field text, from 1
  int16_t insertMode = 0;    // 0 overtype, -1 insert
  int16_t mousePresses = 0;  // left-button presses since the previous call
  int16_t mouseRow = 0;      // screen row of the last press
  int16_t mouseCol = 0;      // screen column of the last press
  int16_t pickOpen = 0;      // -1 while a pick-list is open
  int16_t leaving = 0;       // -1 just before a changed field is validated on leaving

  friend bool operator==(const FormState&, const FormState&) = default;
};

}  // namespace morvale
