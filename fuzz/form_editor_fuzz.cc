// Feeds random key and mouse sequences to EditForm on each built-in form, on a form of
// the field types the built-in forms do not use, and on a two-page form, and checks
// after every call that:
//  - no FormBuffer byte changed outside the field that was being left (while running),
//  - the buffer keeps its length and every field text its width,
//  - with no message box and no pick-list shown, every cell outside the fields is as
//    the form's screen was painted,
//  - the cursor is on the screen and the state names fields of the table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/support/form_fixtures.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/keys.h"
#include "forms/form_editor.h"
#include "forms/form_session.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// Aborting makes the fuzzer keep the input that broke the rule; the text on standard error says
// which rule it was, since a script ends with hundreds of checks behind it.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// The argument order is row, left, width, start, length, lo, hi, decimals, key code. Start and
// length are in FormBuffer bytes, start counted from 1, while left and width are screen columns.
FieldDef Field(FieldType type, int row, int left, int width, int start, int length, double lo,
               double hi, int decimals = 0, int key_code = 0, const char* choices = "") {
  return testing_support::MakeField(type, row, left, width, start, length, lo, hi, decimals,
                                    key_code, choices);
}

// The fields lie end to end in the buffer: each start is the previous start plus its length, as 9
// + 8 = 17 for the date. The memo and the key button have length 0 and take no bytes, so their
// successors repeat their start. The last field covers bytes 92 and 93. A new field means shifting
// the later starts and raising the length below.
FormDef OtherTypes() {
  FormDef form;
  form.fields = {
      FieldDef{},
      Field(FieldType::kUpperText, 2, 10, 8, 1, 8, 0, 0),
      Field(FieldType::kDouble, 3, 10, 12, 9, 8, -1e300, 1e300, 3),
      Field(FieldType::kUsDate, 4, 10, 10, 17, 2, -29219, 31368),
      Field(FieldType::kPhone, 5, 10, 14, 19, 10, 0, 0),
      Field(FieldType::kSsn, 6, 10, 11, 29, 9, 0, 0),
      Field(FieldType::kZip, 7, 10, 10, 38, 9, 0, 0),
      Field(FieldType::kCurrency, 8, 10, 10, 47, 8, -1e6, 99999, 2),
      Field(FieldType::kIndirect, 9, 10, 3, 55, 2, 1, 500, 0, 3),
      Field(FieldType::kDigitText, 10, 10, 6, 57, 6, 0, 0),
      Field(FieldType::kLong, 11, 10, 11, 63, 4, -2147483647, 2147483647, -1),
      Field(FieldType::kEuroDate, 12, 10, 10, 67, 2, -29219, 31368),
      Field(FieldType::kProperText, 13, 10, 20, 69, 20, 0, 0),
      Field(FieldType::kMemo, 14, 10, 20, 89, 0, 0, 0, 0, 16),
      Field(FieldType::kChoice, 18, 10, 1, 89, 1, 0, 0, 0, 0, "A B"),
      Field(FieldType::kPick, 19, 10, 2, 90, 2, 0, 0),
      Field(FieldType::kKeyButton, 20, 10, 3, 92, 0, 0, 0, 0, -60),
      Field(FieldType::kInteger, 21, 10, 5, 92, 2, -32768, 32767, 0),
  };
  // Set by index: 8 is the kIndirect field, and the help text below belongs to field 3, the
  // kUsDate one. Inserting a field above them moves both to another type.
  form.fields[8].symbol = Text8("DM");
  // Entry 0 is the page header, whose start holds the number of fields after it, here 17, and
  // whose row holds the buffer length, 93 bytes.
  form.fields[0].start = static_cast<int16_t>(form.fields.size() - 1);
  form.fields[0].row = 93;
  form.strings.resize(form.fields.size());
  form.strings[3].help = "A date";
  return form;
}

// Headers stand at index 0 and 3, with two fields after each, hence start = 2 in both. The buffer
// bytes run on across the pages (1 to 6, then 7 to 11), but the screen positions overlap: both
// pages have fields at rows 3 and 5 from column 5.
FormDef TwoPages() {
  FormDef form;
  FieldDef h1;
  h1.start = 2;
  h1.row = 12;
  FieldDef h2 = h1;
  form.fields = {h1,
                 Field(FieldType::kInteger, 3, 5, 3, 1, 2, 0, 500),
                 Field(FieldType::kText, 5, 5, 4, 3, 4, 0, 0),
                 h2,
                 Field(FieldType::kSingle, 3, 5, 6, 7, 4, 0, 1000, 2),
                 Field(FieldType::kChoice, 5, 5, 1, 11, 1, 0, 0, 0, 0, "N Y")};
  form.fields[2].skip = 0;
  form.strings.resize(form.fields.size());
  return form;
}

// Extended keys no key of the table produces, scan code 0 included.
std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// The list is built once and never freed, so no destructor runs at exit. An input byte picks a key
// by its remainder, as 44 % 41 = 3 for Esc; adding or moving an entry therefore changes what saved
// inputs do.
const std::vector<std::string>& Keys() {
  static const auto* keys = new std::vector<std::string>{KeyString(kBackspace),
                                                         KeyString(kTab),
                                                         KeyString(kEnter),
                                                         KeyString(kEsc),
                                                         KeyString(kSpace),
                                                         KeyString(kShiftTab),
                                                         KeyString(kF1),
                                                         KeyString(kF2),
                                                         KeyString(kF3),
                                                         KeyString(kF4),
                                                         KeyString(kF10),
                                                         KeyString(kHome),
                                                         KeyString(kUp),
                                                         KeyString(kPgUp),
                                                         KeyString(kLeft),
                                                         KeyString(kRight),
                                                         KeyString(kEnd),
                                                         KeyString(kDown),
                                                         KeyString(kPgDn),
                                                         KeyString(kIns),
                                                         KeyString(kDel),
                                                         KeyString(kCtrlEnd),
                                                         KeyString(kCtrlHome),
                                                         "1",
                                                         "2",
                                                         "3",
                                                         "9",
                                                         "0",
                                                         "-",
                                                         "+",
                                                         ".",
                                                         "E",
                                                         "y",
                                                         "n",
                                                         "a",
                                                         "$",
                                                         ",",
                                                         "\x01",
                                                         "\xFF",
                                                         Extended(0),
                                                         Extended(200)};
  return *keys;
}

// Cells that a field may change: its row, from left to right.
std::vector<bool> FieldCells(const std::vector<FieldDef>& fields) {
  // Row by row, counted from 0, while rows and columns count from 1; the comparison at the end of
  // RunOne must use the same formula.
  std::vector<bool> cells(kScreenRows * kScreenCols, false);
  for (const FieldDef& f : fields) {
    if (f.IsHeader()) continue;
    // A memo covers several rows and keeps its bottom row in keyCode: row 14 with keyCode 16 gives
    // rows 14 to 16. For other types keyCode has no bearing on the height.
    const int bottom = f.Type() == FieldType::kMemo ? std::max(f.row, f.keyCode) : f.row;
    for (int r = f.row; r <= bottom && r <= kScreenRows; ++r)
      for (int c = f.left; c <= f.right && c <= kScreenCols; ++c)
        if (r >= 1 && c >= 1) cells[static_cast<size_t>((r - 1) * kScreenCols + c - 1)] = true;
  }
  return cells;
}

// Byte 0 picks the form and the byte pairs after it give the terminal script and the application's
// actions. All of this is queued first; then EditForm is called until the script is used up, with
// the checks after each call that returns. The clock, terminal and form are new for every input,
// so a failing input can be repeated alone.
void RunOne(const uint8_t* data, size_t size) {
  if (size < 1) return;
  FakeClock clock;
  VirtualTerminal vt(clock);
  Console console(vt, clock);
  console.mouse().SetInstalled(true);
  console.mouse().ResetMouse();
  FormSession session;
  FormDef local;
  const int which = data[0] % 5;
  FormDef* form = &local;
  FormState state;
  if (which <= 2) {
    // Choices 0, 1 and 2 stand for the built-in forms numbered 0, 1 and 3.
    session.LoadForm(which == 2 ? 3 : which, console, 0, state);
    form = &session.Form();
  } else {
    local = which == 3 ? OtherTypes() : TwoPages();
    // LoadForm is given the state for a built-in form; here it is set by hand, and entry 0 is a
    // header, so editing starts at field 1.
    state.currentField = 1;
  }
  FormEditor editor(console);
  editor.Choices() = {{"7,15", "1  BY MONTH", "2  BY YEAR", "-", "3  BY PAYMENT NUMBER"},
                      {"5", "x"}};
  // EditForm takes the phase by reference and moves it on, so the same variable must be handed to
  // every call.
  EditPhase phase = kPhaseStart;
  const ColorScheme colors = ColorScheme::Color(kVgaColor);
  // One mask serves the whole run and takes in the fields of all pages. On the two-page form, row
  // 3 is thus open from column 5 to 10, the wider of the two fields there.
  const std::vector<bool> field_cells = FieldCells(form->fields);

  // What the application does between calls: (call number, action, argument).
  struct AppAction {
    // Compared with the call counter, which is 1 during the first call.
    int call;
    int action;
    int arg;
  };
  std::vector<AppAction> actions;
  // Build the script: each input byte pair is one step.
  for (size_t i = 1; i + 1 < size; i += 2) {
    const uint8_t op = data[i];
    const uint8_t arg = data[i + 1];
    if (op >= 0xF0) {  // an application action instead of a step
      // The pair's place in the input sets the call: at i = 7 it is 7 / 2 = 3, before the third
      // call. No two pairs share a number, so a call has at most one action. Op 0xF3 gives action
      // 3.
      actions.push_back({static_cast<int>(i / 2), op & 7, arg});
      continue;
    }
    // Rows and columns count from 1. The column also depends on op, so that one arg value can
    // reach different columns of its row.
    const int row = arg % kScreenRows + 1;
    const int col = (arg * 7 + op) % kScreenCols + 1;
    // The low three bits choose the step and bit 3 its variant: op 0x0D is 13 % 8 = 5 with bit 3
    // set, a press, while 0x05 is a release. Table keys get three of the eight values because they
    // drive most of the editor.
    switch (op % 8) {
      case 0:
      case 1:
      case 2:
        vt.Key(Keys()[arg % Keys().size()]);
        break;
      case 3:
        vt.Key(std::string(1, static_cast<char>(arg)));
        break;
      case 4:
        vt.Click(row, col, (op >> 3) & 1);
        break;
      case 5:
        if ((op >> 3) & 1) {
          vt.Press(row, col);
        } else {
          vt.Release(row, col);
        }
        break;
      case 6:
        vt.Move(row, col);
        break;
      case 7:
        // From 1 to 1021 ms, never zero.
        vt.Wait(std::chrono::milliseconds(arg * 4 + 1));
        break;
    }
  }
  // Leaves at least one step in the script, even when the input is a single byte or holds only
  // actions.
  vt.Wait(std::chrono::milliseconds(1));

  Screen painted;
  bool have_painted = false;
  int calls = 0;
  // The limit ends a run whose calls do not use up the script.
  while (!vt.ScriptDone() && calls < 4000) {
    ++calls;
    for (const AppAction& a : actions) {
      if (a.call != calls) continue;
      const int n = static_cast<int>(form->fields.size());
      switch (a.action) {
        case 0:
        case 1:
          // Ranges from -100 to 155, so the editor also meets negative field numbers and, on the
          // small forms, numbers past the table.
          state.currentField = static_cast<int16_t>(a.arg - 100);
          break;
        case 2:
          // Only a running form is resumed; a start still to come must not be skipped.
          if (phase == kPhaseRunning) phase = kPhaseResume;
          break;
        case 3:
          console.screen().SetCursor(a.arg % kScreenRows + 1, 1);
          // A message of 0 to 255 characters. While it is shown, the screen comparison below is
          // left out.
          editor.MessageText() = std::string(static_cast<size_t>(a.arg), 'm');
          editor.MessageBox();
          break;
        case 4: {  // the application rewrites a field text and redraws it
          const int f = a.arg % n;
          const FieldDef& d = form->fields[static_cast<size_t>(f)];
          // The text of entry 0 is the FormBuffer itself, so rewriting it would change stored
          // values rather than a display text.
          if (f == 0 || d.IsHeader() || d.Type() == FieldType::kKeyButton ||
              d.Type() == FieldType::kMemo)
            break;
          std::string& text = form->strings[static_cast<size_t>(f)].text;
          // Characters are replaced in place, which keeps the field's width: with arg 5 a space
          // becomes '0' + 37, a 'U'. The result often does not suit the field's type, so the
          // editor has to cope with it.
          for (char& ch : text) ch = static_cast<char>('0' + (a.arg + ch) % 40);
          editor.DisplayFields(f, f, form->strings, form->fields);
          break;
        }
        case 5:
          form->fields[static_cast<size_t>(a.arg % n)].skip =
              form->fields[static_cast<size_t>(a.arg % n)].IsHeader()
                  ? 0
                  : static_cast<int16_t>(a.arg % 3 - 1);
          break;
        case 6:
          state.insertMode = static_cast<int16_t>(a.arg & 1 ? -1 : 0);
          break;
        default:
          // Values 0 to 7 may name a field that is no header, or lie past the six entries of the
          // two-page form; the page check after the call requires a number within the table again.
          state.pageHeader = static_cast<int16_t>(a.arg % 8);
          break;
      }
    }
    // Copied after the actions and just before the call, so that a difference can only come from
    // EditForm. The phase is noted here too, because the call may change it.
    const FormBuffer before = form->strings.empty() ? FormBuffer() : form->strings[0].text;
    const bool running = phase == kPhaseRunning;
    try {
      editor.EditForm(*form, state, colors, phase);
    } catch (const ScriptExhausted&) {
      // A wait inside the call (a key button held down) met the end of the input: the
      // input is over, as it would be for a user who stops there.
      break;
    }
    // The field the user was in during this call: the only one that may be stored.
    const int left_field = state.enteredField;
    const FormBuffer& after = form->strings[0].text;
    // A call that starts or resumes the form is not held to this rule: the two local forms, for
    // one, begin with an empty buffer.
    if (running) {
      Check(after.size() == before.size(), "buffer length");
      for (size_t b = 0; b < after.size(); ++b) {
        if (after[b] == before[b]) continue;
        const FieldDef& f = form->fields[static_cast<size_t>(left_field)];
        if (std::getenv("FUZZ_DEBUG"))
          std::fprintf(stderr, "byte %zu changed, field %d start %d length %d, call %d\n", b + 1,
                       left_field, f.start, f.length, calls);
        // The index b counts from 0 and start from 1, hence the + 1. For the kUsDate field, start
        // 17 and length 2 allow b = 16 and 17 only.
        Check(left_field >= 1 && static_cast<int>(b) + 1 >= f.start &&
                  static_cast<int>(b) + 1 < f.start + f.length,
              "buffer byte outside the field being stored");
      }
    }
    // Starts at 1 because entry 0 holds the buffer. Fields of a page not shown are checked as
    // well.
    for (size_t f = 1; f < form->fields.size(); ++f) {
      const FieldDef& d = form->fields[f];
      if (d.IsHeader() || d.Type() == FieldType::kKeyButton || d.Type() == FieldType::kMemo)
        continue;
      Check(static_cast<int>(form->strings[f].text.size()) == d.Width(), "field text width");
    }
    Check(state.pageHeader >= 0 && state.pageHeader < static_cast<int>(form->fields.size()),
          "page");
    Check(state.enteredField >= 0 && state.enteredField < static_cast<int>(form->fields.size()),
          "entered field");
    const CursorState& cursor = console.screen().Cursor();
    Check(cursor.row >= 1 && cursor.row <= kScreenRows && cursor.col >= 1 &&
              cursor.col <= kScreenCols,
          "cursor on the screen");
    if (phase != kPhaseRunning) {
      have_painted = false;  // a page change: the new page starts at the next call
      continue;
    }
    // The earlier picture is kept while a box or list covers the form, so once it closes the
    // comparison also proves that the cells beneath were restored.
    if (editor.MessageShown() || state.pickOpen != 0) continue;
    // The first uncovered screen after a start or page change becomes the reference for the calls
    // that follow.
    if (!have_painted) {
      painted = console.screen();
      have_painted = true;
    }
    {
      for (int r = 1; r <= kScreenRows; ++r)
        for (int c = 1; c <= kScreenCols; ++c)
          if (!field_cells[static_cast<size_t>((r - 1) * kScreenCols + c - 1)])
            Check(console.screen().At(r, c) == painted.At(r, c), "screen outside the fields");
    }
  }
}

}  // namespace
}  // namespace morvale

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  morvale::RunOne(data, size);
  return 0;
}
