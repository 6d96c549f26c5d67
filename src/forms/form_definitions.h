// The built-in form definitions and their reader.
//
// Each form is one definition text: a flat sequence of items separated by commas
// (line breaks also separate items). An item is a number (an optional "-", digits, an
// optional decimal point and digits: ".001" has no leading zero) or a string in double
// quotes. One form's definition is, in order:
//   the header record        17 items in FieldDef order (start = N, row = buffer length)
//   N field records          17 items each
//   N + 1 help strings       rows 0 to N
//   N + 1 spare strings      rows 0 to N
// Integer members are read as whole numbers, the 8-character members as strings (cut
// to 8), minValue and maxValue as doubles.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/form_def.h"

namespace morvale {

enum class BuiltInForm { kMenu, kCompareV, kVariabl };

// The form of a FormIndex: 0 MENU, 1 and 2 COMPAREV, any other VARIABL.
BuiltInForm BuiltInFormOf(int form_index);

// The definition text of a built-in form.
std::string_view DefinitionText(BuiltInForm form);

// A definition text that does not follow the format above.
struct DefinitionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The field count N: the first item of a definition. Throws DefinitionError.
int ReadFieldCount(std::string_view text);

// Reads a whole definition into a fresh FormDef: records 0..N, then the help and spare
// columns; the text column starts empty. Throws DefinitionError when the text is
// malformed, ends early, or a value does not fit its member.
FormDef ReadDefinition(std::string_view text);

}  // namespace morvale
