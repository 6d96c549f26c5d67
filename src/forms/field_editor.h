// What happens inside one field of a form: which characters a field accepts and how they
// change its text (overtype, insert, Backspace, Del, masks and their literals, the
// two-way Choice), and ValidateField, which turns a field's text into its value, checks
// it against the field's limits, stores it in the FormBuffer and gives the text its
// display form.
//
// These are pure operations on a field record and its text; the form editor
// (form_editor.h) decides when they run and draws the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/field_text.h"  // ParseNumber, the reading ValidateField uses
#include "forms/form_def.h"

namespace morvale {

// What a field accepts while typing, derived from its effective FieldType.
enum class InputClass : int {
  kAny = 0,       // Text: codes 32-254 as typed
  kCapitals = 1,  // UpperText: every character, upper-cased
  kDigits = 2,    // Integer, DigitText, Long: "+- 1234567890"; masked types: space and digits
  kNumbers = 3,   // Single, Double: " +-.1234567890EeDd"
  kMoney = 4,     // Currency: " $+-,.1234567890"
  kPick = 5,      // Pick: any character opens the pick-list
  kProper = 6,    // ProperText: upper case at position 1 and after a space
  kButton = 7,    // KeyButton: nothing
  kChoice = 14,   // Choice: the two choices characters; space switches
};

InputClass InputClassOf(FieldType type);

// The EntryMask of a masked type: one character per text position, 'L' for a literal
// position and ' ' for a digit position; empty for every other type.
std::string EntryMaskOf(FieldType type);
// The text of a masked field with nothing entered ("  -  -19  " for dates); empty for
// other types.
std::string BlankMaskedText(FieldType type);
bool IsMaskLiteral(const std::string& mask, int pos);  // pos 1-based; false outside

// Puts the literal characters of a masked type into a field text that is already as
// wide as the field; dates get "19" in positions 7-8 when both are blank.
void PutMaskLiterals(FieldType type, std::string& text);

// The state of the field being edited, set when the editor enters it.
struct FieldEntry {
  FieldType type = FieldType::kText;  // effective type (Indirect resolved)
  InputClass input_class = InputClass::kAny;
  std::string mask;                   // EntryMask, empty when unmasked
  char choice1 = ' ', choice2 = ' ';  // the two characters of a Choice field
  std::string entry_text;             // the text when the field was entered
  bool first_key_pending = true;
  int left = 1;
};

FieldEntry EnterField(const FieldDef& field, const std::string& text);

// Types a character into text at cursor_pos (1-based) following the entry's rules.
// Returns false when the character is refused (nothing changed). On success the text
// keeps its width and cursor_pos moves on by one, except when a Choice field's space
// switched the choice.
bool TypeCharacter(FieldEntry& entry, std::string& text, int& cursor_pos, bool insert, uint8_t ch);
// Del at pos: the characters after it up to the next literal (or the end) move left and
// a blank fills the gap. Nothing happens outside the text or on a literal.
void DeleteCharacter(const FieldEntry& entry, std::string& text, int pos);

// The display form of a numeric field's value: a picture built from the field's width
// and decimals, currency sign and symbol, or the plain number when decimals < 0.
std::string FormatFieldValue(const std::string& text, const FieldDef& field, double value);

// Validation results.
inline constexpr int kFieldAccepted = 0;
inline constexpr int kFieldOutOfRange = -1;
inline constexpr int kFieldInvalidDate = -2;

// Validates field f of the form: on success stores its value into the FormBuffer (row 0
// of the text column) and reformats its text. Never writes a buffer byte outside the
// field's start..start+length-1; a failed validation stores nothing.
int ValidateField(const std::vector<FieldDef>& fields, FormStrings& strings, int f);
inline int ValidateField(FormDef& form, int f) {
  return ValidateField(form.fields, form.strings, f);
}

// The message box text of a refusal by ValidateField (kFieldOutOfRange or
// kFieldInvalidDate) of `rejected`, typed into `field` of effective type `type`:
// "Value out of range!  ───►(123456)\r 0 .. 99999.99" with the field's limits.
std::string RefusalText(const FieldDef& field, FieldType type, int result,
                        const std::string& rejected);

// The bound of a limit as the messages show it: " 1", " .001", "-5".
std::string BoundText(double value);

}  // namespace morvale
