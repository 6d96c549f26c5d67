// Scenario tests of the form engine as a user meets it: keys in each kind of field,
// moving by rows and columns, typing over a fresh number, masks, messages and their
// box, pick fields and the pick-list's keys and mouse gestures. Each case drives the
// editor through the VirtualTerminal and reads the cells, the cursor and the
// FormBuffer afterwards.
#include <gtest/gtest.h>

#include "support/form_fixtures.h"

#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "forms/form_editor.h"
#include "forms/form_session.h"
#include "forms/message_box.h"
#include "forms/pick_list.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

using namespace std::chrono_literals;

using testing_support::Hex;

// The bytes C4 C4 C4 10 are, in code page 437, three horizontal line pieces and a right-pointing
// triangle. The tests append the refused text in brackets, then a carriage return and the bounds.
const std::string kOutOfRange = "Value out of range!  \xC4\xC4\xC4\x10";
const std::string kInvalidDate = "Invalid Date!  \xC4\xC4\xC4\x10";
// The longest of these items is the third with 20 characters, and that width decides the list's
// columns in the placement and mouse tests below.
const std::string kSel2Items[] = {"1  BY MONTH", "2  BY YEAR", "3  BY PAYMENT NUMBER"};

// With lo and hi left out both bounds are 0, so tests of numbers and dates pass their own range
// while text, choice and pick fields can omit it.
FieldDef Field(FieldType type, int row, int left, int width, int start, int length,
               double lo = 0, double hi = 0) {
  return testing_support::MakeField(type, row, left, width, start, length, lo, hi);
}

// A one-page form of the given fields; the buffer is as long as the last value needs.
FormDef MakeForm(std::vector<FieldDef> fields) {
  // Entry 0 of both tables is the page header, so user fields count from 1 and a field number is
  // also its index. The header's start carries the number of fields and its row carries the buffer
  // length.
  FormDef form;
  FieldDef header;
  header.start = static_cast<int16_t>(fields.size());
  int length = 0;
  // Start positions are 1-based, hence the minus 1: a field at 22 that takes 2 bytes ends at 23.
  // Taking the maximum lets the fields come in any order.
  for (const FieldDef& f : fields) length = std::max(length, f.start + f.length - 1);
  header.row = static_cast<int16_t>(length);
  form.fields.push_back(header);
  for (FieldDef& f : fields) form.fields.push_back(f);
  // The strings run parallel to the fields, header included. The text of entry 0 serves as the
  // form buffer, which is what Buffer() reads.
  form.strings.resize(form.fields.size());
  return form;
}

// A test loads or builds a form, scripts input, makes editor calls one at a time and then inspects
// state, screen and buffer. The editor does not loop until a field is finished, so a move asked
// for in one call may be entered only in the next, which is why Idle() so often comes before the
// checks.
class ReviewTest : public ::testing::Test {
 protected:
  explicit ReviewTest(DisplayInfo display = {}) : vt(clock, display) {
    console.mouse().SetInstalled(true);
    console.mouse().ResetMouse();
  }

  // Loads a built-in form and starts it (texts preset with Preset() first are used).
  void Load(int index) {
    // LoadForm sets up state for the built-in form, so nothing is reset here as it is in Use().
    // Load also starts the form at once; a test that wants a preset text writes it after Load and
    // calls Start() a second time.
    session.LoadForm(index, console, 0, state);
    form = &session.Form();
    if (index == 1 || index == 2) {
      // The first string of a choice list names the field numbers it serves and the rest are its
      // items. The leading entry names no field; the second one serves field 7.
      editor.Choices() = {{""}, {"7", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
    }
    Start();
  }
  // The form is moved into the fixture because the editor works on it through a pointer for the
  // rest of the test. State is replaced as a whole so that nothing from an earlier case in the
  // same test survives.
  void Use(FormDef custom) {
    own = std::move(custom);
    form = &own;
    state = FormState{};
    state.currentField = 1;
    Start();
  }
  // A start formats preset texts to their field width and stores them in the buffer: "15" in a
  // two-byte integer field gives 0F 00. It can be repeated on the same form, since the phase is
  // simply set back before the call.
  void Start() {
    phase = kPhaseStart;
    Idle();
  }
  // The argument is a field number from 1; 0 would return the form buffer instead of a text.
  std::string& Text(int f) { return form->strings[static_cast<size_t>(f)].text; }
  // Start is 1-based like FieldDef::start. The result is the bytes in hex with blanks between, low
  // byte first for integers, so 25 reads "19 00".
  std::string Buffer(int start, int length) {
    return Hex(form->strings[0].text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
  }
  // A key of 0 means the call handed nothing back, so only real codes are collected. The phase is
  // passed on from call to call and the editor itself moves it to kPhaseRunning.
  void Call() {
    editor.EditForm(*form, state, colors, phase);
    if (state.key != 0) keys.push_back(state.key);
  }
  // One editor call per scripted step.
  void Run(std::string_view script) {
    // The loop ends as soon as the script is used up. A field change caused by the last key may
    // then still be pending, with currentField already new and enteredField still old.
    vt.Type(script);
    while (!vt.ScriptDone()) Call();
  }
  // The short wait is a step that brings no key, so the call does only the pending work: entering
  // a field, placing the cursor, drawing an open list.
  void Idle() {
    vt.Wait(1ms);
    Call();
  }
  // This moves as an application does, by setting currentField, so the field left behind is not
  // validated. Collected keys are dropped afterwards to let a test compare only what its own
  // script produced.
  void GoTo(int f) {
    state.currentField = static_cast<int16_t>(f);
    Idle();
    keys.clear();
  }
  const Screen& S() const { return console.screen(); }
  // Rows and columns are 1-based as on the screen, while the row string is indexed from 0.
  std::string At(int row, int col, int n) const {
    return S().RowBytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }

  // The order of these members matters: each is built from those above it, the terminal from the
  // clock, the console from both and the editor from the console. Moving one up would hand out a
  // reference to an object not yet constructed.
  FakeClock clock;
  VirtualTerminal vt;
  Console console{vt, clock};
  FormSession session;
  FormEditor editor{console};
  FormDef own;
  FormDef* form = nullptr;
  FormState state;
  EditPhase phase = kPhaseStart;
  ColorScheme colors = ColorScheme::Color(kVgaColor);
  // Codes handed back since the last clear. Plain keys are positive character codes; extended keys
  // are the negated PC scan code, so F10 with scan code 68 appears as -68.
  std::vector<int> keys;
};

// --- The editor's key table -------------------------------------------------------

// Every key of the table in COMPAREV: where the cursor is afterwards (field, position
// and screen cell) and what was handed back.
TEST_F(ReviewTest, KeyTableInTheLoanEntryForm) {
  struct Case {
    int field;
    const char* desc;  // text of DESC before the form starts
    std::string script;
    int current;  // after one idle call
    int pos;
    std::vector<int> keys;
  };
  // End goes one past the last character but not beyond the field: the 9 characters of "Home loan"
  // give position 10, while a text of 20 in a field 20 wide gives 20. A blank field gives 1, as
  // padding does not count as text.
  const Case cases[] = {
      {2, "", "{Tab}", 3, 1, {9}},
      {2, "", "{ShiftTab}", 1, 1, {-15}},
      {2, "", "{Enter}", 3, 1, {13}},
      {10, "", "{Enter}", 11, 1, {13}},
      {12, "", "{Enter}", 13, 1, {13}},
      {2, "Home loan", "{End}", 2, 10, {-79}},
      {2, "12345678901234567890", "{End}", 2, 20, {-79}},
      {2, "", "{End}", 2, 1, {-79}},
      {2, "Home loan", "{End}{Home}", 2, 1, {-79, -71}},
      {2, "Home loan", "{Right}{Right}{Left}", 2, 2, {-77, -77, -75}},
      {1, "", "{Right}{Right}", 2, 1, {-77, -77}},  // past the end: the next field
      {2, "", "{Left}", 1, 1, {-75}},
      {2, "", "{BS}", 1, 1, {8}},
      {14, "", "{Left}", 13, 1, {-75}},  // a key button has one position
      {14, "", "{Right}", 15, 1, {-77}},
      {13, "", "{Tab}", 14, 1, {9}},
      {16, "", "{ShiftTab}", 15, 1, {-15}},
      {9, "", "{PgUp}", 1, 1, {-73}},
      {2, "", "{PgDn}", 17, 1, {-81}},
      {2, "", "{CtrlEnd}", 17, 1, {-117}},
      {12, "", "{CtrlHome}", 1, 1, {-119}},
      {2, "", "{Esc}", 2, 1, {27}},
      {2, "", "{F10}", 2, 1, {-68}},
      {2, "", std::string("\x01"), 2, 1, {1}},             // Ctrl-A
      {2, "", std::string("\x00\x2d", 2), 2, 1, {-45}},   // Alt-X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(1);
    Text(2) = c.desc;
    Start();
    GoTo(c.field);
    // Raw keys are a single control byte or a zero byte followed by a scan code, and they go to
    // the terminal as they are. The named keys in braces are longer than two characters, so the
    // length is enough to tell the two apart.
    if (c.script.size() == 1 || (c.script.size() == 2 && c.script[0] == '\0')) {
      vt.Key(c.script);
      Call();
    } else {
      Run(c.script);
    }
    // Without this call a move would be requested but not entered, and enteredField and the cursor
    // position would still belong to the old field.
    Idle();
    EXPECT_EQ(state.currentField, c.current);
    EXPECT_EQ(state.enteredField, c.current);
    EXPECT_EQ(state.cursorPos, c.pos);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(Text(2).size(), 20u) << "texts keep their width";
    // The cell is checked only where a text was preset and the cursor stayed in field 2. That
    // field starts at column 52, so position 10 must be column 61.
    if (c.desc[0] != '\0' && c.field == 2 && c.current == 2) {
      EXPECT_EQ(S().Cursor().col, 52 + c.pos - 1);
      EXPECT_EQ(S().Cursor().row, 7);
    }
  }
}

// Function keys, Esc, Ctrl and Alt keys in a changed field validate it and hand the
// key back; the field is entered afresh at the next call.
TEST_F(ReviewTest, OtherControlKeysRequestALeave) {
  struct Case {
    std::string key;
    int code;
  };
  // Zero-byte keys need the explicit length 2, because a string built from the bare literal would
  // end at the zero and be empty.
  const Case cases[] = {{"\x1b", 27}, {std::string("\0\x3d", 2), -61}, {"\x01", 1},
                        {std::string("\0\x2d", 2), -45}, {std::string("\0\x44", 2), -68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Load(1);
    GoTo(5);
    // One digit leaves this two-wide field open. A second digit would fill it and make it leave by
    // itself, and then the control key would arrive in the next field.
    Run("2");
    vt.Key(c.key);
    Call();
    EXPECT_EQ(state.key, c.code);
    // The key alone caused validation: 2 is stored low byte first and the text changes from the
    // typed "2 " to the right-aligned " 2".
    EXPECT_EQ(Buffer(31, 2), "02 00");
    EXPECT_EQ(Text(5), " 2");
    EXPECT_EQ(state.leaving, -1);
    EXPECT_EQ(state.currentField, 5);
    Idle();
    EXPECT_EQ(state.cursorPos, 1);
    EXPECT_EQ(state.changed, 0);
    Run("3");
    EXPECT_EQ(Text(5), "3 ") << "entered afresh: a new number replaces the old";
  }
}

// Up and Down choose among the fields of the nearest row by the screen cursor's
// column: the last field of that row, in field order, whose left column is at or
// before the cursor, else the row's first field.
TEST_F(ReviewTest, UpAndDownByRowsAndColumns) {
  // The move script runs inside the starting field to shift the screen column, which is what
  // decides the target among the fields of the new row.
  struct Case {
    int form;
    int from;
    const char* move;  // cursor moves inside the field first
    const char* key;
    int to;
  };
  // From field 2 the cursor is at column 52, and on row 9 the last field starting at or before it
  // is field 3 at 28. After 13 steps right it is at 65, exactly where field 4 starts, so field 4
  // wins.
  const Case cases[] = {
      {1, 1, "", "{Down}", 3},            // col 24: MORTAMT (28) and INTRATE (65) lie right
      {1, 2, "", "{Down}", 3},            // col 52
      {1, 2, "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
              "{Right}{Right}", "{Down}", 4},  // col 65
      {1, 7, "", "{Down}", 10},           // SEL2 col 30: PRINT (24)
      {1, 9, "", "{Down}", 11},           // SYEAR col 55: SSINGLE (48)
      {1, 13, "", "{Down}", 15},          // F4 col 44 over F2 (33) F3 (4) ESC (59) F1 (70)
      {1, 14, "", "{Down}", 17},          // no row below: the last field
      {1, 17, "", "{Up}", 13},
      {1, 15, "", "{Up}", 13},            // col 5, F4 lies right: the row's first
      {1, 3, "", "{Up}", 1},
      {1, 4, "", "{Up}", 2},
      {1, 10, "", "{Up}", 7},
      {1, 11, "", "{Up}", 8},
      {1, 8, "", "{Up}", 6},              // col 47: MONTHS (36)
      {3, 41, "", "{Down}", 45},          // last row of VARIABL, not the last field
      {3, 5, "", "{Down}", 10},
      {3, 7, "", "{Up}", 2},
      {3, 45, "", "{Down}", 45},
      {3, 1, "", "{Up}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + c.key);
    Load(c.form);
    GoTo(c.from);
    // An empty move leaves the cursor on the field's first position.
    Run(c.move);
    Run(c.key);
    Idle();
    EXPECT_EQ(state.currentField, c.to);
    EXPECT_EQ(state.enteredField, c.to);
  }
}

TEST_F(ReviewTest, UpAndDownStepOverSkipFields) {
  Load(1);
  // Field numbers index the table directly because entry 0 is the header. Flags in these
  // structures use -1 for true and 0 for false.
  form->fields[3].skip = -1;  // MORTAMT
  form->fields[10].skip = -1;  // PRINT
  GoTo(1);
  Run("{Down}");
  // Field 4 starts at column 65, right of the cursor at 24. It is taken all the same, because with
  // field 3 skipped it has become the first field of its row.
  Idle();
  EXPECT_EQ(state.currentField, 4) << "INTRATE is the only field left on row 9";
  GoTo(7);
  Run("{Down}");
  Idle();
  EXPECT_EQ(state.currentField, 11);
  GoTo(2);
  Run("{Tab}");
  Idle();
  EXPECT_EQ(state.enteredField, 4);
}


// Skip fields at the ends of the form: the moves that run off the page come back to the
// nearest field that can be entered.
TEST_F(ReviewTest, SkipFieldsAtTheEndsOfTheForm) {
  struct Case {
    std::vector<int> skips;
    int from;
    const char* key;
    int to;
  };
  // With 1 and 2 skipped, going back from 3 finds nothing to enter and ends on 3 again. A skipped
  // field in the middle is passed in both directions: 12 to 14 by Tab and 14 to 12 by ShiftTab.
  const Case cases[] = {
      {{1, 2}, 3, "{ShiftTab}", 3}, {{1, 2}, 3, "{PgUp}", 3},     {{1, 2}, 5, "{CtrlHome}", 3},
      {{1, 2}, 3, "{Up}", 3},       {{17}, 12, "{PgDn}", 16},     {{17}, 12, "{CtrlEnd}", 16},
      {{17}, 16, "{Tab}", 16},      {{16, 17}, 15, "{Down}", 15}, {{13}, 12, "{Tab}", 14},
      {{13}, 14, "{ShiftTab}", 12}, {{10, 11}, 9, "{Tab}", 12},   {{10, 11}, 12, "{ShiftTab}", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + c.key);
    Load(1);
    for (int f : c.skips) form->fields[static_cast<size_t>(f)].skip = -1;
    GoTo(c.from);
    Run(c.key);
    Idle();
    EXPECT_EQ(state.enteredField, c.to);
    EXPECT_EQ(form->fields[static_cast<size_t>(state.enteredField)].skip, 0);
  }
  // The form starts on the first field that can be entered.
  Load(1);
  // The current field itself is made unenterable here, so the start has to search forward from 1
  // over 2 to 3. The cursor cell shows that it was really entered there, not just numbered so.
  form->fields[1].skip = -1;
  form->fields[2].skip = -1;
  state.currentField = 1;
  Start();
  EXPECT_EQ(state.enteredField, 3);
  EXPECT_EQ(S().Cursor().row, 9);
  EXPECT_EQ(S().Cursor().col, 28);
}

// --- Cursor shapes ---------------------------------------------------------------

class MonochromeReviewTest : public ReviewTest {
 protected:
  // The display goes through the base constructor because the terminal needs it when it is built,
  // before the console and editor on top of it exist. Changing it in the test body would come too
  // late.
  MonochromeReviewTest() : ReviewTest(DisplayInfo{0, false, true, false}) {}
};

TEST_F(MonochromeReviewTest, CursorShapesOnAMonochromeDisplay) {
  // The cursor's scan lines show the mode: 11 to 12, a thin line, for overwriting and 6 to 12, a
  // taller block, while insert mode is on.
  Load(1);
  EXPECT_EQ(S().Cursor().first_line, 11);
  EXPECT_EQ(S().Cursor().last_line, 12);
  Run("{Ins}");
  EXPECT_EQ(S().Cursor().first_line, 6);
  EXPECT_EQ(S().Cursor().last_line, 12);
  Run("{Ins}");
  EXPECT_EQ(state.insertMode, 0);
  EXPECT_EQ(S().Cursor().first_line, 11);
}

TEST_F(MonochromeReviewTest, MessageBoxUsesMonochromeColours) {
  Load(1);
  GoTo(5);
  // The second digit fills the field, which validates it at once; 40 is above the limit of 30, so
  // the box appears without any leaving key.
  Run("40");
  ASSERT_TRUE(editor.MessageShown());
  // Two lines under row 11; the frame starts on row 12.
  const std::string line1 = "Value out of range!  \xC4\xC4\xC4\x10(40)";
  // The box is centred with integer division. The line has 29 characters, with both borders 31,
  // half of that rounds down to 15, and the left edge is column 25.
  const int left = 40 - static_cast<int>(line1.size() + 2) / 2;
  EXPECT_EQ(S().At(12, left).attr, 0x70);
  EXPECT_EQ(S().At(13, left + 1).attr, 0x70);
}

// --- Typing over a fresh field ---------------------------------------------------

TEST_F(ReviewTest, FirstKeyReplacesANumberButNotAText) {
  struct Case {
    int field;
    const char* preset;
    bool insert;
    const char* script;
    const char* text;  // before leaving
    int pos;
  };
  // A number is replaced only while no handled key has come since the entry. "150000" is shown as
  // "  150,000.00", so Home and 2 change just the first cell, while End and Left reach position
  // 11, the first decimal, and 9 gives "  150,000.90".
  const Case cases[] = {
      {5, "15", false, "3", "3 ", 2},
      {3, "150000", false, "$2", "2           ", 2},   // a refused $ keeps it pending
      {3, "150000", false, "{Home}2", "2 150,000.00", 2},  // a handled key ends it
      {3, "150000", false, "{End}{Left}9", "  150,000.90", 12},
      {4, "10.5", false, "9", "9     ", 2},
      {4, "10.5", true, "9", "9     ", 2},            // blank first, then insert
      {2, "Home loan", false, "X", "Xome loan           ", 2},
      {2, "Home loan", true, "X", "XHome loan          ", 2},
      {12, "25", false, ".5", ".5       ", 3},
      {8, "3", false, "1", "1 ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + " / " + c.script);
    Load(1);
    Text(c.field) = c.preset;
    Start();
    // The mode is set in the state instead of by {Ins}, so that no key comes between entering the
    // field and the first typed character.
    state.insertMode = c.insert ? -1 : 0;
    GoTo(c.field);
    Run(c.script);
    // No script here leaves the field, so the text is seen as typed: left-aligned and not yet
    // converted. After a valid leave "3 " would have become " 3".
    EXPECT_EQ(Text(c.field), c.text);
    EXPECT_EQ(state.cursorPos, c.pos);
    EXPECT_EQ(state.changed, -1);
    const FieldDef& f = form->fields[static_cast<size_t>(c.field)];
    EXPECT_EQ(At(f.row, f.left, f.Width()), c.text) << "the field is redrawn";
  }
}

TEST_F(ReviewTest, ARejectedValueRestoresTheOldTextAndTheNextDigitReplacesIt) {
  Load(1);
  Text(5) = "15";
  Start();
  GoTo(5);
  // The field holds two characters, so the 0 completes it and triggers the range check against 1
  // to 30. The refusal puts "15" back in both text and screen, and the buffer never sees 40.
  Run("40");
  EXPECT_EQ(Text(5), "15");
  EXPECT_EQ(At(11, 19, 2), "15");
  EXPECT_EQ(Buffer(31, 2), "0F 00");
  EXPECT_EQ(editor.MessageText(), kOutOfRange + "(40)\r 1 ..  30");
  EXPECT_EQ(state.currentField, 5);
  EXPECT_EQ(state.cursorPos, 1);
  EXPECT_EQ(state.key, 0);
  Idle();
  EXPECT_TRUE(editor.MessageShown()) << "the box stays while the cursor stays";
  // A single digit is not yet a leave, so the box from the refusal is still up. The 5 completes
  // 25, which is accepted, stored as hex 19, and takes the box away with the move to field 6.
  Run("2");
  EXPECT_EQ(Text(5), "2 ");
  EXPECT_TRUE(editor.MessageShown());
  Run("5");
  EXPECT_FALSE(editor.MessageShown());
  EXPECT_EQ(Buffer(31, 2), "19 00");
  EXPECT_EQ(state.currentField, 6);
}


// Each refusal puts back the text from before the edit: a second wrong value in a row
// must not bring back the first one, which was never accepted.
TEST_F(ReviewTest, ASecondRefusalRestoresTheAcceptedTextAgain) {
  Load(1);
  Text(5) = "15";
  Start();
  GoTo(5);
  Run("40");
  EXPECT_EQ(Text(5), "15");
  // The refusal left the cursor at the start with the old number fresh again, so 5 replaces "15"
  // and 0 completes 50. If the saved text were taken from the field's refused content, this is
  // where "40" would turn up.
  Run("50");
  EXPECT_EQ(editor.MessageText(), kOutOfRange + "(50)\r 1 ..  30");
  EXPECT_EQ(Text(5), "15");
  EXPECT_EQ(At(11, 19, 2), "15");
  // A leave without a new edit validates the restored 15. It passes and the buffer keeps 0F 00.
  Run("{Tab}");
  EXPECT_EQ(Text(5), "15");
  EXPECT_EQ(Buffer(31, 2), "0F 00");
  EXPECT_EQ(state.currentField, 6);
  // The same with a leave by Tab in a wider field.
  GoTo(12);
  // Six digits do not fill this field of nine, so the script needs Tab to ask for the leave. Its
  // upper bound is 99999.99, which makes both values too large.
  Run("100000{Tab}");
  Run("200000{Tab}");
  EXPECT_EQ(Text(12), "         ");
  Run("{Tab}");
  EXPECT_EQ(Text(12), "         ");
  // These four bytes are what the buffer holds for a single-precision field without an accepted
  // value; the out-of-range cases below expect the same pattern.
  EXPECT_EQ(Buffer(42, 4), "FD FF 7F FF");
}

// A field the application leaves by setting currentField itself is not validated.
TEST_F(ReviewTest, ApplicationMoveDoesNotValidate) {
  Load(1);
  GoTo(5);
  // The 4 leaves the field half filled, so the edit is still open when the application moves on.
  // The text stays left-aligned and the buffer keeps 01 80, the bytes of a blank integer field.
  Run("4");
  state.currentField = 8;
  Idle();
  EXPECT_EQ(state.enteredField, 8);
  EXPECT_EQ(Text(5), "4 ");
  EXPECT_EQ(Buffer(31, 2), "01 80");
  EXPECT_FALSE(editor.MessageShown());
}

// Phase 2 sets up editing again but keeps the texts as the application left them.
TEST_F(ReviewTest, ResumePhaseKeepsTheTexts) {
  Load(1);
  GoTo(6);
  // Field 5 is changed while field 6 is current. The "7" must come through neither padded to two
  // characters nor stored, both of which kPhaseStart would do.
  Text(5) = "7";
  phase = kPhaseResume;
  Idle();
  EXPECT_EQ(phase, kPhaseRunning);
  EXPECT_EQ(Text(5), "7");
  EXPECT_EQ(Buffer(31, 2), "01 80");
  EXPECT_EQ(state.enteredField, 6);
}

// --- Masked fields ---------------------------------------------------------------

FormDef MaskedForm() {
  // Two dates of 2 bytes, a phone of 10 and a zip of 9 follow one another without gaps, 23 bytes
  // in all. Phone and zip are wider on screen than in the buffer, 14 against 10 and 10 against 9,
  // because the mask's literals are not stored.
  return MakeForm({Field(FieldType::kUsDate, 4, 10, 10, 1, 2, -29219, 31368),
                   Field(FieldType::kPhone, 5, 10, 14, 3, 10),
                   Field(FieldType::kZip, 7, 10, 10, 13, 9),
                   Field(FieldType::kEuroDate, 9, 10, 10, 22, 2, -29219, 31368)});
}

TEST_F(ReviewTest, BackspaceAndDelStopAtTheNextLiteral) {
  struct Case {
    int field;
    const char* fill;
    bool insert;
    const char* script;
    const char* text;
    int pos;
  };
  // In "12345-6789" the dash is position 6 and the cursor never rests on it, so five steps right
  // from 1 reach 7. Backspace from 7 only crosses to 5; the next one clears position 4, leaving a
  // gap when overwriting and pulling the 5 left in insert mode. Text beyond the dash does not move
  // in either case.
  const Case cases[] = {
      {3, "123456789", false, "{End}{BS}", "12345-67 9", 9},
      {3, "123456789", false, "{Right}{Right}{Right}{Right}{Right}", "12345-6789", 7},
      {3, "123456789", false, "{Right}{Right}{Right}{Right}{Right}{BS}", "12345-6789", 5},
      {3, "123456789", false, "{Right}{Right}{Right}{Right}{Right}{BS}{BS}", "123 5-6789", 4},
      {3, "123456789", true, "{Right}{Right}{Right}{Right}{Right}{BS}{BS}", "1235 -6789", 4},
      {3, "123456789", false, "{Right}{Right}{Right}{Right}{Right}{Del}", "12345-789 ", 7},
      {3, "123456789", false, "{Right}{Right}{Right}{Del}", "1235 -6789", 4},
      {3, "123456789", true, "{Right}{Right}{Right}{Right}{Right}0", "12345-0678", 8},
      {2, "2125551234", false, "{Del}", "(12 ) 555-1234", 2},
      {2, "2125551234", false, "{Right}{Right}{Right}", "(212) 555-1234", 7},
      {2, "2125551234", false, "{Right}{Right}{Right}{Left}", "(212) 555-1234", 4},
      {1, "022996", false, "{Right}{Right}", "02-29-1996", 4},
      {1, "022996", false, "{Right}{Right}{Right}{Right}", "02-29-1996", 9},
      {1, "022996", false, "{Right}{Right}{Right}{Right}{Left}", "02-29-1996", 8},
      {1, "022996", false, "{Right}{Right}{Right}{Right}{Left}{Left}{Left}", "02-29-1996", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script));
    Use(MaskedForm());
    GoTo(c.field);
    // Filling the last position makes the field leave by itself. The idle call enters the field
    // that follows, and the second GoTo then comes back to a fresh entry on the first position.
    Run(c.fill);
    Idle();
    state.insertMode = c.insert ? -1 : 0;
    GoTo(c.field);
    Run(c.script);
    EXPECT_EQ(Text(c.field), c.text);
    EXPECT_EQ(state.cursorPos, c.pos);
    EXPECT_EQ(state.currentField, c.field);
    Idle();  // the cursor is placed when the editor next looks for a key
    const FieldDef& f = form->fields[static_cast<size_t>(c.field)];
    EXPECT_EQ(At(f.row, f.left, f.Width()), c.text);
    EXPECT_EQ(S().Cursor().col, f.left + c.pos - 1);
  }
}

TEST_F(ReviewTest, PhoneStartsOnItsSecondPositionAndLeftThereLeaves) {
  Use(MaskedForm());
  GoTo(2);
  // Position 1 holds the opening bracket of the mask, so 2 is the first place that can be typed
  // in. Left from there has nowhere to go inside the field and counts as a move to the previous
  // one.
  EXPECT_EQ(state.cursorPos, 2);
  EXPECT_EQ(S().Cursor().col, 11);
  Run("{Left}");
  Idle();
  EXPECT_EQ(state.currentField, 1);
}

TEST_F(ReviewTest, DateNormalisationAndMessages) {
  // An empty bytes entry means the buffer is not checked. An empty message is a check in itself:
  // no box may be showing.
  struct Case {
    int field;
    const char* script;
    const char* text;
    const char* bytes;
    std::string message;
  };
  // The mask supplies "19", so "0230" and Tab leave the year incomplete and the message quotes the
  // text as it stood, "02-30-19  ". The field then shows its blank mask again and the buffer keeps
  // 01 80. Field 4 takes the day first, so 311299 is the last day of December.
  const Case cases[] = {
      {1, "1 1 92", "01-01-1992", "20 11", ""},  // one-digit parts get a leading 0
      {1, "1231{Left}{Left}2064", "12-31-2064", "", ""},
      {1, "0230{Tab}", "  -  -19  ", "01 80", kInvalidDate + "(02-30-19  )"},
      {4, "3112{Tab}", "  -  -19  ", "01 80", kInvalidDate + "(31-12-19  )"},
      {4, "311299", "31-12-1999", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Use(MaskedForm());
    GoTo(c.field);
    // Scripts of six digits complete the mask and validate without Tab. In the second case two
    // steps left go from 9 to 7, and 2064 is typed over the whole year.
    Run(c.script);
    EXPECT_EQ(Text(c.field), c.text);
    if (c.bytes[0] != '\0') {
      EXPECT_EQ(Buffer(form->fields[static_cast<size_t>(c.field)].start, 2), c.bytes);
    }
    EXPECT_EQ(editor.MessageShown(), !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(editor.MessageText(), c.message);
    }
  }
}

// --- Validation messages ---------------------------------------------------------

TEST_F(ReviewTest, OutOfRangeMessagesShowTheTextAndTheBounds) {
  struct Case {
    int form;
    int field;
    const char* script;
    std::string message;
    int start;
    const char* bytes;  // unchanged
  };
  // The brackets show the field at its full width, so "100000" in nine columns has three blanks
  // after it. Entries that fill their field, such as "361", need no Tab. "1E400" lies far beyond a
  // double's range and must be reported like any other large value.
  const Case cases[] = {
      {1, 6, "361", kOutOfRange + "(361)\r 1 ..  360", 33, "01 80"},
      {1, 8, "13", kOutOfRange + "(13)\r 1 ..  12", 36, "01 80"},
      {1, 12, "100000{Tab}", kOutOfRange + "(100000   )\r 0 ..  99999.99", 42, "FD FF 7F FF"},
      {1, 3, ".5{Tab}", kOutOfRange + "(.5          )\r 1 ..  9999999.99", 23, "FD FF 7F FF"},
      {1, 4, "36{Tab}", kOutOfRange + "(36    )\r .001 ..  35", 27, "FD FF 7F FF"},
      {1, 4, "1E400{Tab}", kOutOfRange + "(1E400 )\r .001 ..  35", 27, "FD FF 7F FF"},
      {3, 5, "-1{Tab}", kOutOfRange + "(-1       )\r 0 ..  99999.99", 9, "FD FF 7F FF"},
      {3, 1, "13", kOutOfRange + "(13)\r 1 ..  12", 1, "01 80"},
      {0, 1, "0", kOutOfRange + "(0)\r 1 ..  4", 1, "01 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(c.form);
    GoTo(c.field);
    Run(c.script);
    EXPECT_TRUE(editor.MessageShown());
    EXPECT_EQ(editor.MessageText(), c.message);
    // The byte count comes from the hex text: every byte takes three characters except the last,
    // which lacks its blank. Five characters give 2 bytes and eleven give 4.
    EXPECT_EQ(Buffer(c.start, static_cast<int>(std::string(c.bytes).size() + 1) / 3), c.bytes);
    EXPECT_EQ(state.currentField, c.field);
    EXPECT_EQ(state.key, 0) << "the key that tried to leave is swallowed";
  }
}

TEST_F(ReviewTest, NegativeBoundsHaveNoLeadingBlank) {
  // The character before a bound is its sign position: blank for 0 and above, a minus below. So a
  // range from -5 reads "-5 ..  10", where " 1 ..  30" would begin with a blank, and the upper
  // bound keeps two blanks before it.
  FieldDef f = Field(FieldType::kInteger, 5, 10, 4, 1, 2, -5, 10);
  FieldDef g = Field(FieldType::kSingle, 6, 10, 8, 3, 4, -0.25, 0.75);
  g.decimals = 2;
  Use(MakeForm({f, g}));
  Run("11{Tab}");
  EXPECT_EQ(editor.MessageText(), kOutOfRange + "(11  )\r-5 ..  10");
  GoTo(2);
  Run("-1{Tab}");
  EXPECT_EQ(editor.MessageText(), kOutOfRange + "(-1      )\r-.25 ..  .75");
}

// --- Choice fields ---------------------------------------------------------------

TEST_F(ReviewTest, ChoiceFieldsTakeTheirTwoCharactersAndSwitchWithSpace) {
  struct Case {
    const char* preset;
    const char* script;
    const char* text;
    int current;
    int pos;
  };
  // Space switches the value and stays in the field, while typing one of the two letters, in
  // either case, fills it and moves on to 11. Three spaces from "Y" go N, Y, N. Other characters
  // change nothing.
  const Case cases[] = {
      {"", " ", "Y", 10, 1},      // blank: the second choice
      {"Y", " ", "N", 10, 1},
      {"Y", "   ", "N", 10, 1},
      {"", "n", "N", 11, 1},
      {"", "N", "N", 11, 1},
      {"Y", "x", "Y", 10, 1},
      {"Y", "1", "Y", 10, 1},
      {"N", " {Tab}", "Y", 11, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + "/" + c.script);
    Load(1);
    Text(10) = c.preset;
    Start();
    GoTo(10);
    Run(c.script);
    Idle();
    EXPECT_EQ(Text(10), c.text);
    EXPECT_EQ(At(16, 24, 1), c.text);
    EXPECT_EQ(state.currentField, c.current);
    EXPECT_EQ(state.cursorPos, c.pos);
  }
  // The switched value is stored when the field is left.
  Load(1);
  GoTo(10);
  // The space turns the blank field into "Y", and Tab carries it into the buffer as hex 59.
  Run(" {Tab}");
  EXPECT_EQ(Buffer(40, 1), "59");
}

// --- Pick fields -----------------------------------------------------------------

TEST_F(ReviewTest, PickFieldPreselectsItsTextAndTakesTheFirstCharacter) {
  struct Case {
    const char* preset;
    const char* script;  // after the list opened
    const char* text;
  };
  // Item texts begin with their number, and only that first character goes into the field. In the
  // last case End stands on item 3 and Down wraps round to item 1.
  const Case cases[] = {
      {"2", "{Enter}", "2"},  // preselected item 2
      {"3", "{Up}{Enter}", "2"},
      {"", "{Enter}", "1"},   // nothing matches: the first
      {"1", "3{Enter}", "3"},
      {"1", "{End}{Down}{Enter}", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + "/" + c.script);
    Load(1);
    Text(7) = c.preset;
    Start();
    GoTo(7);
    Run("{Enter}");
    // Enter only marks the list as open; the idle call draws it, so the highlighted row cannot be
    // checked earlier.
    Idle();
    ASSERT_EQ(state.pickOpen, -1);
    // The list's frame starts on the field's own row 14, so item n is on row 14 + n: "2" is
    // expected on row 16. A blank text matches nothing and counts as item 1, row 15.
    const int expect_row = 14 + (c.preset[0] == '\0' ? 1 : c.preset[0] - '0');
    EXPECT_EQ(S().At(expect_row, 40).attr, colors.Attribute(5));
    // The Enter that opened the list was collected too. Clearing here makes the last key below the
    // one that closed the list.
    keys.clear();
    Run(c.script);
    EXPECT_EQ(state.pickOpen, 0);
    EXPECT_EQ(Text(7), c.text);
    EXPECT_EQ(At(14, 30, 1), c.text);
    EXPECT_EQ(state.currentField, 8);
    EXPECT_EQ(keys.back(), 13);
    EXPECT_EQ(Buffer(35, 1), Hex(c.text));
  }
}

TEST_F(ReviewTest, ATypedCharacterOpensTheListAndIsItsFirstKey) {
  Load(1);
  Text(7) = "1";
  Start();
  GoTo(7);
  // The call that receives the character only opens the list and keeps the character for it. The
  // next call hands it to the list, which goes to the item beginning with 2, on row 16.
  Run("2");
  EXPECT_EQ(state.pickOpen, -1);
  EXPECT_EQ(Text(7), "1") << "the character is not typed into the field";
  Idle();
  EXPECT_EQ(S().At(16, 40).attr, colors.Attribute(5)) << "2 chose \"2  BY YEAR\"";
  Run("{Esc}");
  EXPECT_EQ(Text(7), "1");
  EXPECT_EQ(state.currentField, 7);
  // Esc is used up by the list. The application gets 0, not 27, so it does not take the key for a
  // wish to leave the form.
  EXPECT_EQ(state.key, 0);
}

TEST_F(ReviewTest, BackspaceAndDelDoNothingInAPickField) {
  Load(1);
  Text(7) = "2";
  Start();
  GoTo(7);
  Run("{BS}{Del}");
  Idle();
  EXPECT_EQ(Text(7), "2");
  EXPECT_EQ(state.currentField, 7);
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.changed, 0);
}

TEST_F(ReviewTest, ChoiceListsAreFoundByFieldNumber) {
  struct Case {
    const char* numbers;
    bool opens;
  };
  // Numbers are compared whole: "17" contains the digit 7 but does not serve field 7. Without a
  // matching list Enter acts as in an ordinary field and goes on to field 8.
  const Case cases[] = {{"7", true}, {"3,7", true}, {"7,12", true}, {"17", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    Load(1);
    editor.Choices() = {{c.numbers, kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
    GoTo(7);
    Run("{Enter}");
    Idle();
    EXPECT_EQ(state.pickOpen, c.opens ? -1 : 0);
    EXPECT_EQ(state.currentField, c.opens ? 7 : 8);
  }
}

// Where the list opens: right of the field, else at column 75 - width on the row
// below; near the bottom it is raised.
TEST_F(ReviewTest, PickListPlacement) {
  struct Case {
    int row, left;
    int top, col;
  };
  // The longest item has 20 characters, so the last column where the list may start is 75 - 20 =
  // 55. A field at 54 just allows its neighbour column 55; one at 55 would need 56, so the list
  // goes to column 55 one row lower, where it does not cover the field.
  const Case cases[] = {
      {5, 10, 5, 11},
      {5, 54, 5, 55},  // exactly 20 columns before column 75
      {5, 55, 6, 55},
      {5, 60, 6, 55},
      {20, 10, 20, 11},
      {22, 10, 20, 11},  // 22 > 21: min(22, max(1, 25 - 3 - 2))
      {22, 60, 20, 55},
      {24, 10, 20, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.left));
    Use(MakeForm({Field(FieldType::kPick, c.row, c.left, 1, 1, 1)}));
    editor.Choices() = {{"1", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
    Run("{Enter}");
    // After the opening call the cursor already marks the corner where the list will be drawn. The
    // idle call then puts the double-line corner, C9 in code page 437, on that cell.
    EXPECT_EQ(S().Cursor().row, c.top);
    EXPECT_EQ(S().Cursor().col, c.col);
    Idle();
    EXPECT_EQ(At(c.top, c.col, 1), "\xC9");
    // The list is closed before the next case replaces the form, so the open-list state and the
    // saved screen do not carry over.
    Run("{Esc}");
  }
}

TEST_F(ReviewTest, ClosingTheListRestoresTheScreenExactly) {
  Load(1);
  Text(7) = "1";
  Start();
  GoTo(7);
  // S() returns a reference, so this has to be a copy; with a reference the later comparison would
  // hold the screen against itself. It is taken after GoTo, with the field already entered.
  const Screen before = S();
  Run("{Enter}");
  Idle();
  Run("{Down}{Down}{Esc}");
  for (int r = 1; r <= kScreenRows; ++r)
    for (int col = 1; col <= kScreenCols; ++col)
      ASSERT_EQ(S().At(r, col), before.At(r, col)) << r << "," << col;
}


// The editor's own list answers the mouse like the keys: a double click chooses, the
// right button cancels, and a click on the pick field from elsewhere only moves there.
TEST_F(ReviewTest, PickFieldByMouse) {
  Load(1);
  Text(7) = "1";
  Start();
  // Starting elsewhere separates the two meanings of a click on the pick field: from another field
  // it only enters, and once the field is current the same click opens the list.
  GoTo(3);
  vt.Click(14, 30);
  Call();
  Idle();
  EXPECT_EQ(state.enteredField, 7);
  EXPECT_EQ(state.pickOpen, 0) << "the first click only moves the cursor";
  vt.Click(14, 30);
  Call();
  EXPECT_EQ(state.pickOpen, -1);
  Idle();
  // Row 17 is item 3, three below the frame row 14. No time is added between the two clicks, so
  // they count as a double click.
  vt.Click(17, 40);
  Call();
  vt.Click(17, 40);
  Call();
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(Text(7), "3");
  EXPECT_EQ(state.currentField, 8);
  GoTo(7);
  Run("{Enter}");
  Idle();
  ASSERT_EQ(state.pickOpen, -1);
  // The last argument selects the right button, which cancels: the text stays "3", the field stays
  // current and no key is handed back.
  vt.Click(16, 40, 1);
  Call();
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(Text(7), "3");
  EXPECT_EQ(state.currentField, 7);
}

TEST_F(ReviewTest, ATextTypedFullCarriesOnIntoTheNextField) {
  Load(1);
  GoTo(2);
  // The text has exactly 20 characters, the width of the field, so its last character triggers
  // validation and the move. The 20 bytes are in the buffer from position 3 before field 3 is
  // entered.
  Run("Second mortgage 1992");
  EXPECT_EQ(state.currentField, 3);
  EXPECT_EQ(Buffer(3, 20), Hex("Second mortgage 1992"));
  // The flag set by the leave stays on across the move and through the idle call below, and it is
  // the new start that resets it.
  EXPECT_EQ(state.leaving, -1);
  Idle();
  EXPECT_EQ(S().Cursor().col, 28);
  EXPECT_EQ(S().Cursor().row, 9);
  Start();
  EXPECT_EQ(state.leaving, 0) << "a form start clears it";
  EXPECT_EQ(Text(2), "Second mortgage 1992");
}

// --- Key buttons and help --------------------------------------------------------

TEST_F(ReviewTest, EveryKeyButtonByEnter) {
  struct Case {
    int field;
    int key;
  };
  const Case cases[] = {{13, -62}, {14, -60}, {15, -61}, {16, 27}, {17, -59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Load(1);
    GoTo(c.field);
    const FieldDef& f = form->fields[static_cast<size_t>(c.field)];
    // The cursor sits in the middle of the button, with the half rounded down, as there is no text
    // position to show.
    EXPECT_EQ(S().Cursor().col, f.left + (f.right - f.left) / 2);
    EXPECT_EQ(S().Cursor().row, f.row);
    // Only the fake clock is measured, so the bounds below do not depend on how fast the machine
    // runs. The flash waits for two tick changes, and the first may come right after the key, so
    // it lasts between one and two ticks.
    const auto t0 = clock.Now();
    Run("{Enter}");
    EXPECT_EQ(keys, std::vector<int>{c.key});
    // Two tick changes: more than one tick of about 55 ms.
    EXPECT_GT(clock.Now() - t0, 55ms) << "the flash waits two ticks";
    EXPECT_LE(clock.Now() - t0, 111ms);
    EXPECT_EQ(state.currentField, c.field);
  }
  // The F1 button asks for help like the F1 key: its own help text.
  EXPECT_TRUE(editor.MessageShown());
  // This relies on field 17 being the last case, since the loop leaves its box on the screen and
  // its form loaded.
  EXPECT_EQ(editor.MessageText(), form->strings[17].help);
}

TEST_F(ReviewTest, TypedCharactersAreIgnoredOnAKeyButton) {
  Load(1);
  GoTo(14);
  const Screen before = S();
  Run("x5 ");
  // Comparing whole screens covers the cursor and attributes too, not only the button's own cells.
  // The script includes a space, which would switch a choice field.
  EXPECT_EQ(S(), before);
  EXPECT_EQ(state.currentField, 14);
  EXPECT_EQ(state.changed, 0);
}

TEST_F(ReviewTest, HelpBoxStaysWhileTypingAndGoesOnLeaving) {
  Load(1);
  GoTo(8);
  Run("{F1}");
  ASSERT_TRUE(editor.MessageShown());
  EXPECT_EQ(editor.MessageText(), form->strings[8].help);
  keys.clear();
  Run("{F1}");
  EXPECT_EQ(keys, std::vector<int>{-59}) << "handed back again";
  // One digit does not complete this two-wide field, so typing leaves the help in place. F2 asks
  // to leave, which stores the 1 and clears the box even though the field stays current.
  Run("1");
  EXPECT_TRUE(editor.MessageShown());
  Run("{F2}");
  EXPECT_FALSE(editor.MessageShown()) << "a leave request removes it";
  EXPECT_EQ(Buffer(36, 2), "01 00");
}

// --- Mouse in the editor ---------------------------------------------------------

TEST_F(ReviewTest, ClickOutsideEveryFieldValidatesTheFieldAndStaysInIt) {
  Load(1);
  GoTo(5);
  Run("4");
  // Row 3, column 3 belongs to no field. The press still counts as a leave request, so the typed 4
  // is stored and right-aligned, unlike after a move made by the application.
  vt.Click(3, 3);
  Call();
  EXPECT_EQ(state.mousePresses, 1);
  EXPECT_EQ(state.mouseRow, 3);
  EXPECT_EQ(state.mouseCol, 3);
  EXPECT_EQ(Buffer(31, 2), "04 00");
  EXPECT_EQ(Text(5), " 4");
  Idle();
  EXPECT_EQ(state.currentField, 5);
  EXPECT_EQ(state.cursorPos, 1);
}

TEST_F(ReviewTest, ClickOnAnotherFieldEntersItAtItsFirstPosition) {
  Load(1);
  GoTo(5);
  Run("40");  // refused: message shown
  ASSERT_TRUE(editor.MessageShown());
  // Column 60 is the ninth position of a field that starts at 52, yet the cursor enters at
  // position 1: a click selects a field, not a character in it. It also removes the box of the
  // refused 40, whose old text was already restored.
  vt.Click(7, 60);  // DESC
  Call();
  Idle();
  EXPECT_EQ(state.enteredField, 2);
  EXPECT_EQ(state.cursorPos, 1);
  EXPECT_FALSE(editor.MessageShown());
}

// --- DisplayFields ---------------------------------------------------------------

TEST_F(ReviewTest, DisplayFieldsWritesCharactersOnlyAndSkipsKeyButtons) {
  Load(1);
  const Screen before = S();
  Text(2) = "Car loan            ";
  Text(14) = "XYZ";
  // The texts are changed without a new start, so only the call below can bring them to the
  // screen. The one for field 14 must not appear, because a key button's label belongs to the
  // form's background.
  editor.DisplayFields(0, 0, form->strings, form->fields);
  EXPECT_EQ(At(7, 52, 20), "Car loan            ");
  for (int col = 52; col <= 71; ++col) EXPECT_EQ(S().At(7, col).attr, before.At(7, col).attr);
  // Column 33 is index 32 in the row string.
  EXPECT_EQ(At(24, 33, 3), before.RowBytes(24).substr(32, 3));
  // The drawing leaves the cursor hidden; the next editor call shows it again.
  EXPECT_FALSE(S().Cursor().visible);
  Idle();
  EXPECT_TRUE(S().Cursor().visible);
}


// Two pages in one table: the start prepares the fields of every page but draws only
// the current page; DisplayFields with last 0 draws up to the last page's last field.
TEST_F(ReviewTest, StartPreparesEveryPageAndDrawsOne) {
  FormDef pages;
  FieldDef header;
  // Each page's header counts its own two fields, while row gives the length of the buffer that
  // both pages share, 8 bytes.
  header.start = 2;
  header.row = 8;
  pages.fields = {header,
                  Field(FieldType::kInteger, 3, 5, 3, 1, 2, 0, 500),
                  Field(FieldType::kInteger, 4, 5, 3, 3, 2, 0, 500),
                  header,
                  Field(FieldType::kInteger, 3, 20, 3, 5, 2, 0, 500),
                  Field(FieldType::kInteger, 4, 20, 3, 7, 2, 0, 500)};
  pages.strings.resize(pages.fields.size());
  // The second page's header takes entry 3, so its fields are 4 and 5 and keep their places 5 to 8
  // in the common buffer.
  pages.strings[4].text = "42";
  Use(std::move(pages));
  EXPECT_EQ(Text(4), " 42");
  // Field 4 was prepared although its page is not shown: 42 is right-aligned and stored as 2A 00.
  // Field 5 was left blank and has the bytes of an empty integer.
  EXPECT_EQ(Buffer(5, 2), "2A 00");
  EXPECT_EQ(Buffer(7, 2), "01 80");
  EXPECT_EQ(At(3, 20, 3), "   ") << "the second page is not drawn yet";
  editor.DisplayFields(0, 0, form->strings, form->fields);
  EXPECT_EQ(At(3, 20, 3), " 42");
}

// --- MessageBox ------------------------------------------------------------------

TEST_F(ReviewTest, MessageBoxGeometry) {
  struct Case {
    int cursor_row;
    std::string text;
    int top, left, width;  // frame rows top..top+lines+1, columns left..left+width-1
    int lines;
  };
  // The box goes below the cursor row as long as its bottom border is on row 24 or higher, which
  // leaves row 25 for the shadow. Otherwise the top is the cursor row minus lines minus 3: for row
  // 22 and one line that is 18, with the border on 20, the shadow on 21 and the cursor row free.
  const Case cases[] = {
      {5, "x", 6, 39, 3, 1},
      {5, "abcd", 6, 37, 6, 1},
      {21, "x", 22, 39, 3, 1},   // bottom 24: still below
      {22, "x", 18, 39, 3, 1},   // bottom would be 25: above the cursor
      {21, "a\rb", 16, 39, 3, 2},
      {1, "1\r2\r3\r4", 2, 39, 3, 4},
      {1, "1\r2\r3\r4\r5", 2, 39, 3, 4},  // four lines at most
      {5, std::string(64, 'w'), 6, 7, 66, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Load(1);
    // The box is placed by the screen cursor's row, so it can be steered here without moving
    // between fields.
    console.screen().SetCursor(c.cursor_row, 10);
    const Screen before = S();
    editor.MessageBox(c.text);
    const int bottom = c.top + c.lines + 1;
    const int right = c.left + c.width - 1;
    EXPECT_EQ(At(c.top, c.left, 1), "\xDA");
    EXPECT_EQ(At(c.top, right, 1), "\xBF");
    EXPECT_EQ(At(bottom, c.left, 1), "\xC0");
    EXPECT_EQ(At(bottom, right, 1), "\xD9");
    EXPECT_EQ(At(c.top, c.left + 1, c.width - 2), std::string(static_cast<size_t>(c.width - 2), '\xC4'));
    EXPECT_EQ(At(c.top + 1, c.left, 1), "\xB3");
    EXPECT_EQ(At(c.top + 1, c.left + 1, 1), c.text.substr(0, 1));
    // Shadow on the two columns right of the frame and the row below it.
    for (int r = c.top + 1; r <= bottom; ++r) {
      // The shadow changes only the attribute; the characters under it remain readable.
      EXPECT_EQ(S().At(r, right + 1).attr, 0x08) << r;
      EXPECT_EQ(S().At(r, right + 2).attr, 0x08) << r;
      EXPECT_EQ(S().At(r, right + 1).ch, before.At(r, right + 1).ch);
    }
    // The shadow is offset from the frame by one row and two columns. The cell beside the top
    // corner and the one below the left edge therefore stay untouched, and the bottom part runs
    // from left + 2 to right + 2.
    EXPECT_EQ(S().At(c.top, right + 1), before.At(c.top, right + 1));
    EXPECT_EQ(S().At(bottom + 1, c.left + 1), before.At(bottom + 1, c.left + 1));
    EXPECT_EQ(S().At(bottom + 1, c.left + 2).attr, 0x08);
    EXPECT_EQ(S().At(bottom + 1, right + 2).attr, 0x08);
    EXPECT_EQ(S().At(bottom + 1, right + 3), before.At(bottom + 1, right + 3));
    // An empty text removes the box and restores everything under it, shadow included.
    editor.MessageBox("");
    EXPECT_EQ(S(), before);
  }
}

TEST_F(ReviewTest, MessageLinesArePaddedToTheLongest) {
  Load(1);
  console.screen().SetCursor(5, 10);
  editor.MessageBox("ab\rcdef");
  // width 6, left 37: text from column 38
  EXPECT_EQ(At(7, 37, 6), "\xB3" "ab  \xB3");
  // The literal is split because c, d, e and f are hex digits: written in one piece they would be
  // read as part of the \xB3 escape.
  EXPECT_EQ(At(8, 37, 6), "\xB3" "cdef\xB3");
  EXPECT_EQ(S().At(7, 40).attr, 0x30);
  EXPECT_EQ(S().At(7, 37).attr, 0x31);
}

TEST_F(ReviewTest, ABoxReplacedByAnotherStillRestoresTheFirstScreen) {
  Load(1);
  console.screen().SetCursor(5, 10);
  const Screen before = S();
  editor.MessageBox("first");
  // The second box covers more than the first. If it saved the screen with the first box still on
  // it, closing it would bring that box back.
  editor.MessageBox("a second message that is much wider than the first one");
  editor.MessageBox("");
  EXPECT_EQ(S(), before);
  editor.MessageBox("");  // nothing shown: nothing changes
  EXPECT_EQ(S(), before);
}

TEST(BoundTextReviewTest, ShortestDecimalText) {
  struct Case {
    double value;
    const char* text;
  };
  // The style is that of the message bounds: a blank or minus in the sign position, no zero before
  // the decimal point, and a D exponent for very large or very small values. So 0.1 is " .1" and
  // -0.001 is "-.001".
  const Case cases[] = {{99999.99, " 99999.99"}, {9999999.99, " 9999999.99"}, {.001, " .001"},
                        {360, " 360"},           {0, " 0"},                    {-0.001, "-.001"},
                        {123.456, " 123.456"},   {1e300, " 1D+300"},          {-1e-20, "-1D-20"},
                        {0.1, " .1"}};
  for (const Case& c : cases) EXPECT_EQ(BoundText(c.value), c.text) << c.value;
}

TEST(MessageBreakTest, Lines) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // Sixty letters without a blank put the break where the test wants it. In both long cases the
  // space used is at position 65; it is dropped, leaving 64 characters on the first line. Two
  // carriage returns in a row keep an empty line between them.
  const std::string w60(60, 'w');
  const Case cases[] = {
      {"abc", {"abc"}},
      {"ab cd", {"ab cd"}},
      {w60 + " abc defgh", {w60 + " abc", "defgh"}},  // 70 characters: the space at 65
      {w60 + "abcd efgh", {w60 + "abcd", "efgh"}},
      {"one\r\rthree", {"one", "", "three"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxWindow::BreakLines(c.text), c.lines) << c.text;
  }
}

// --- Pick-list on its own --------------------------------------------------------

class PickReviewTest : public ::testing::Test {
 protected:
  // The background differs from each cell to its neighbours, so a restore that is shifted by a row
  // or column would show. A blank screen would hide such an error.
  PickReviewTest() {
    console.mouse().SetInstalled(true);
    console.mouse().ResetMouse();
    for (int r = 1; r <= kScreenRows; ++r)
      for (int c = 1; c <= kScreenCols; ++c)
        console.screen().At(r, c) = ScreenCell{static_cast<uint8_t>('a' + (r + c) % 26), 0x17};
  }
  // The cursor gives the list its top left corner and has to be set before the call that opens it.
  // Item 0 of the list is a placeholder, so selections count from 1.
  void Open(std::vector<std::string> list, int row, int col, int low, int sel = 1) {
    items = std::move(list);
    console.screen().SetCursor(row, col);
    selection = sel;
    lowest = low;
    mode = kPickOpen;
    vt.Wait(1ms);
    Call();
  }
  // Selection, lowest, key and mode are read back by the tests after a call, so they live in the
  // fixture and keep their values from one call to the next.
  void Call() { pick.Run(items, selection, Width(), lowest, key, mode, colors); }
  // The width is that of the longest item, entry 0 included, which is empty in these lists and so
  // adds nothing.
  int Width() const {
    size_t w = 0;
    for (const auto& s : items) w = std::max(w, s.size());
    return static_cast<int>(w);
  }
  void Drive(std::string_view script) {
    vt.Type(script);
    while (!vt.ScriptDone()) Call();
  }
  std::string Cut(int r, int from, int n) const {
    return console.screen().RowBytes(r).substr(static_cast<size_t>(from - 1), static_cast<size_t>(n));
  }
  static std::vector<std::string> Numbered(int n) {
    // The vector starts with one empty entry, which makes "Item 1" index 1.
    std::vector<std::string> v(1);
    for (int i = 1; i <= n; ++i) v.push_back("Item " + std::to_string(i));
    return v;
  }

  // As in the form fixture, each of these is built from the ones above it, so their order has to
  // stay.
  FakeClock clock;
  VirtualTerminal vt{clock};
  Console console{vt, clock};
  PickList pick{console};
  ColorScheme colors = ColorScheme::Color(kVgaColor);
  std::vector<std::string> items;
  int selection = 1, lowest = 0, mode = 0;
  std::string key;
};

TEST_F(PickReviewTest, LowestRowIsReducedAndDecidesScrolling) {
  // Three items under a frame on row 14 take rows 15 to 17. A limit of 40 is beyond the screen and
  // comes back as 24.
  Open(Numbered(3), 14, 31, 40);
  EXPECT_EQ(lowest, 24) << "reduced to the last row minus one and written back";
  EXPECT_FALSE(pick.Scrolling());
  mode = kPickClose;
  Call();
  Open(Numbered(3), 14, 31, 18);  // B = 17 < 18
  EXPECT_FALSE(pick.Scrolling());
  mode = kPickClose;
  Call();
  // Five items would reach row 19, past the limit of 18. The list then scrolls: its last item row
  // is 17, and the bottom border, with corner C8, is on the limit itself.
  Open(Numbered(5), 14, 31, 18);  // B would be 19
  EXPECT_TRUE(pick.Scrolling());
  EXPECT_EQ(pick.BottomItemRow(), 17);
  EXPECT_EQ(Cut(18, 31, 1), "\xC8");
}

TEST_F(PickReviewTest, PagingByTheWindow) {
  // 40 items, rows 4-21: V = 18.
  Open(Numbered(40), 3, 10, 22);
  ASSERT_TRUE(pick.Scrolling());
  struct Step {
    const char* key;
    int offset, selection;
  };
  // The last offset is 40 - 18 = 22. Paging moves the selection by as much as the window really
  // moved, so the bar keeps its row: the second PgDn shifts both by only 4, 19 to 23. Once the
  // window is at the end another PgDn changes nothing.
  const Step steps[] = {
      {"{PgUp}", 0, 1},   {"{PgDn}", 18, 19}, {"{PgDn}", 22, 23}, {"{PgDn}", 22, 23},
      {"{PgUp}", 4, 5},   {"{PgUp}", 0, 1},   {"{End}", 22, 40},  {"{Up}", 22, 39},
      {"{Home}", 0, 1},   {"{Down}{Down}", 0, 3},                   {"{PgDn}", 18, 21},
  };
  for (const Step& s : steps) {
    Drive(s.key);
    EXPECT_EQ(pick.Offset(), s.offset) << s.key;
    EXPECT_EQ(selection, s.selection) << s.key;
    // Row 4 shows the first visible item. Selection 21 with offset 18 is the third one visible, on
    // row 6.
    const int row = 4 + selection - pick.Offset() - 1;
    EXPECT_EQ(console.screen().At(row, 15).attr, colors.Attribute(5)) << s.key;
    EXPECT_EQ(Cut(row, 12, 8), ("Item " + std::to_string(selection) + "   ").substr(0, 8));
    EXPECT_EQ(console.screen().Cursor().row, row);
    EXPECT_EQ(console.screen().Cursor().col, 12);
    // The thumb: T + 1 + ((V - 3) x selection) div (N - 1).
    const int thumb = 5 + (15 * selection) / 39;
    EXPECT_EQ(console.screen().At(thumb, pick.RightColumn()).ch, 8) << s.key;
  }
}

TEST_F(PickReviewTest, FirstLetterChoiceWrapsAndMovesTheWindow) {
  std::vector<std::string> list(1);
  for (int i = 0; i < 26; ++i) list.push_back(std::string(1, static_cast<char>('A' + i)) + " item");
  list.push_back("[ Q ]uit");
  list.push_back("{curly");
  list.push_back("a again");
  Open(list, 3, 10, 22);  // V = 18, N = 29
  struct Step {
    const char* key;
    int selection, offset;
  };
  // The search begins after the current item and wraps at the end. The window moves only as far as
  // it must: item 26 below it gives 26 - 18 = 8, and item 3 above it gives 3 - 1 = 2. Item 17 is
  // already visible at offset 0.
  const Step steps[] = {
      {"z", 26, 8},  // below the window: selection - V
      {"a", 29, 11}, // the next "a" after the selection
      {"a", 1, 0},   // wraps; above the window: selection - 1
      {"q", 17, 0},  // "Q item"
      {"q", 27, 9},  // "[ Q ]uit": third character after "["
      {"{{}", 27, 9},  // code 123 is not a letter key
      {" ", 27, 9},
      {"c", 3, 2},
  };
  for (const Step& s : steps) {
    Drive(s.key);
    EXPECT_EQ(selection, s.selection) << s.key;
    EXPECT_EQ(pick.Offset(), s.offset) << s.key;
  }
}

TEST_F(PickReviewTest, SeparatorsScrolledInAreLinesAndPassed) {
  std::vector<std::string> list = Numbered(30);
  list[20] = "-";
  Open(list, 3, 10, 22);  // rows 4-21
  // Eighteen steps reach item 19; the last one would land on the separator and goes on to 21.
  for (int i = 0; i < 19; ++i) Drive("{Down}");
  EXPECT_EQ(selection, 21) << "item 20 is passed";
  // With 18 visible rows item 21 needs offset 21 - 18 = 3. That puts the separator on row 20,
  // where it is drawn as a line over the full width of 7.
  EXPECT_EQ(pick.Offset(), 3) << "the window moved by both items passed on the last row";
  EXPECT_EQ(Cut(20, 12, 7), std::string(7, '\xC4'));
  EXPECT_EQ(Cut(21, 12, 7), "Item 21");
  Drive("{Up}");
  EXPECT_EQ(selection, 19);
}

TEST_F(PickReviewTest, MonochromeScrollBar) {
  colors = ColorScheme::Monochrome(kMonochromeAdapter);
  Open(Numbered(30), 3, 10, 22);
  const int r = pick.RightColumn();
  EXPECT_EQ(console.screen().At(4, r).attr, 0x07);
  EXPECT_EQ(console.screen().At(10, r).attr, 0x07);
  EXPECT_EQ(console.screen().At(3, 10).attr, 0x70);
}

TEST_F(PickReviewTest, RedrawAndReopenModes) {
  Open(Numbered(3), 14, 31, 0);
  Drive("{Down}");
  // Something paints over the items; mode 2 draws them again.
  console.screen().Put(16, 33, 'Z');
  mode = kPickRedraw;
  vt.Wait(1ms);
  Call();
  EXPECT_EQ(Cut(16, 33, 6), "Item 2");
  EXPECT_EQ(mode, kPickPoll);
  // Enter reports the choice in mode but leaves the box on the screen; it is the separate close
  // call that restores what was underneath.
  Drive("{Enter}");
  EXPECT_EQ(mode, kPickChosen);
  mode = kPickClose;
  Call();
  EXPECT_EQ(mode, kPickClose);
  const Screen before = console.screen();
  mode = kPickChosen;  // 4 is treated as 1
  console.screen().SetCursor(14, 31);
  vt.Wait(1ms);
  Call();
  EXPECT_EQ(Cut(14, 31, 1), "\xC9");
  EXPECT_EQ(mode, kPickPoll);
  mode = kPickClose;
  Call();
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      ASSERT_EQ(console.screen().At(row, col), before.At(row, col)) << row << "," << col;
}

TEST_F(PickReviewTest, ModalEscPutsTheScreenBack) {
  const Screen before = console.screen();
  items = Numbered(3);
  console.screen().SetCursor(14, 31);
  selection = 9;  // beyond N: becomes 1
  mode = kPickModal;
  // The whole script is supplied before the single call, because in this mode the list reads keys
  // itself until one of them ends it.
  vt.Type("{Down}{Esc}");
  Call();
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(mode, kPickModal);
  // The selection of 9 was first set to 1 and then moved by Down. Esc does not put the earlier
  // value back, so a caller has to look at key to tell a cancel from a choice.
  EXPECT_EQ(selection, 2);
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c) ASSERT_EQ(console.screen().At(r, c), before.At(r, c));
}

TEST_F(PickReviewTest, InitialSelectionBelowTheWindowMovesIt) {
  Open(Numbered(30), 3, 10, 22, 25);
  // Item 25 is beyond the 18 visible rows, so the window opens at 25 - 18 = 7 with that item on
  // its last row, 21.
  EXPECT_EQ(pick.Offset(), 7);
  EXPECT_EQ(Cut(21, 12, 7), "Item 25");
  EXPECT_EQ(console.screen().At(21, 15).attr, colors.Attribute(5));
}

TEST_F(PickReviewTest, HoldingTheDownArrowScrolls) {
  Open(Numbered(30), 3, 10, 22);  // rows 4-21, R is the arrow column
  const int r = pick.RightColumn();
  vt.Press(21, r);
  Call();
  // P is character 80, the scan code of the Down key, so the press is reported exactly like that
  // key. The length is given because the string starts with a zero byte.
  EXPECT_EQ(key, std::string("\0P", 2));
  EXPECT_EQ(selection, 18) << "to the last visible but one, then Down";
  // No further mouse events are sent; the repeats come from time passing with the button held,
  // here one second in steps of 40 ms.
  for (int i = 0; i < 25; ++i) {
    vt.Wait(40ms);
    Call();
  }
  EXPECT_GT(pick.Offset(), 0);
  vt.Release(21, r);
  Call();
  const int stopped = pick.Offset();
  // Half a second is ample for a repeat, so an unchanged offset shows that the release ended it.
  vt.Wait(500ms);
  Call();
  EXPECT_EQ(pick.Offset(), stopped);
}

TEST_F(PickReviewTest, DraggingBelowTheItemsScrollsDown) {
  Open(Numbered(30), 3, 10, 22);
  // The drag starts on an item and ends on the border row 22. Holding it there keeps scrolling as
  // time passes, as with the arrow, and the selection follows past the first window of 18.
  vt.Press(20, 14).Move(22, 14);  // onto the bottom border, inside the box area
  while (!vt.ScriptDone()) Call();
  for (int i = 0; i < 25; ++i) {
    vt.Wait(40ms);
    Call();
  }
  EXPECT_GT(pick.Offset(), 0);
  EXPECT_GT(selection, 18);
  vt.Release(22, 14);
  Call();
  EXPECT_EQ(mode, kPickPoll) << "a release on the border is no choice";
}


// The box area is the frame rows and the columns inside the side borders (the right
// border too when it is a scroll bar); a press elsewhere is the caller's.
TEST_F(PickReviewTest, PressesInsideAndOutsideTheBoxArea) {
  struct Case {
    int row, col;
    bool outside;
  };
  // Three items at (14, 31): rows 14-18, borders at columns 31 and 54.
  const Case cases[] = {{15, 31, true},  {15, 32, false}, {15, 53, false}, {15, 54, true},
                        {14, 40, false}, {18, 40, false}, {13, 40, true},  {19, 40, true},
                        {16, 55, true}};
  for (const Case& c : cases) {
    // With a width of 20 the frame takes 24 columns: border, blank, text, blank, border. From 31
    // that puts the right border on 54.
    Open({"", kSel2Items[0], kSel2Items[1], kSel2Items[2]}, 14, 31, 0);
    vt.Click(c.row, c.col);
    Call();
    EXPECT_EQ(pick.PressLeftToCaller(), c.outside) << c.row << "," << c.col;
    EXPECT_EQ(mode, kPickPoll);
    mode = kPickClose;
    Call();
    int status = 0, count = 0, x = 0, y = 0;
    console.mouse().ReadMousePresses(1, status, count, x, y);  // forget what was left
    clock.Advance(1s);  // no double click across the cases
  }
}

TEST_F(PickReviewTest, DoubleClickWindowIsTenTicks) {
  struct Case {
    std::chrono::milliseconds gap;
    bool chosen;
  };
  // A tick is about 55 ms, so ten of them are about 550 ms: a gap of 450 ms still pairs the clicks
  // and 600 ms does not. Either way the first click has already selected item 2.
  const Case cases[] = {{100ms, true}, {450ms, true}, {600ms, false}};
  for (const Case& c : cases) {
    Open({"", kSel2Items[0], kSel2Items[1], kSel2Items[2]}, 14, 31, 0);
    vt.Click(16, 40).Wait(c.gap).Click(16, 40);
    while (!vt.ScriptDone()) Call();
    EXPECT_EQ(mode == kPickChosen, c.chosen) << c.gap.count();
    EXPECT_EQ(selection, 2);
    mode = kPickClose;
    Call();
  }
}

TEST_F(PickReviewTest, PointerOverASeparatorDoesNotSelectIt) {
  Open({"", "Alpha", "-", "Beta"}, 3, 3, 0);
  // The button stays down, so the selection follows the pointer from item to item. On the
  // separator's row 5 it stays on item 1, and on row 6 it goes straight to item 3.
  vt.Press(4, 6).Move(5, 6);
  while (!vt.ScriptDone()) Call();
  EXPECT_EQ(selection, 1);
  vt.Move(6, 6);
  Call();
  EXPECT_EQ(selection, 3);
  vt.Release(6, 6);
  Call();
}

// A scrolling list of three rows has a one-row track: the thumb cannot be dragged
// anywhere, and nothing divides by the empty travel.
TEST_F(PickReviewTest, ThreeRowWindowThumbPressIsHarmless) {
  // The limit of 7 is the border row and leaves three item rows. Both arrows use one each, so the
  // thumb has just row 5 and its travel, visible rows minus 3, is 0.
  Open(Numbered(5), 3, 10, 7);  // rows 4-6
  ASSERT_TRUE(pick.Scrolling());
  const int r = pick.RightColumn();
  EXPECT_EQ(console.screen().At(5, r).ch, 8);
  vt.Press(5, r).Move(6, r).Move(4, r).Release(4, r);
  while (!vt.ScriptDone()) Call();
  EXPECT_EQ(mode, kPickPoll);
  EXPECT_GE(selection, 1);
  EXPECT_LE(selection, 5);
}

// A pick field on row 21 opens its list there; the list must still work.
TEST_F(ReviewTest, PickFieldLowOnTheScreenStillChooses) {
  Use(MakeForm({Field(FieldType::kPick, 21, 10, 1, 1, 1)}));
  editor.Choices() = {{"1", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
  Run("{Enter}");
  Idle();
  // The blank field opens the list on item 1, so two steps down reach item 3. Each has to work
  // although the list is squeezed against the bottom of the screen.
  Run("{Down}{Down}{Enter}");
  EXPECT_EQ(Text(1), "3");
  // BC is the double-line lower right corner in code page 437. Three item rows below a frame on
  // row 21 would put that corner on row 25; its absence shows the list was kept above the last
  // row.
  for (int col = 1; col <= kScreenCols; ++col) EXPECT_NE(S().At(25, col).ch, 0xBC);
}

}  // namespace
}  // namespace morvale
