/*
 * Drives the form editor key by key on a scripted terminal and checks field texts, stored bytes,
 * cursor, handed-back keys and screen. The fixture queues keys or clicks and calls EditForm, which
 * works on the form, state and phase the test passes in. Many effects span two calls: the first
 * sets currentField or pickOpen, the next enters the field or runs the list, so tests put an idle
 * call between them. Field f has its text in strings[f].text, while strings[0].text is the buffer
 * of stored values. Fields count from 1, since entry 0 is the page header.
 */
#include "forms/form_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "forms/form_session.h"
#include "support/console_fixture.h"
#include "support/form_fixtures.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

using namespace std::chrono_literals;

using testing_support::Hex;

const std::string kArrow = "\xC4\xC4\xC4\x10";  // ───► in code page 437

// The openings of the two refusal messages. A test appends the refused text in parentheses and,
// for a range, a \r and the two bounds, as in kOutOfRange + "(40)\r 1 ..  30".
const std::string kOutOfRange = "Value out of range!  \xC4\xC4\xC4\x10";
const std::string kInvalidDate = "Invalid Date!  \xC4\xC4\xC4\x10";
// The first character of an item is the text the pick field takes when the item is chosen: "2  BY
// YEAR" leaves "2" in the field.
const std::string kSel2Items[] = {"1  BY MONTH", "2  BY YEAR", "3  BY PAYMENT NUMBER"};

// Width counts screen columns while length counts buffer bytes, so the two differ for numbers: an
// Integer three columns wide takes two bytes.
FieldDef Field(FieldType type, int row, int left, int width, int start, int length, double lo = 0,
               double hi = 0) {
  return testing_support::MakeField(type, row, left, width, start, length, lo, hi);
}

// A one-page form of the given fields; the buffer is as long as the last value needs.
FormDef MakeForm(std::vector<FieldDef> fields) {
  FormDef form;
  FieldDef header;
  // In a header record start holds the number of fields on the page and row the length of the
  // value buffer; neither is a place on the screen. The four fields of MaskedForm give start 4 and
  // row 23.
  header.start = static_cast<int16_t>(fields.size());
  int length = 0;
  // A value's start counts from 1, so its last byte is start + length - 1: a date at 22 with two
  // bytes ends at 23. Taking the largest end lets the fields come in any order.
  for (const FieldDef& f : fields) length = std::max(length, f.start + f.length - 1);
  header.row = static_cast<int16_t>(length);
  form.fields.push_back(header);
  for (FieldDef& f : fields) form.fields.push_back(f);
  // One text for each record, the header included, so that strings[f] and fields[f] share their
  // index; strings[0] is left for the value buffer.
  form.strings.resize(form.fields.size());
  return form;
}

// The form editor on a virtual terminal with a mouse: a built-in form loaded by the form
// session, or a form of the test's own.
class FormEditorTest : public ConsoleFixture {
 protected:
  explicit FormEditorTest(DisplayInfo display = {}) : ConsoleFixture(display) {
    console_.mouse().SetInstalled(true);
    console_.mouse().ResetMouse();
  }

  // Loads a built-in form and starts it (texts preset before are used).
  void Load(int index) {
    session.LoadForm(index, console_, 0, state);
    // This points at the session's own form, so a test that changes a text or a skip mark through
    // it changes what the next EditForm call sees.
    form = &session.Form();
    if (index == 1 || index == 2) {
      // Each list starts with the numbers of the fields it serves, followed by its items. The
      // first list has no number and serves no field; the second serves field 7.
      editor.Choices() = {{""}, {"7", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
    }
    Start();
  }
  // Starts a form of the test's own in field 1.
  void Use(FormDef custom) {
    // The form is moved into the fixture because the form pointer is used across many calls. The
    // state is cleared so that an open list or insert mode from an earlier form in the same test
    // does not carry over.
    own = std::move(custom);
    form = &own;
    state = FormState{};
    state.currentField = 1;
    Start();
  }
  void Start() {
    // The setup happens inside EditForm, not here: the idle call finds kPhaseStart, formats and
    // stores the texts, draws the page, enters the field and leaves the phase at kPhaseRunning.
    phase = kPhaseStart;
    Idle();
  }
  FormDef& Form() { return *form; }
  std::string& Text(int f) { return form->strings[static_cast<size_t>(f)].text; }
  std::string Buffer(int start, int length) {
    // A start counts from 1 and substr from 0, hence the minus one. The low byte comes first: 10
    // in a two-byte Integer reads "0A 00".
    return Hex(
        form->strings[0].text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
  }

  // One call per scripted step; keys are the non-zero keys handed back.
  void Run(std::string_view script) {
    // The calls go on until the terminal has handed out the whole script, so Run returns right
    // after the last key. What that key left for the next call, such as entering the field it
    // moved to, has not happened yet; Idle() is needed to see it.
    vt_.Type(script);
    while (!vt_.ScriptDone()) Call();
  }
  void Call() {
    editor.EditForm(*form, state, colors, phase);
    if (state.key != 0) keys.push_back(state.key);
  }
  // A call in which nothing is pressed.
  void Idle() {
    vt_.Wait(1ms);
    Call();
  }
  // Goes to field f the way the application does, and enters it; keys start afresh.
  void GoTo(int f) {
    // Setting currentField from outside leaves the old field without validating it. The next call
    // finds that enteredField differs and enters field f there, which also puts the cursor on its
    // first position.
    state.currentField = static_cast<int16_t>(f);
    Idle();
    keys.clear();
  }
  const Screen& S() const { return console_.screen(); }
  // Rows and columns count from 1. The result is raw screen bytes, so frame characters are
  // compared as escapes such as "\xDA".
  std::string At(int row, int col, int n) const {
    return S().RowBytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(n));
  }

  FormSession session;
  FormEditor editor{console_};
  FormDef own;
  FormDef* form = nullptr;
  FormState state;
  // EditForm changes the phase itself: a start or a resume ends as kPhaseRunning, and a move to
  // another page sets kPhaseStart again.
  EditPhase phase = kPhaseStart;
  ColorScheme colors = ColorScheme::Color(kVgaColor);
  std::vector<int> keys;
};

TEST_F(FormEditorTest, FormStartPadsStoresAndDrawsEveryField) {
  Load(1);
  EXPECT_EQ(phase, kPhaseRunning);
  EXPECT_EQ(Form().strings[0].text.size(), 45u);
  EXPECT_EQ(Text(2), std::string(20, ' '));
  EXPECT_EQ(Text(3), std::string(12, ' '));
  // A blank number stores a marker instead of zero, so that a blank and a typed 0 stay apart: "01
  // 80" in this two-byte field, "FD FF 7F FF" in the four-byte field below.
  EXPECT_EQ(Buffer(1, 2), "01 80");
  EXPECT_EQ(Buffer(23, 4), "FD FF 7F FF");
  EXPECT_EQ(state.enteredField, 1);
  EXPECT_EQ(S().Cursor().row, 7);
  EXPECT_EQ(S().Cursor().col, 24);
  EXPECT_TRUE(S().Cursor().visible);
  EXPECT_EQ(S().Cursor().first_line, 6);  // overtype: a thin line at the bottom
  EXPECT_EQ(S().Cursor().last_line, 7);
  Run("{Ins}");
  EXPECT_EQ(state.insertMode, -1);
  EXPECT_EQ(S().Cursor().first_line, 3);  // insert: a half block
  EXPECT_EQ(keys, std::vector<int>{-82});
}

TEST_F(FormEditorTest, AnIdleCallChangesNothing) {
  Load(1);
  // Once a field is entered, a call without a key must leave the state and the screen as they
  // were. Otherwise the idle calls between the steps of the other tests would themselves change
  // what those tests measure.
  const Screen before = S();
  const FormState st = state;
  Idle();
  EXPECT_EQ(state, st);
  EXPECT_EQ(S(), before);
}

// Typing into COMPAREV fields: the script, the field, its text and buffer bytes after,
// the field the cursor is in, and the message shown (empty: none).
TEST_F(FormEditorTest, CompareVFieldScenarios) {
  // The keys member lists only keys handed back. A key that tries to leave with a refused value is
  // missing: typing 40 into field 5 yields only '4', because the 0 fills the field, sets off the
  // check and is swallowed.
  struct Case {
    int field;
    const char* preset;  // text put into the field before the form starts
    const char* script;
    const char* text;
    int start, length;
    const char* bytes;
    int current;
    std::string message;
    std::vector<int> keys;
  };
  // Two cases rest on the old text "  150,000.00". With the cursor on position 2 a 5 makes "
  // 5150,000.00", which reads as 5150000 without its commas. The eleven blanks do not reach the 0
  // on position 12, so the field ends up blank only because the first blank wiped the whole
  // number.
  const Case cases[] = {
      {5, "", "10", "10", 31, 2, "0A 00", 6, "", {'1', '0'}},
      {5,
       "",
       "40",
       "  ",
       31,
       2,
       "01 80",
       5,
       "Value out of range!  " + kArrow + "(40)\r 1 ..  30",
       {'4'}},
      {5,
       "",
       "0{Tab}",
       "  ",
       31,
       2,
       "01 80",
       5,
       "Value out of range!  " + kArrow + "(0 )\r 1 ..  30",
       {'0'}},
      {9, "", "0{Tab}", " 0", 38, 2, "00 00", 10, "", {'0', 9}},
      {3, "150000", "2{Tab}", "        2.00", 23, 4, "00 00 00 40", 4, "", {'2', 9}},
      {3, "150000", "{Right}5{Tab}", "5,150,000.00", 23, 4, "60 2A 9D 4A", 4, "", {-77, '5', 9}},
      {3, "", "1E5{Tab}", "  100,000.00", 23, 4, "00 50 C3 47", 4, "", {'1', 'E', '5', 9}},
      {3, "", "$", "            ", 23, 4, "FD FF 7F FF", 3, "", {'$'}},
      {3, "", "E5{Tab}", "        5.00", 23, 4, "00 00 A0 40", 4, "", {'E', '5', 9}},
      {3,
       "150000",
       "           {Tab}",
       "            ",
       23,
       4,
       "FD FF 7F FF",
       4,
       "",
       {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 9}},
      {3,
       "",
       "9999999.99{Tab}",
       "9,999,999.99",
       23,
       4,
       "80 96 18 4B",
       4,
       "",
       {'9', '9', '9', '9', '9', '9', '9', '.', '9', '9', 9}},
      {3,
       "",
       "1E999{Tab}",
       "            ",
       23,
       4,
       "FD FF 7F FF",
       3,
       "Value out of range!  " + kArrow + "(1E999       )\r 1 ..  9999999.99",
       {'1', 'E', '9', '9', '9'}},
      {4, "", "10.5{Tab}", "10.500", 27, 4, "00 00 28 41", 5, "", {'1', '0', '.', '5', 9}},
      {4,
       "",
       ".0005{Tab}",
       "      ",
       27,
       4,
       "FD FF 7F FF",
       4,
       "Value out of range!  " + kArrow + "(.0005 )\r .001 ..  35",
       {'.', '0', '0', '0', '5'}},
      {1, "", ".", "  ", 1, 2, "01 80", 1, "", {'.'}},
      {1, "", "A", "  ", 1, 2, "01 80", 1, "", {'A'}},
      {1,
       "",
       "-5",
       "  ",
       1,
       2,
       "01 80",
       1,
       "Value out of range!  " + kArrow + "(-5)\r 0 ..  99",
       {'-'}},
      {10, "", "y", "Y", 40, 1, "59", 11, "", {'y'}},
      {10, "N", " ", "Y", 40, 1, "4E", 10, "", {' '}},
      {10, "N", "  ", "N", 40, 1, "4E", 10, "", {' ', ' '}},
      {10, "", "X", " ", 40, 1, "20", 10, "", {'X'}},
      {2,
       "",
       "Home{Tab}",
       "Home                ",
       3,
       4,
       "48 6F 6D 65",
       3,
       "",
       {'H', 'o', 'm', 'e', 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(1);
    Text(c.field) = c.preset;
    // The preset is put in after Load, so the form starts a second time to format the text and
    // store its value before the script runs.
    phase = kPhaseStart;
    Idle();
    GoTo(c.field);
    keys.clear();
    Run(c.script);
    EXPECT_EQ(Text(c.field), c.text);
    EXPECT_EQ(Buffer(c.start, c.length), c.bytes);
    EXPECT_EQ(state.currentField, c.current);
    EXPECT_EQ(editor.MessageShown(), !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(editor.MessageText(), c.message);
    }
    EXPECT_EQ(keys, c.keys);
  }
}

TEST_F(FormEditorTest, TypingAFieldFullCarriesOnAndValidatesAtOnce) {
  Load(1);
  GoTo(5);
  // One digit leaves the two-column field open. The second fills it: the value is checked and
  // stored and currentField moves on in that same call, but enteredField follows only in the next
  // one.
  Run("1");
  EXPECT_EQ(state.currentField, 5);
  EXPECT_EQ(state.cursorPos, 2);
  Run("0");
  EXPECT_EQ(state.currentField, 6);
  EXPECT_EQ(state.enteredField, 5);
  EXPECT_EQ(Buffer(31, 2), "0A 00");
  Idle();
  EXPECT_EQ(state.enteredField, 6);
  EXPECT_EQ(S().Cursor().row, 11);
  EXPECT_EQ(S().Cursor().col, 36);
}

TEST_F(FormEditorTest, OutOfRangeMessageShowsInABoxAndIsRemovedOnLeaving) {
  Load(1);
  const Screen clean = S();
  GoTo(5);
  Run("40");
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(At(11, 19, 2), "  ");
  // Two lines below row 11: frame rows 12 and 15, centred on column 40.
  const std::string line1 = "Value out of range!  " + kArrow + "(40)";
  // The box is two columns wider than its longest line: 21 characters of text, 4 of arrow and 4 of
  // "(40)" make 29, so it is 31 wide and runs from column 40 - 15 = 25 to 55. The shadow lies to
  // the right of it and on the row below.
  const int width = static_cast<int>(line1.size()) + 2;
  const int left = 40 - width / 2;
  EXPECT_EQ(At(12, left, 1), "\xDA");
  EXPECT_EQ(At(13, left + 1, static_cast<int>(line1.size())), line1);
  EXPECT_EQ(At(14, left + 1, 13), " 1 ..  30    ");
  EXPECT_EQ(At(15, left + width - 1, 1), "\xD9");
  EXPECT_EQ(S().At(13, left + 1).attr, 0x30);
  EXPECT_EQ(S().At(12, left).attr, 0x31);
  EXPECT_EQ(S().At(13, left + width).attr, 0x08);  // shadow
  EXPECT_EQ(S().At(16, left + 2).attr, 0x08);
  // The refused 40 is already gone from the field, so Tab leaves with the old blank text and takes
  // the box away. The cells under box and shadow must come back with their attributes, not just
  // their characters.
  Run("{Tab}");
  EXPECT_FALSE(editor.MessageShown());
  Idle();
  EXPECT_EQ(S().Text(), clean.Text());
  for (int r = 12; r <= 16; ++r)
    for (int col = left; col <= left + width + 1; ++col)
      EXPECT_EQ(S().At(r, col), clean.At(r, col));
}

// A text that fails its field's checks when the form starts (an edit cut short by a break
// and kept by LoadForm, a damaged loan file) must not stand in the field as if it were a value:
// the screens read the field texts, so it would pass every limit. Such a field starts blank.
TEST_F(FormEditorTest, FormStartBlanksATextThatFailsItsChecks) {
  Load(1);
  Text(3) = "20000000";  // MORTAMT above 9,999,999.99
  Text(5) = "40";        // YEARS above 30
  Text(4) = "10.5";      // INTRATE within its limits
  // The texts were put in from outside, without typing. The start checks each one: the two beyond
  // their limits turn blank and store the blank marker, the good one is formatted to three
  // decimals, and no message appears.
  phase = kPhaseStart;
  Idle();
  EXPECT_EQ(Text(3), std::string(12, ' '));
  EXPECT_EQ(Buffer(23, 4), "FD FF 7F FF");
  EXPECT_EQ(At(9, 28, 12), std::string(12, ' '));
  EXPECT_EQ(Text(5), "  ");
  EXPECT_EQ(Buffer(31, 2), "01 80");
  EXPECT_EQ(Text(4), "10.500");
  EXPECT_FALSE(editor.MessageShown());
}

TEST_F(FormEditorTest, FunctionKeysValidateFirst) {
  Load(1);
  GoTo(8);
  // F2 checks and stores the 5 before it is handed back as -60. In the second round the field has
  // been entered again, so 0 replaces the 5; 0 lies below the limit of 1, and F2 is swallowed. Esc
  // is then handed back, because the refusal has put the old text back.
  Run("5{F2}");
  EXPECT_EQ(keys, (std::vector<int>{'5', -60}));
  EXPECT_EQ(Buffer(36, 2), "05 00");
  EXPECT_EQ(state.currentField, 8);
  Idle();
  EXPECT_EQ(state.cursorPos, 1);  // the leave request enters the field again
  keys.clear();
  Run("0{F2}");
  EXPECT_EQ(keys, (std::vector<int>{'0'}));
  EXPECT_TRUE(editor.MessageShown());
  keys.clear();
  Run("{Esc}");
  EXPECT_EQ(keys, (std::vector<int>{27}));
}

TEST_F(FormEditorTest, HelpTextsAndTheNoHelpMessage) {
  Load(1);
  GoTo(7);
  Run("{F1}");
  EXPECT_EQ(keys, std::vector<int>{-59});
  EXPECT_TRUE(editor.MessageShown());
  const auto lines = MessageBoxWindow::BreakLines(Form().strings[7].help);
  ASSERT_EQ(lines.size(), 3u);
  size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  // The longest line plus the frame is centred on column 40. The three lines take rows 16 to 18,
  // which puts the bottom frame on row 19.
  const int left = 40 - static_cast<int>(longest + 2) / 2;
  EXPECT_EQ(At(15, left, 1), "\xDA");  // top frame on row 15, under the cursor row 14
  EXPECT_EQ(At(16, left + 1, static_cast<int>(lines[0].size())), lines[0]);
  EXPECT_EQ(At(18, left + 1, static_cast<int>(lines[2].size())), lines[2]);
  EXPECT_EQ(At(19, left, 1), "\xC0");
  // A field without a help text still answers F1, with a fixed message. The Tab to it first
  // removes the box of the field before.
  Form().strings[8].help.clear();
  Run("{Tab}");
  EXPECT_FALSE(editor.MessageShown());
  Run("{F1}");
  EXPECT_EQ(editor.MessageText(), "No help for this field.");
}

TEST_F(FormEditorTest, MonochromeMessageColours) {
  Load(1);
  editor.SetForceMonochrome(true);
  // The box opens on the row below the cursor, so row 5 gives a frame on row 6. Four characters
  // and the frame are 6 columns, from 40 - 3 = 37 to 42, which puts the shadow in column 43.
  console_.screen().SetCursor(5, 10);
  editor.MessageBox("mono");
  EXPECT_EQ(S().At(6, 37).attr, 0x70);  // frame
  EXPECT_EQ(S().At(7, 38).attr, 0x70);  // text
  EXPECT_EQ(At(7, 38, 4), "mono");
  EXPECT_EQ(S().At(7, 43).attr, 0x08);  // shadow
}

TEST_F(FormEditorTest, KeyButtonsByEnterAndByMouse) {
  Load(1);
  GoTo(14);
  EXPECT_EQ(S().Cursor().col, 34);  // the middle of columns 33-35
  const Screen before = S();
  Run("{Enter}");
  EXPECT_EQ(keys, std::vector<int>{-60});
  EXPECT_EQ(S(), before) << "the flash puts the cells back";
  keys.clear();
  GoTo(3);
  // A click on a button from another field acts at once: it moves to button 15 and hands back that
  // button's key, -61. A click on a data field from elsewhere only moves there.
  vt_.Click(24, 5);
  Call();
  EXPECT_EQ(keys, std::vector<int>{-61});
  EXPECT_EQ(state.currentField, 15);
  Run("a{BS}{Del}");
  EXPECT_EQ(state.currentField, 15);
  Run("{Right}");
  EXPECT_EQ(state.currentField, 16);
}

TEST_F(FormEditorTest, MouseMovesBetweenFieldsAndActsOnChoiceAndPick) {
  Load(1);
  vt_.Click(9, 60);  // not a field: leave request
  Call();
  EXPECT_EQ(state.currentField, 1);
  vt_.Click(9, 30);
  Call();
  EXPECT_EQ(state.currentField, 3);
  Idle();
  // The field is entered by now, so a second click places the cursor: column 33 in a field that
  // starts at 28 is position 33 - 28 + 1 = 6, which is index 5 of the text.
  vt_.Click(9, 33);
  Call();
  EXPECT_EQ(state.cursorPos, 6);
  Run("7");
  EXPECT_EQ(Text(3)[5], '7') << "a click turns the number replacement off";
  GoTo(10);
  Text(10) = "N";
  vt_.Click(16, 24);
  Call();
  EXPECT_EQ(Text(10), "Y");
  GoTo(7);
  vt_.Click(14, 30);
  Call();
  EXPECT_EQ(state.pickOpen, -1);
}

TEST_F(FormEditorTest, TabShiftTabUpDownAndPageKeys) {
  struct Case {
    int from;
    const char* script;
    int to;
  };
  // The ends hold: Tab on the last field, 17, and Shift-Tab or Up on field 1 stay where they are.
  // This form has a single page, so PgUp and PgDn go to its first and last field, as Ctrl-Home and
  // Ctrl-End do.
  const Case cases[] = {
      {17, "{Tab}", 17},  {1, "{ShiftTab}", 1}, {1, "{Up}", 1},         {17, "{Down}", 17},
      {3, "{Down}", 5},   {4, "{Down}", 6},     {5, "{Up}", 3},         {6, "{Up}", 3},
      {1, "{PgDn}", 17},  {9, "{PgUp}", 1},     {9, "{CtrlEnd}", 17},   {9, "{CtrlHome}", 1},
      {12, "{Down}", 13}, {12, "{Tab}", 13},    {14, "{ShiftTab}", 13}, {2, "{Enter}", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(1);
    GoTo(c.from);
    Run(c.script);
    Idle();
    EXPECT_EQ(state.currentField, c.to) << "from " << c.from;
    EXPECT_EQ(state.enteredField, c.to);
  }
}

TEST_F(FormEditorTest, CursorKeysWithinAField) {
  Load(1);
  Text(2) = "Home loan";
  phase = kPhaseStart;
  Idle();
  GoTo(2);
  // End goes one past the last character, so nine characters give position 10. Del on position 3
  // pulls the rest left. Backspace depends on the mode: in overtype it blanks the character before
  // the cursor, giving "H e loan", and in insert mode it closes the gap, giving " e loan".
  Run("{End}");
  EXPECT_EQ(state.cursorPos, 10);
  Run("{Home}{Right}{Right}");
  EXPECT_EQ(state.cursorPos, 3);
  Run("{Del}");
  EXPECT_EQ(Text(2), "Hoe loan            ");
  Run("{BS}");
  EXPECT_EQ(Text(2), "H e loan            ");
  Run("{Ins}{BS}");
  EXPECT_EQ(Text(2), " e loan             ");
  Run("X");
  EXPECT_EQ(Text(2), "X e loan            ");
  Run("{Left}{Left}");
  Idle();
  EXPECT_EQ(state.currentField, 1) << "Left at position 1 goes to the previous field";
}

TEST_F(FormEditorTest, PickFieldOpensItsListAndTakesTheChoice) {
  Load(1);
  Text(7) = "1";
  phase = kPhaseStart;
  Idle();
  GoTo(7);
  const Screen before = S();
  // Enter only sets pickOpen and moves the cursor to the list's corner, one column right of the
  // field. The list itself is run by later calls, hence the idle call before the screen is looked
  // at.
  Run("{Enter}");
  EXPECT_EQ(state.pickOpen, -1);
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(S().Cursor().row, 14);
  EXPECT_EQ(S().Cursor().col, 31);
  Idle();
  EXPECT_EQ(At(14, 31, 1), "\xC9");
  EXPECT_EQ(At(15, 33, 10), "1  BY MONT");
  Run("{Esc}");
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(Text(7), "1");
  EXPECT_EQ(S().Text(), before.Text());
  Run("{Enter}");
  Idle();
  Run("{Down}{Enter}");
  EXPECT_EQ(Text(7), "2");
  EXPECT_EQ(Buffer(35, 1), "32");
  EXPECT_EQ(state.currentField, 8);
  // After the choice the characters on the screen equal those from before the list opened, except
  // for the new 2 in the field, so no text of the list is left behind.
  EXPECT_EQ(S().Text(), [&] {
    Screen s = before;
    s.Put(14, 30, '2');
    return s.Text();
  }());
  // A typed character opens the list and is its first key.
  GoTo(7);
  Run("3");
  Idle();
  EXPECT_EQ(state.pickOpen, -1);
  Run("{Enter}");
  EXPECT_EQ(Text(7), "3");
}

TEST_F(FormEditorTest, ARightClickOnTheFormDoesNotCloseTheNextList) {
  Load(1);
  // The right button cancels an open list. This press comes while none is open and must be used up
  // here; if it were remembered, the list opened afterwards would close during the two idle calls.
  vt_.Click(9, 60, 1);  // beside every field, no list open
  Call();
  GoTo(7);
  Run("{Enter}");
  Idle();
  Idle();
  EXPECT_EQ(state.pickOpen, -1);
  EXPECT_EQ(At(14, 31, 1), "\xC9");
  EXPECT_EQ(At(15, 33, 10), "1  BY MONT");
}

TEST_F(FormEditorTest, ClickBesideAnOpenListClosesItAndActsOnTheForm) {
  Load(1);
  GoTo(7);
  Run("{Enter}");
  Idle();
  ASSERT_EQ(state.pickOpen, -1);
  // Row 9, column 30 lies in field 3. One click does two jobs: it closes the list and, by the end
  // of the next call, has entered that field, so no second click is needed.
  vt_.Click(9, 30);
  Call();
  Idle();
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.enteredField, 3);
  EXPECT_NE(At(14, 31, 1), "\xC9");
}

TEST_F(FormEditorTest, MenuOption) {
  Load(0);
  // The menu field is one column wide, so each digit fills it and is checked at once. The refused
  // 5 gives key 0; the accepted 3 is handed back as its character code 51, with the value already
  // in the buffer.
  Run("5");
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(editor.MessageText(), "Value out of range!  " + kArrow + "(5)\r 1 ..  4");
  EXPECT_EQ(Buffer(1, 2), "01 80");
  keys.clear();
  Run("3");
  EXPECT_EQ(keys, std::vector<int>{51});
  EXPECT_EQ(Buffer(1, 2), "03 00");
  EXPECT_FALSE(editor.MessageShown());
}

TEST_F(FormEditorTest, VariablRowsAndColumns) {
  Load(3);
  // The two digits fill the field and store 1, and the 13 below works the same way. The 50.5 does
  // not fill its nine columns and needs Tab, which formats it to "    50.50" but stays on 45, the
  // last field.
  Run("01");
  EXPECT_EQ(state.currentField, 2);
  EXPECT_EQ(Buffer(1, 2), "01 00");
  Idle();
  Run("{Down}");
  Idle();
  EXPECT_EQ(state.currentField, 7) << "YRFR2, below YRFR1";
  Run("13");
  EXPECT_EQ(Buffer(15, 2), "0D 00");
  Run("{CtrlEnd}");
  Idle();
  Run("50.5{Tab}");
  Idle();
  EXPECT_EQ(Text(45), "    50.50");
  EXPECT_EQ(Buffer(105, 4), "00 00 4A 42");
  EXPECT_EQ(state.currentField, 45);
}

TEST_F(FormEditorTest, ButtonFlashShowsTheButtonChangedThenPutsItBack) {
  Load(1);
  GoTo(14);
  const Screen before = S();
  const int presents = vt_.PresentCount();
  Run("{Enter}");
  EXPECT_GT(vt_.PresentCount(), presents);
  // While it flashed, the terminal showed each cell with its attribute changed.
  bool differs = false;
  for (int col = 33; col <= 35; ++col) {
    // The terminal still shows the flash as it was last sent, while the console's own screen,
    // compared at the end of the test, is already back as before.
    const ScreenCell shown = vt_.Shown().At(24, col);
    const ScreenCell was = before.At(24, col);
    EXPECT_EQ(shown.ch, was.ch);
    int fg = was.attr & 15, bg = (was.attr >> 4) & 7;
    // In code page 437 characters 221 and 222 are the left and right half block; where they meet
    // these tests only the foreground changes. Other cells swap their colours after a bright
    // foreground is lowered by 7: 0x1E has foreground 14, which becomes 7, and gives 0x71. The top
    // bit of the attribute is kept.
    if (was.ch == 221 && fg < 9)
      fg = 15;
    else if (was.ch == 222 && fg > 8)
      fg = 8;
    else {
      if (fg > 7) fg -= 7;
      std::swap(fg, bg);
    }
    EXPECT_EQ(shown.attr, (fg & 15) + (bg & 7) * 16 + (was.attr & 0x80)) << col;
    differs = differs || shown.attr != was.attr;
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(S(), before);
}

// On a real terminal the release of a click arrives after the press. The flash must take it
// in and end there, instead of holding the button changed for its whole bound of 18 ticks.
TEST_F(FormEditorTest, ButtonFlashEndsWhenTheReleaseArrives) {
  Load(1);
  GoTo(3);
  const Screen before = S();
  vt_.Press(24, 5);
  vt_.Release(24, 5);
  // Press and release are two steps of the script, yet the one call below must take both. The time
  // is counted in ticks of the fixture's clock.
  const uint32_t start = clock_.TickCount();
  Call();
  EXPECT_EQ(keys, std::vector<int>{-61});
  EXPECT_TRUE(vt_.ScriptDone()) << "the release was taken in by the flash";
  EXPECT_LE(clock_.TickCount() - start, 3u) << "two ticks of flash, then the release ends it";
  for (int col = 4; col <= 6; ++col) EXPECT_EQ(S().At(24, col), before.At(24, col)) << col;
}

// Two pages in one field table: each starts with its own header record.
FormDef TwoPageForm() {
  FormDef form;
  FieldDef header;
  // Each header counts only the two fields of its own page. Field numbers run on through the table
  // with the headers included: page one is header 0 with fields 1 and 2, page two is header 3 with
  // fields 4 and 5.
  header.start = 2;
  header.row = 12;
  const auto field = [](int row, int start) {
    FieldDef f;
    f.type = static_cast<int16_t>(FieldType::kInteger);
    f.row = static_cast<int16_t>(row);
    f.left = 5;
    f.right = 7;
    f.start = static_cast<int16_t>(start);
    f.length = 2;
    f.maxValue = 500;
    return f;
  };
  form.fields = {header, field(3, 1), field(5, 3), header, field(3, 5), field(5, 7)};
  form.strings.resize(form.fields.size());
  return form;
}

TEST_F(FormEditorTest, PagesFollowOneAnotherInTheFieldTable) {
  FormDef pages = TwoPageForm();
  state = FormState{};
  state.currentField = 1;
  // The form is local to this test, so it is driven directly. Run, Call and Idle would go through
  // the fixture's form pointer, which is null here because neither Load nor Use has been called.
  const auto call = [&] { editor.EditForm(pages, state, colors, phase); };
  vt_.Wait(1ms);
  call();
  EXPECT_EQ(editor.LastField(), 2);
  // The first Tab goes to field 2 and the second leaves the page: pageHeader becomes 3,
  // currentField 4, just past the header, and the phase goes back to kPhaseStart, so that the next
  // call starts the second page.
  vt_.Type("{Tab}{Tab}");
  call();
  call();
  EXPECT_EQ(state.pageHeader, 3);
  EXPECT_EQ(state.currentField, 4);
  EXPECT_EQ(phase, kPhaseStart);
  vt_.Type("7{Tab}");
  call();
  call();
  EXPECT_EQ(phase, kPhaseRunning);
  EXPECT_EQ(editor.LastField(), 5);
  // Offset 4 is byte 5 of the buffer, where field 4 stores its value; both pages share the one
  // buffer.
  EXPECT_EQ(Hex(pages.strings[0].text.substr(4, 2)), "07 00");
  vt_.Type("{Tab}{Tab}");
  call();
  call();
  EXPECT_EQ(state.currentField, 5) << "no page after the last: stay on its last field";
  vt_.Type("{PgUp}");
  call();
  EXPECT_EQ(state.pageHeader, 0);
  EXPECT_EQ(state.currentField, 2) << "the last field before the old page";
  vt_.Wait(1ms);
  call();
  EXPECT_EQ(state.enteredField, 2);
  vt_.Type("{ShiftTab}{ShiftTab}");
  call();
  call();
  EXPECT_EQ(state.currentField, 1);
  EXPECT_EQ(state.pageHeader, 0);
}

TEST_F(FormEditorTest, SkipFieldsAreSteppedOver) {
  Load(1);
  // Both marks, -1 and 1, make Tab and Shift-Tab pass a field by. They are set after the form has
  // started and count from the next key on.
  Form().fields[2].skip = -1;
  Form().fields[3].skip = 1;
  Run("{Tab}");
  Idle();
  EXPECT_EQ(state.enteredField, 4);
  Run("{ShiftTab}");
  Idle();
  EXPECT_EQ(state.enteredField, 1);
  vt_.Click(7, 55);  // DESC skips with -1: a click there is outside every field
  Call();
  Idle();
  EXPECT_EQ(state.enteredField, 1);
}

// A test-only form with the field types the built-in forms do not use.
FormDef OtherTypesForm() {
  FormDef form;
  // Buffer places are given by hand and follow on without gaps: each start is the start before it
  // plus that field's length, as 1 + 8 = 9 and 9 + 8 = 17. A field added at the end would start at
  // 97.
  const auto add = [&](FieldType type, int row, int left, int width, int start, int length,
                       double lo = 0, double hi = 0, int decimals = 0, const char* symbol = "",
                       int key_code = 0) {
    FieldDef f;
    f.type = static_cast<int16_t>(type);
    f.row = static_cast<int16_t>(row);
    f.left = static_cast<int16_t>(left);
    f.right = static_cast<int16_t>(left + width - 1);
    f.start = static_cast<int16_t>(start);
    f.length = static_cast<int16_t>(length);
    f.minValue = lo;
    f.maxValue = hi;
    f.decimals = static_cast<int16_t>(decimals);
    f.symbol = Text8(symbol);
    f.keyCode = static_cast<int16_t>(key_code);
    form.fields.push_back(f);
  };
  form.fields.push_back(FieldDef{});
  add(FieldType::kUpperText, 2, 10, 8, 1, 8);                            // 1
  add(FieldType::kDouble, 3, 10, 12, 9, 8, -1e300, 1e300, 3);            // 2
  add(FieldType::kUsDate, 4, 10, 10, 17, 2, -29219, 31368);              // 3
  add(FieldType::kPhone, 5, 10, 14, 19, 10);                             // 4
  add(FieldType::kSsn, 6, 10, 11, 29, 9);                                // 5
  add(FieldType::kZip, 7, 10, 10, 38, 9);                                // 6
  add(FieldType::kCurrency, 8, 10, 10, 47, 8, 0, 99999, 2, "DM");        // 7
  // This is the only field with a key code, and the editor treats it as an Integer: the point is
  // refused, so a typed 1.5 ends as 15.
  add(FieldType::kIndirect, 9, 10, 3, 55, 2, 1, 500, 0, "", 3);          // 8 (Integer)
  add(FieldType::kDigitText, 10, 10, 6, 57, 6);                          // 9
  add(FieldType::kLong, 11, 10, 11, 63, 4, -2147483647, 2147483647, 0);  // 10
  add(FieldType::kEuroDate, 12, 10, 10, 67, 2, -29219, 31368);           // 11
  add(FieldType::kProperText, 13, 10, 20, 69, 20);                       // 12
  add(FieldType::kCurrency, 14, 10, 10, 89, 8, 0, 99999, 2);             // 13
  // Filled in last, when the number of fields is known: the 14 records less the header give 13.
  // The 96 below is the last byte in use, 89 + 8 - 1, and has to grow when a field is added.
  form.fields[0].start = static_cast<int16_t>(form.fields.size() - 1);
  form.fields[0].row = 96;
  form.strings.resize(form.fields.size());
  return form;
}

// Works on its own form through Start, Call2, Run2, Idle2, GoTo2 and Buf. The inherited Run, Idle,
// GoTo, Text and Buffer go through the form pointer, which stays null as long as neither Load nor
// Use is called, so they must not be mixed in. The editor, state, phase, keys and the screen
// helpers are shared.
class OtherTypesTest : public FormEditorTest {
 protected:
  // This hides the Start of the base class, which is not virtual, so Load and Use would still call
  // the base one. It builds form and state anew, which gives each case of a table blank fields.
  void Start() {
    other = OtherTypesForm();
    state = FormState{};
    state.currentField = 1;
    phase = kPhaseStart;
    Idle2();
  }
  void Call2() {
    editor.EditForm(other, state, colors, phase);
    if (state.key != 0) keys.push_back(state.key);
  }
  void Run2(std::string_view script) {
    vt_.Type(script);
    while (!vt_.ScriptDone()) Call2();
  }
  void Idle2() {
    vt_.Wait(1ms);
    Call2();
  }
  void GoTo2(int f) {
    state.currentField = static_cast<int16_t>(f);
    Idle2();
  }
  std::string Buf(int start, int length) {
    return Hex(
        other.strings[0].text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
  }
  FormDef other;
};

TEST_F(OtherTypesTest, StartPutsLiteralsAndBlankMarkers) {
  Start();
  // A blank masked field is not made of blanks alone: its literals are there from the start, and a
  // date also has the century 19, so only two digits of the year need typing. The stored value has
  // no literals in it.
  EXPECT_EQ(other.strings[3].text, "  -  -19  ");
  EXPECT_EQ(other.strings[4].text, "(   )    -    ");
  EXPECT_EQ(other.strings[5].text, "   -  -    ");
  EXPECT_EQ(other.strings[6].text, "     -    ");
  EXPECT_EQ(Buf(9, 8), "E2 FF FF FF FF FF EF FF");
  EXPECT_EQ(Buf(17, 2), "01 80");
  EXPECT_EQ(Buf(63, 4), "01 00 00 80");
  EXPECT_EQ(At(5, 10, 14), "(   )    -    ");
}

TEST_F(OtherTypesTest, TypingAndStoringEachType) {
  struct Case {
    int field;
    const char* script;
    const char* text;
    int start, length;
    const char* bytes;
    int current;  // after the script
  };
  // Dates are stored as day numbers with 12-31-1979 as 0, so 02-29-1996 is 5904, bytes 10 17. The
  // Long -123456789 keeps its full value in the buffer although its text is cut. The $ typed into
  // field 7 is left out and DM is written instead, while field 13, which has no symbol of its own,
  // shows a $.
  const Case cases[] = {
      {1, "abc{Tab}", "ABC     ", 1, 8, "41 42 43 20 20 20 20 20", 2},
      {2, "-1.5D2{Tab}", "    -150.000", 9, 8, "00 00 00 00 00 C0 62 C0", 3},
      {2, "1E309{Tab}", "            ", 9, 8, "E2 FF FF FF FF FF EF FF", 2},
      {3, "022996", "02-29-1996", 17, 2, "10 17", 4},
      {3, "0228{Tab}", "  -  -19  ", 17, 2, "01 80", 3},  // no year
      {3, "1332{Tab}", "  -  -19  ", 17, 2, "01 80", 3},
      {4, "2125551234", "(212) 555-1234", 19, 10, "32 31 32 35 35 35 31 32 33 34", 5},
      {4, "a", "(   )    -    ", 19, 10, "20 20 20 20 20 20 20 20 20 20", 4},
      {5, "123456789", "123-45-6789", 29, 9, "31 32 33 34 35 36 37 38 39", 6},
      {6, "12345{Tab}", "12345-    ", 38, 9, "31 32 33 34 35 20 20 20 20", 7},
      {7, "$1,234.5{Tab}", "DM1,234.50", 47, 8, "00 00 00 00 00 4A 93 40", 8},
      {13, "12{Tab}", "    $12.00", 89, 8, "00 00 00 00 00 00 28 40", 13},
      {8, "42{Tab}", " 42", 55, 2, "2A 00", 9},
      {8, "1.5{Tab}", " 15", 55, 2, "0F 00", 9},  // an Integer: "." refused
      {9, "+1 2-x{Tab}", "+1 2- ", 57, 6, "2B 31 20 32 2D 20", 10},
      {10, "-123456789{Tab}", "%23,456,789", 63, 4, "EB 32 A4 F8", 11},
      {11, "311279", "31-12-1979", 67, 2, "00 00", 12},
      {12, "mary ann smith{Tab}", "Mary Ann Smith      ", 69, 20,
       "4D 61 72 79 20 41 6E 6E 20 53 6D 69 74 68 20 20 20 20 20 20", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Start();
    GoTo2(c.field);
    Run2(c.script);
    EXPECT_EQ(other.strings[static_cast<size_t>(c.field)].text, c.text);
    EXPECT_EQ(Buf(c.start, c.length), c.bytes);
    EXPECT_EQ(state.currentField, c.current);
  }
}

TEST_F(OtherTypesTest, LongWiderThanItsFieldShowsOverflow) {
  // An 11-column Long with the picture "##########," cannot show -123,456,789 (12
  // characters) in full: it keeps the field width and marks the cut with "%".
  Start();
  GoTo2(10);
  // With eight digits the text is a sign, 8 digits and 2 commas, 11 characters in all, and just
  // fits. A ninth digit is what brings the "%".
  Run2("-12345678{Tab}");
  EXPECT_EQ(other.strings[10].text, "-12,345,678");
}

TEST_F(OtherTypesTest, InsertModeShiftsUpToTheNextLiteral) {
  Start();
  GoTo2(6);
  Run2("123456789");
  GoTo2(6);
  // Insert pushes characters right only as far as the hyphen on position 6: the 0 in front drops
  // the 5 of the first group and leaves 6789 alone. Del then pulls 1234 left and opens a blank
  // before the hyphen.
  Run2("{Ins}0");
  EXPECT_EQ(other.strings[6].text, "01234-6789");
  Run2("{Home}{Del}");
  EXPECT_EQ(other.strings[6].text, "1234 -6789");
}

TEST_F(OtherTypesTest, DateMessagesAndCursorSkipsTheCentury) {
  Start();
  GoTo2(3);
  Run2("0505");
  // After 05-05 the cursor passes the hyphen and the preset 19 and stands on position 9, the first
  // open digit of the year.
  EXPECT_EQ(state.cursorPos, 9);
  // Moving away and back through currentField skips the check, so the unfinished 05-05-19 stays
  // and becomes the text from before the next edit. Both refusals below must bring it back.
  GoTo2(4);
  GoTo2(3);
  Run2("133099");
  EXPECT_EQ(editor.MessageText(), "Invalid Date!  " + kArrow + "(13-30-1999)");
  EXPECT_EQ(state.currentField, 3);
  // The bounds of a date field are day numbers, and the message prints them as dates: 1 is
  // 01-01-1980 and 5904 is 02-29-1996.
  other.fields[3].minValue = 1;
  other.fields[3].maxValue = 5904;
  GoTo2(4);
  GoTo2(3);
  Run2("010170");
  EXPECT_EQ(editor.MessageText(),
            "Value out of range!  " + kArrow + "(01-01-1970)\r01-01-1980 .. 02-29-1996");
  EXPECT_EQ(other.strings[3].text, "05-05-19  ") << "the text from before the edit";
}

// --- The editor's key table -------------------------------------------------------

// Every key of the table in COMPAREV: where the cursor is afterwards (field, position
// and screen cell) and what was handed back.
TEST_F(FormEditorTest, KeyTableInTheLoanEntryForm) {
  struct Case {
    int field;
    const char* desc;  // text of DESC before the form starts
    std::string script;
    int current;  // after one idle call
    int pos;
    std::vector<int> keys;
  };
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
      {2, "", std::string("\x01"), 2, 1, {1}},           // Ctrl-A
      {2, "", std::string("\x00\x2d", 2), 2, 1, {-45}},  // Alt-X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Load(1);
    Text(2) = c.desc;
    Start();
    GoTo(c.field);
    // Raw keys, one byte or a NUL and a code, go in through Key; the rest are key names for Run.
    // In the table the pair needs its length given, since a C string would end at the NUL.
    if (c.script.size() == 1 || (c.script.size() == 2 && c.script[0] == '\0')) {
      vt_.Key(c.script);
      Call();
    } else {
      Run(c.script);
    }
    Idle();
    EXPECT_EQ(state.currentField, c.current);
    EXPECT_EQ(state.enteredField, c.current);
    EXPECT_EQ(state.cursorPos, c.pos);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(Text(2).size(), 20u) << "texts keep their width";
    // The screen place is checked only where DESC was given a text and the cursor is still in it.
    // The field starts at column 52, so position 10 must show at 52 + 10 - 1 = 61.
    if (c.desc[0] != '\0' && c.field == 2 && c.current == 2) {
      EXPECT_EQ(S().Cursor().col, 52 + c.pos - 1);
      EXPECT_EQ(S().Cursor().row, 7);
    }
  }
}

// Function keys, Esc, Ctrl and Alt keys in a changed field validate it and hand the
// key back; the field is entered afresh at the next call.
TEST_F(FormEditorTest, OtherControlKeysRequestALeave) {
  struct Case {
    std::string key;
    int code;
  };
  // A key that arrives as a NUL and a code is handed back as the negative code: 0x3d gives -61,
  // 0x2d gives -45 and 0x44 gives -68. One-byte keys keep their own code.
  const Case cases[] = {{"\x1b", 27},
                        {std::string("\0\x3d", 2), -61},
                        {"\x01", 1},
                        {std::string("\0\x2d", 2), -45},
                        {std::string("\0\x44", 2), -68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Load(1);
    GoTo(5);
    Run("2");
    vt_.Key(c.key);
    Call();
    EXPECT_EQ(state.key, c.code);
    EXPECT_EQ(Buffer(31, 2), "02 00");
    // The 2 was typed on position 1; the check has rewritten it right-aligned. The field stays
    // current with leaving set, and the next call enters it again with the cursor on position 1
    // and changed cleared, so the next digit starts a new number.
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
TEST_F(FormEditorTest, UpAndDownByRowsAndColumns) {
  struct Case {
    int form;
    int from;
    const char* move;  // cursor moves inside the field first
    const char* key;
    int to;
  };
  // Thirteen moves right bring the cursor from column 52 to 65, exactly where INTRATE starts, so
  // Down picks field 4 there and field 3 without the moves.
  const Case cases[] = {
      {1, 1, "", "{Down}", 3},  // col 24: MORTAMT (28) and INTRATE (65) lie right
      {1, 2, "", "{Down}", 3},  // col 52
      {1, 2,
       "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}"
       "{Right}{Right}",
       "{Down}", 4},              // col 65
      {1, 7, "", "{Down}", 10},   // SEL2 col 30: PRINT (24)
      {1, 9, "", "{Down}", 11},   // SYEAR col 55: SSINGLE (48)
      {1, 13, "", "{Down}", 15},  // F4 col 44 over F2 (33) F3 (4) ESC (59) F1 (70)
      {1, 14, "", "{Down}", 17},  // no row below: the last field
      {1, 17, "", "{Up}", 13},
      {1, 15, "", "{Up}", 13},  // col 5, F4 lies right: the row's first
      {1, 3, "", "{Up}", 1},
      {1, 4, "", "{Up}", 2},
      {1, 10, "", "{Up}", 7},
      {1, 11, "", "{Up}", 8},
      {1, 8, "", "{Up}", 6},      // col 47: MONTHS (36)
      {3, 41, "", "{Down}", 45},  // last row of VARIABL, not the last field
      {3, 5, "", "{Down}", 10},
      {3, 7, "", "{Up}", 2},
      {3, 45, "", "{Down}", 45},
      {3, 1, "", "{Up}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + c.key);
    Load(c.form);
    GoTo(c.from);
    Run(c.move);
    Run(c.key);
    Idle();
    EXPECT_EQ(state.currentField, c.to);
    EXPECT_EQ(state.enteredField, c.to);
  }
}

TEST_F(FormEditorTest, UpAndDownStepOverSkipFields) {
  Load(1);
  // Row 9 now offers only INTRATE. The cursor's column 24 lies left of it, so it is taken as the
  // first usable field of the row; a skip mark takes out the field, not the whole row.
  form->fields[3].skip = -1;   // MORTAMT
  form->fields[10].skip = -1;  // PRINT
  GoTo(1);
  Run("{Down}");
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
TEST_F(FormEditorTest, SkipFieldsAtTheEndsOfTheForm) {
  struct Case {
    std::vector<int> skips;
    int from;
    const char* key;
    int to;
  };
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
    // The rule behind all the cases: the field finally entered has no skip mark, whichever way the
    // key was going.
    EXPECT_EQ(form->fields[static_cast<size_t>(state.enteredField)].skip, 0);
  }
  // The form starts on the first field that can be entered.
  Load(1);
  form->fields[1].skip = -1;
  form->fields[2].skip = -1;
  // This names a skip field on purpose. The start must go on past 1 and 2 and enter field 3
  // instead.
  state.currentField = 1;
  Start();
  EXPECT_EQ(state.enteredField, 3);
  EXPECT_EQ(S().Cursor().row, 9);
  EXPECT_EQ(S().Cursor().col, 28);
}

// --- Cursor shapes ---------------------------------------------------------------

class MonochromeFormEditorTest : public FormEditorTest {
 protected:
  // Only the display differs, and it goes in at construction because that is where the fixture
  // takes it. Forms and helpers are those of the base class.
  MonochromeFormEditorTest() : FormEditorTest(DisplayInfo{0, false, true, false}) {}
};

TEST_F(MonochromeFormEditorTest, CursorShapesOnAMonochromeDisplay) {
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

TEST_F(MonochromeFormEditorTest, MessageBoxUsesMonochromeColours) {
  Load(1);
  GoTo(5);
  Run("40");
  ASSERT_TRUE(editor.MessageShown());
  // Two lines under row 11; the frame starts on row 12.
  const std::string line1 = "Value out of range!  \xC4\xC4\xC4\x10(40)";
  const int left = 40 - static_cast<int>(line1.size() + 2) / 2;
  // The monochrome attributes come from the display alone: SetForceMonochrome is not called, and
  // the fixture still passes its colour scheme to EditForm.
  EXPECT_EQ(S().At(12, left).attr, 0x70);
  EXPECT_EQ(S().At(13, left + 1).attr, 0x70);
}

// --- Typing over a fresh field ---------------------------------------------------

TEST_F(FormEditorTest, FirstKeyReplacesANumberButNotAText) {
  struct Case {
    int field;
    const char* preset;
    bool insert;
    const char* script;
    const char* text;  // before leaving
    int pos;
  };
  // A digit typed first into a number field blanks it and starts over, while a text keeps its
  // characters and changes only at the cursor. In "{End}{Left}9" the cursor goes to 12 and back to
  // 11, so "  150,000.00" becomes "  150,000.90".
  const Case cases[] = {
      {5, "15", false, "3", "3 ", 2},
      {3, "150000", false, "$2", "2           ", 2},       // a refused $ keeps it pending
      {3, "150000", false, "{Home}2", "2 150,000.00", 2},  // a handled key ends it
      {3, "150000", false, "{End}{Left}9", "  150,000.90", 12},
      {4, "10.5", false, "9", "9     ", 2},
      {4, "10.5", true, "9", "9     ", 2},  // blank first, then insert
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
    // Set directly and not with {Ins}, because a handled key would end the pending replacement
    // that these cases are about.
    state.insertMode = c.insert ? -1 : 0;
    GoTo(c.field);
    Run(c.script);
    EXPECT_EQ(Text(c.field), c.text);
    EXPECT_EQ(state.cursorPos, c.pos);
    EXPECT_EQ(state.changed, -1);
    const FieldDef& f = form->fields[static_cast<size_t>(c.field)];
    EXPECT_EQ(At(f.row, f.left, f.Width()), c.text) << "the field is redrawn";
  }
}

TEST_F(FormEditorTest, ARejectedValueRestoresTheOldTextAndTheNextDigitReplacesIt) {
  Load(1);
  Text(5) = "15";
  Start();
  GoTo(5);
  Run("40");
  // The refusal puts back text, screen and cursor position, and the buffer keeps the 15. The field
  // then counts as freshly entered, so the 2 replaces the whole 15 instead of overtyping its 1.
  // With the 5 it makes 25, bytes 19 00, which is accepted and removes the box.
  EXPECT_EQ(Text(5), "15");
  EXPECT_EQ(At(11, 19, 2), "15");
  EXPECT_EQ(Buffer(31, 2), "0F 00");
  EXPECT_EQ(editor.MessageText(), kOutOfRange + "(40)\r 1 ..  30");
  EXPECT_EQ(state.currentField, 5);
  EXPECT_EQ(state.cursorPos, 1);
  EXPECT_EQ(state.key, 0);
  Idle();
  EXPECT_TRUE(editor.MessageShown()) << "the box stays while the cursor stays";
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
// Years (1 to 30): "40" is refused, then "50". The field must show its old text again,
// not the first refused "40", which would then stand unvalidated and be stored by the
// next key that leaves without a change (the screens read the texts).
TEST_F(FormEditorTest, ASecondRefusalRestoresTheAcceptedTextAgain) {
  struct Case {
    const char* years;
    const char* stored;
  };
  const Case cases[] = {{"12", "0C 00"}, {"15", "0F 00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.years);
    Load(1);
    Text(5) = c.years;
    Start();
    GoTo(5);
    Run("40");
    EXPECT_EQ(Text(5), c.years);
    Run("50");
    EXPECT_EQ(editor.MessageText(), kOutOfRange + "(50)\r 1 ..  30");
    EXPECT_EQ(Text(5), c.years);
    EXPECT_EQ(At(11, 19, 2), c.years);
    Run("{Tab}");
    EXPECT_EQ(Text(5), c.years);
    EXPECT_EQ(Buffer(31, 2), c.stored);
    EXPECT_EQ(state.currentField, 6);
  }
  // The same with a leave by Tab in a wider field.
  GoTo(12);
  // 100000 is above the limit of 99999.99 but takes only six of nine columns, so it is Tab that
  // sets off the check. Both refusals must go back to the blank the field began with, and the last
  // Tab leaves with the blank marker still in the buffer.
  Run("100000{Tab}");
  Run("200000{Tab}");
  EXPECT_EQ(Text(12), "         ");
  Run("{Tab}");
  EXPECT_EQ(Text(12), "         ");
  EXPECT_EQ(Buffer(42, 4), "FD FF 7F FF");
}

// A field the application leaves by setting currentField itself is not validated.
TEST_F(FormEditorTest, ApplicationMoveDoesNotValidate) {
  Load(1);
  GoTo(5);
  Run("4");
  state.currentField = 8;
  Idle();
  EXPECT_EQ(state.enteredField, 8);
  // The 4 stays left-aligned as it was typed, and the buffer still holds the blank marker, so text
  // and stored value disagree after such a move.
  EXPECT_EQ(Text(5), "4 ");
  EXPECT_EQ(Buffer(31, 2), "01 80");
  EXPECT_FALSE(editor.MessageShown());
}

// Phase 2 sets up editing again but keeps the texts as the application left them.
TEST_F(FormEditorTest, ResumePhaseKeepsTheTexts) {
  Load(1);
  GoTo(6);
  Text(5) = "7";
  // A start would pad this text to " 7" and store 7. A resume does neither: the text is still one
  // character long and the buffer still has the blank marker.
  phase = kPhaseResume;
  Idle();
  EXPECT_EQ(phase, kPhaseRunning);
  EXPECT_EQ(Text(5), "7");
  EXPECT_EQ(Buffer(31, 2), "01 80");
  EXPECT_EQ(state.enteredField, 6);
}

// --- Masked fields ---------------------------------------------------------------

FormDef MaskedForm() {
  // The values follow on without gaps: bytes 1 to 2, 3 to 12, 13 to 21 and 22 to 23. The tests
  // below name the fields 1 to 4 in this order.
  return MakeForm({Field(FieldType::kUsDate, 4, 10, 10, 1, 2, -29219, 31368),
                   Field(FieldType::kPhone, 5, 10, 14, 3, 10),
                   Field(FieldType::kZip, 7, 10, 10, 13, 9),
                   Field(FieldType::kEuroDate, 9, 10, 10, 22, 2, -29219, 31368)});
}

TEST_F(FormEditorTest, BackspaceAndDelStopAtTheNextLiteral) {
  struct Case {
    int field;
    const char* fill;
    bool insert;
    const char* script;
    const char* text;
    int pos;
  };
  // Five moves right in 12345-6789 end on position 7, as the hyphen on 6 is jumped. Backspace from
  // there only steps back to 5 and deletes nothing; the next one takes the 4 and leaves the cursor
  // on its place. In a date, Right goes 1, 2, 4, 5, 9 past the century, but Left walks into it: 9,
  // 8, 7, 5.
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
    Run(c.fill);
    // The fill reaches the last position, so the editor has already moved on; this call enters the
    // next field, and GoTo then comes back to the start of the filled one. Insert mode is set
    // after the fill, which is therefore typed in overtype.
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

TEST_F(FormEditorTest, PhoneStartsOnItsSecondPositionAndLeftThereLeaves) {
  Use(MaskedForm());
  GoTo(2);
  EXPECT_EQ(state.cursorPos, 2);
  EXPECT_EQ(S().Cursor().col, 11);
  // Position 1 is the literal "(", so position 2 is the first that takes a digit. Left from there
  // leaves for the previous field, as it does from position 1 in a plain text field.
  Run("{Left}");
  Idle();
  EXPECT_EQ(state.currentField, 1);
}

TEST_F(FormEditorTest, DateNormalisationAndMessages) {
  struct Case {
    int field;
    const char* script;
    const char* text;
    const char* bytes;
    std::string message;
  };
  // In "1 1 92" the blanks take the second place of month and day: "1 -1 -1992" becomes
  // 01-01-1992, day 4384, bytes 20 11. In the next case the two Lefts go back from position 9 to
  // 7, so that 2064 overwrites the preset century too. A date with no year typed is refused.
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
    Run(c.script);
    EXPECT_EQ(Text(c.field), c.text);
    // An empty bytes entry means that the stored value is not checked for that case.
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

TEST_F(FormEditorTest, OutOfRangeMessagesShowTheTextAndTheBounds) {
  struct Case {
    int form;
    int field;
    const char* script;
    std::string message;
    int start;
    const char* bytes;  // unchanged
  };
  // Scripts without {Tab} fill their field and are checked at the last character; the others need
  // Tab. The message shows the text at its full field width, as in "(36    )" for six columns.
  // 1E400, too large for a double, gets the same message as a value beyond a bound.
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
    // The number of bytes comes from the hex text, which has three characters for each byte but
    // two for the last: (5 + 1) / 3 = 2 for "01 80" and (11 + 1) / 3 = 4 for "FD FF 7F FF".
    EXPECT_EQ(Buffer(c.start, static_cast<int>(std::string(c.bytes).size() + 1) / 3), c.bytes);
    EXPECT_EQ(state.currentField, c.field);
    EXPECT_EQ(state.key, 0) << "the key that tried to leave is swallowed";
  }
}

TEST_F(FormEditorTest, NegativeBoundsHaveNoLeadingBlank) {
  // A positive bound has a blank where its sign would be, so the 10 stands two blanks after the
  // points, while -5 starts its line at once. The second field begins at byte 3, right after the
  // two bytes of the first.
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

TEST_F(FormEditorTest, ChoiceFieldsTakeTheirTwoCharactersAndSwitchWithSpace) {
  struct Case {
    const char* preset;
    const char* script;
    const char* text;
    int current;
    int pos;
  };
  // A blank counts as the first choice, N, so a space turns it to Y, and each further space turns
  // it over again: three from Y end on N. A space stays in the field, a typed n moves on to field
  // 11, and a character that is neither choice changes nothing.
  const Case cases[] = {
      {"", " ", "Y", 10, 1},  // blank: the second choice
      {"Y", " ", "N", 10, 1},      {"Y", "   ", "N", 10, 1}, {"", "n", "N", 11, 1},
      {"", "N", "N", 11, 1},       {"Y", "x", "Y", 10, 1},   {"Y", "1", "Y", 10, 1},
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
  Run(" {Tab}");
  EXPECT_EQ(Buffer(40, 1), "59");
}

// --- Pick fields -----------------------------------------------------------------

TEST_F(FormEditorTest, PickFieldPreselectsItsTextAndTakesTheFirstCharacter) {
  struct Case {
    const char* preset;
    const char* script;  // after the list opened
    const char* text;
  };
  // In the last case End goes to item 3 and Down wraps round to item 1, which Enter takes.
  const Case cases[] = {
      {"2", "{Enter}", "2"},                            // preselected item 2
      {"3", "{Up}{Enter}", "2"}, {"", "{Enter}", "1"},  // nothing matches: the first
      {"1", "3{Enter}", "3"},    {"1", "{End}{Down}{Enter}", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.preset) + "/" + c.script);
    Load(1);
    Text(7) = c.preset;
    Start();
    GoTo(7);
    Run("{Enter}");
    Idle();
    ASSERT_EQ(state.pickOpen, -1);
    // The list's top frame is on row 14, the field's own row, and item n on row 14 + n: preset 2
    // expects the selected colour on row 16, a blank preset on row 15. Column 40 lies inside the
    // item texts.
    const int expect_row = 14 + (c.preset[0] == '\0' ? 1 : c.preset[0] - '0');
    EXPECT_EQ(S().At(expect_row, 40).attr, colors.Attribute(5));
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

TEST_F(FormEditorTest, ATypedCharacterOpensTheListAndIsItsFirstKey) {
  Load(1);
  Text(7) = "1";
  Start();
  GoTo(7);
  Run("2");
  // The 2 has opened the list and waits to be its first key: it selects item 2 when the next call
  // runs the list. Esc then drops the selection, the field keeps its 1 and the key is not handed
  // back.
  EXPECT_EQ(state.pickOpen, -1);
  EXPECT_EQ(Text(7), "1") << "the character is not typed into the field";
  Idle();
  EXPECT_EQ(S().At(16, 40).attr, colors.Attribute(5)) << "2 chose \"2  BY YEAR\"";
  Run("{Esc}");
  EXPECT_EQ(Text(7), "1");
  EXPECT_EQ(state.currentField, 7);
  EXPECT_EQ(state.key, 0);
}

TEST_F(FormEditorTest, BackspaceAndDelDoNothingInAPickField) {
  Load(1);
  Text(7) = "2";
  Start();
  GoTo(7);
  // In a text field Backspace on position 1 goes to the previous field and Del changes the text.
  // In a pick field neither moves, changes anything or opens the list, unlike a typed digit.
  Run("{BS}{Del}");
  Idle();
  EXPECT_EQ(Text(7), "2");
  EXPECT_EQ(state.currentField, 7);
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.changed, 0);
}

TEST_F(FormEditorTest, ChoiceListsAreFoundByFieldNumber) {
  struct Case {
    const char* numbers;
    bool opens;
  };
  // The first string is a comma-separated set of whole field numbers: 7 is found in "3,7" and
  // "7,12" but not in "17". Without a list, Enter acts as in a text field and moves on to field 8.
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
TEST_F(FormEditorTest, PickListPlacement) {
  struct Case {
    int row, left;
    int top, col;
  };
  // The longest item has 20 characters, so the rightmost column for the list is 75 - 20 = 55. A
  // field on column 54 puts it at 55 on its own row; one on 55 would need 56, so the list goes to
  // 55 on the row below.
  const Case cases[] = {
      {5, 10, 5, 11},   {5, 54, 5, 55},  // exactly 20 columns before column 75
      {5, 55, 6, 55},   {5, 60, 6, 55},
      {20, 10, 20, 11}, {22, 10, 20, 11},  // 22 > 21: min(22, max(1, 25 - 3 - 2))
      {22, 60, 20, 55}, {24, 10, 20, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.left));
    Use(MakeForm({Field(FieldType::kPick, c.row, c.left, 1, 1, 1)}));
    editor.Choices() = {{"1", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
    Run("{Enter}");
    EXPECT_EQ(S().Cursor().row, c.top);
    EXPECT_EQ(S().Cursor().col, c.col);
    Idle();
    EXPECT_EQ(At(c.top, c.col, 1), "\xC9");
    Run("{Esc}");
  }
}

TEST_F(FormEditorTest, ClosingTheListRestoresTheScreenExactly) {
  Load(1);
  Text(7) = "1";
  Start();
  GoTo(7);
  const Screen before = S();
  Run("{Enter}");
  Idle();
  Run("{Down}{Down}{Esc}");
  // The comparison goes cell by cell, so that a colour left behind by the list or its selection
  // fails the test as much as a character does.
  for (int r = 1; r <= kScreenRows; ++r)
    for (int col = 1; col <= kScreenCols; ++col)
      ASSERT_EQ(S().At(r, col), before.At(r, col)) << r << "," << col;
}

// The editor's own list answers the mouse like the keys: a double click chooses, the
// right button cancels, and a click on the pick field from elsewhere only moves there.
TEST_F(FormEditorTest, PickFieldByMouse) {
  Load(1);
  Text(7) = "1";
  Start();
  GoTo(3);
  vt_.Click(14, 30);
  Call();
  Idle();
  EXPECT_EQ(state.enteredField, 7);
  EXPECT_EQ(state.pickOpen, 0) << "the first click only moves the cursor";
  vt_.Click(14, 30);
  Call();
  EXPECT_EQ(state.pickOpen, -1);
  Idle();
  // Row 17 is item 3, as 14 + 3. The first click leaves the list open and the second on the same
  // item chooses it as Enter would: the list closes, the text is 3 and the cursor moves to field
  // 8.
  vt_.Click(17, 40);
  Call();
  vt_.Click(17, 40);
  Call();
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(Text(7), "3");
  EXPECT_EQ(state.currentField, 8);
  GoTo(7);
  Run("{Enter}");
  Idle();
  ASSERT_EQ(state.pickOpen, -1);
  // The third argument 1 is the right button. It lands on item 2 but does not choose it: as with
  // Esc the list closes, the text and the field stay and key is 0.
  vt_.Click(16, 40, 1);
  Call();
  EXPECT_EQ(state.pickOpen, 0);
  EXPECT_EQ(state.key, 0);
  EXPECT_EQ(Text(7), "3");
  EXPECT_EQ(state.currentField, 7);
}

TEST_F(FormEditorTest, ATextTypedFullCarriesOnIntoTheNextField) {
  Load(1);
  GoTo(2);
  // These are exactly 20 characters, the width of the field, so the last one stores the text and
  // moves on without Tab. The leaving mark is still set right after that call.
  Run("Second mortgage 1992");
  EXPECT_EQ(state.currentField, 3);
  EXPECT_EQ(Buffer(3, 20), Hex("Second mortgage 1992"));
  EXPECT_EQ(state.leaving, -1);
  Idle();
  EXPECT_EQ(S().Cursor().col, 28);
  EXPECT_EQ(S().Cursor().row, 9);
  Start();
  EXPECT_EQ(state.leaving, 0) << "a form start clears it";
  EXPECT_EQ(Text(2), "Second mortgage 1992");
}

// --- Key buttons and help --------------------------------------------------------

TEST_F(FormEditorTest, EveryKeyButtonByEnter) {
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
    // Integer division finds the middle column: 33 + (35 - 33) / 2 = 34 for button 14.
    EXPECT_EQ(S().Cursor().col, f.left + (f.right - f.left) / 2);
    EXPECT_EQ(S().Cursor().row, f.row);
    const auto t0 = clock_.Now();
    Run("{Enter}");
    EXPECT_EQ(keys, std::vector<int>{c.key});
    // Two tick changes: more than one tick of about 55 ms.
    EXPECT_GT(clock_.Now() - t0, 55ms) << "the flash waits two ticks";
    // Two whole ticks are about 110 ms, the longest wait, when the flash begins right after a
    // tick.
    EXPECT_LE(clock_.Now() - t0, 111ms);
    EXPECT_EQ(state.currentField, c.field);
  }
  // The F1 button asks for help like the F1 key: its own help text.
  EXPECT_TRUE(editor.MessageShown());
  // Button 17 is the last case of the table, so its help box is the one still open after the loop.
  // A case added behind it would break this check.
  EXPECT_EQ(editor.MessageText(), form->strings[17].help);
}

TEST_F(FormEditorTest, TypedCharactersAreIgnoredOnAKeyButton) {
  Load(1);
  GoTo(14);
  const Screen before = S();
  // A letter, a digit and a space each do something in some other field type; on a button they
  // leave screen, field and the changed mark alone.
  Run("x5 ");
  EXPECT_EQ(S(), before);
  EXPECT_EQ(state.currentField, 14);
  EXPECT_EQ(state.changed, 0);
}

TEST_F(FormEditorTest, HelpBoxStaysWhileTypingAndGoesOnLeaving) {
  Load(1);
  GoTo(8);
  Run("{F1}");
  ASSERT_TRUE(editor.MessageShown());
  EXPECT_EQ(editor.MessageText(), form->strings[8].help);
  keys.clear();
  Run("{F1}");
  EXPECT_EQ(keys, std::vector<int>{-59}) << "handed back again";
  // One digit does not fill the two columns, so nothing is checked yet and the box stays. F2 then
  // stores the 1 and takes the box away.
  Run("1");
  EXPECT_TRUE(editor.MessageShown());
  Run("{F2}");
  EXPECT_FALSE(editor.MessageShown()) << "a leave request removes it";
  EXPECT_EQ(Buffer(36, 2), "01 00");
}

// --- Mouse in the editor ---------------------------------------------------------

TEST_F(FormEditorTest, ClickOutsideEveryFieldValidatesTheFieldAndStaysInIt) {
  Load(1);
  GoTo(5);
  Run("4");
  // Row 3, column 3 lies in no field. The press is reported in mousePresses, mouseRow and
  // mouseCol, and the editor treats it like a leave request: the 4 is checked, stored and
  // right-aligned, and the next call enters the field again.
  vt_.Click(3, 3);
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

TEST_F(FormEditorTest, ClickOnAnotherFieldEntersItAtItsFirstPosition) {
  Load(1);
  GoTo(5);
  Run("40");  // refused: message shown
  ASSERT_TRUE(editor.MessageShown());
  // Column 60 is position 9 of DESC, but a click from another field only enters it, on position 1.
  // The refused 40 does not hold the cursor back, since the field has its old blank text again.
  vt_.Click(7, 60);  // DESC
  Call();
  Idle();
  EXPECT_EQ(state.enteredField, 2);
  EXPECT_EQ(state.cursorPos, 1);
  EXPECT_FALSE(editor.MessageShown());
}

// --- DisplayFields ---------------------------------------------------------------

TEST_F(FormEditorTest, DisplayFieldsWritesCharactersOnlyAndSkipsKeyButtons) {
  Load(1);
  const Screen before = S();
  Text(2) = "Car loan            ";
  // A text set for a key button must not reach the screen: columns 33 to 35 of row 24 keep what
  // they showed before. In the comparison substr counts from 0, so 32 there is column 33.
  Text(14) = "XYZ";
  editor.DisplayFields(0, 0, form->strings, form->fields);
  EXPECT_EQ(At(7, 52, 20), "Car loan            ");
  for (int col = 52; col <= 71; ++col) EXPECT_EQ(S().At(7, col).attr, before.At(7, col).attr);
  EXPECT_EQ(At(24, 33, 3), before.RowBytes(24).substr(32, 3));
  // DisplayFields leaves the cursor hidden; the next call of the editor shows it again.
  EXPECT_FALSE(S().Cursor().visible);
  Idle();
  EXPECT_TRUE(S().Cursor().visible);
}

// Two pages in one table: the start prepares the fields of every page but draws only
// the current page; DisplayFields with last 0 draws up to the last page's last field.
TEST_F(FormEditorTest, StartPreparesEveryPageAndDrawsOne) {
  FormDef pages;
  FieldDef header;
  header.start = 2;
  header.row = 8;
  pages.fields = {header,
                  Field(FieldType::kInteger, 3, 5, 3, 1, 2, 0, 500),
                  Field(FieldType::kInteger, 4, 5, 3, 3, 2, 0, 500),
                  header,
                  Field(FieldType::kInteger, 3, 20, 3, 5, 2, 0, 500),
                  Field(FieldType::kInteger, 4, 20, 3, 7, 2, 0, 500)};
  pages.strings.resize(pages.fields.size());
  // Index 4 is the first field of the second page, as the second header takes index 3. The text is
  // set before the start, which must pad it to " 42" and store 42 at byte 5 although page one is
  // the current page.
  pages.strings[4].text = "42";
  Use(std::move(pages));
  EXPECT_EQ(Text(4), " 42");
  EXPECT_EQ(Buffer(5, 2), "2A 00");
  EXPECT_EQ(Buffer(7, 2), "01 80");
  EXPECT_EQ(At(3, 20, 3), "   ") << "the second page is not drawn yet";
  editor.DisplayFields(0, 0, form->strings, form->fields);
  EXPECT_EQ(At(3, 20, 3), " 42");
}

// A pick field on row 21 opens its list there; the list must still work.
TEST_F(FormEditorTest, PickFieldLowOnTheScreenStillChooses) {
  Use(MakeForm({Field(FieldType::kPick, 21, 10, 1, 1, 1)}));
  editor.Choices() = {{"1", kSel2Items[0], kSel2Items[1], kSel2Items[2]}};
  Run("{Enter}");
  Idle();
  Run("{Down}{Down}{Enter}");
  EXPECT_EQ(Text(1), "3");
  // Opened on row 21, the list has its three items on rows 22 to 24 and its bottom frame on row
  // 25. No corner of that frame may be left there after the choice.
  for (int col = 1; col <= kScreenCols; ++col) EXPECT_NE(S().At(25, col).ch, 0xBC);
}

}  // namespace
}  // namespace morvale
