// Fuzzes ParseNumber and ValidateField with arbitrary field texts, on every field of the
// three built-in forms and on fields of the types those forms do not use.
//
// Input layout: byte 0 picks the field (mod the number of fields); the rest is the field
// text, cut or padded with spaces to the field's width as the editor keeps it. Checks:
//  - ParseNumber gives a finite value whenever it reports no error, and the same result
//    for the same text;
//  - ValidateField returns one of its three results, keeps the FormBuffer's length and
//    never changes a byte outside the field; a refused text changes neither the buffer
//    nor the text;
//  - an accepted text's display form settles within three validations (unless a limit
//    sits between the value and its rounded display), and validating a settled display
//    form again changes nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/field_editor.h"
#include "forms/form_def.h"
#include "forms/form_definitions.h"

namespace morvale {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

FieldDef Field(FieldType type, int width, int start, int length, double lo, double hi,
               int decimals = 0, int key_code = 0, const char* choices = "") {
  FieldDef f;
  f.type = static_cast<int16_t>(type);
  f.row = 2;
  f.left = 10;
  f.right = static_cast<int16_t>(10 + width - 1);
  f.start = static_cast<int16_t>(start);
  f.length = static_cast<int16_t>(length);
  f.minValue = lo;
  f.maxValue = hi;
  f.decimals = static_cast<int16_t>(decimals);
  f.keyCode = static_cast<int16_t>(key_code);
  f.choices = Text8(choices);
  return f;
}

// One field of a form, with the form's other fields so that positions stay real.
struct Case {
  std::vector<FieldDef> fields;
  int f;
  int buffer_length;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (BuiltInForm b : {BuiltInForm::kMenu, BuiltInForm::kCompareV, BuiltInForm::kVariabl}) {
    const FormDef form = ReadDefinition(DefinitionText(b));
    for (int f = 1; f < static_cast<int>(form.fields.size()); ++f) {
      cases.push_back({form.fields, f, form.BufferLength()});
    }
  }
  std::vector<FieldDef> other = {
      FieldDef{},
      Field(FieldType::kUpperText, 8, 1, 8, 0, 0),
      Field(FieldType::kDouble, 12, 9, 8, -1e300, 1e300, 3),
      Field(FieldType::kUsDate, 10, 17, 2, -29219, 31368),
      Field(FieldType::kPhone, 14, 19, 10, 0, 0),
      Field(FieldType::kSsn, 11, 29, 9, 0, 0),
      Field(FieldType::kZip, 10, 38, 9, 0, 0),
      Field(FieldType::kCurrency, 10, 47, 8, -1e6, 99999, 2),
      Field(FieldType::kIndirect, 3, 55, 2, 1, 500, 0, 3),
      Field(FieldType::kDigitText, 6, 57, 6, 0, 0),
      Field(FieldType::kLong, 11, 63, 4, -2147483647, 2147483647, -1),
      Field(FieldType::kEuroDate, 10, 67, 2, -29219, 31368),
      Field(FieldType::kProperText, 20, 69, 20, 0, 0),
      Field(FieldType::kChoice, 1, 89, 1, 0, 0, 0, 0, "A B"),
      Field(FieldType::kInteger, 5, 90, 2, -32768, 32767, 0),
      Field(FieldType::kSingle, 14, 92, 4, -3.4e38, 3.4e38, 2),
      Field(FieldType::kCurrency, 4, 96, 8, 0, 9999999.99, 2),  // narrower than its values
  };
  other[8].symbol = Text8("DM");
  other[0].start = static_cast<int16_t>(other.size() - 1);
  other[0].row = 103;
  for (int f = 1; f < static_cast<int>(other.size()); ++f) cases.push_back({other, f, 103});
  return cases;
}

void CheckParse(const std::string& text) {
  const ParsedNumber a = ParseNumber(text);
  const ParsedNumber b = ParseNumber(text);
  Check(a.error == b.error, "ParseNumber is not repeatable");
  if (!a.error) {
    Check(std::isfinite(a.value), "ParseNumber accepted a value that is not finite");
    Check(a.value == b.value, "ParseNumber is not repeatable");
  }
}

// Validates and checks the buffer outside the field; returns the result.
int ValidateAndCheck(const Case& c, FormStrings& strings) {
  const FieldDef& field = c.fields[static_cast<size_t>(c.f)];
  const std::string before_buffer = strings[0].text;
  const std::string before_text = strings[static_cast<size_t>(c.f)].text;
  const int result = ValidateField(c.fields, strings, c.f);
  Check(result == kFieldAccepted || result == kFieldOutOfRange || result == kFieldInvalidDate,
        "ValidateField result");
  const std::string& after = strings[0].text;
  Check(after.size() == before_buffer.size(), "FormBuffer length changed");
  for (size_t i = 0; i < after.size(); ++i) {
    const int pos = static_cast<int>(i) + 1;
    if (pos >= field.start && pos < field.start + field.length) continue;
    Check(after[i] == before_buffer[i], "a byte outside the field changed");
  }
  if (result != kFieldAccepted) {
    Check(after == before_buffer, "a refused text changed the buffer");
    Check(strings[static_cast<size_t>(c.f)].text == before_text, "a refused text was rewritten");
  }
  return result;
}

}  // namespace
}  // namespace morvale

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace morvale;
  static const std::vector<Case> cases = AllCases();
  if (size == 0) return 0;
  const Case& c = cases[data[0] % cases.size()];
  const FieldDef& field = c.fields[static_cast<size_t>(c.f)];

  std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);
  CheckParse(raw);

  FormStrings strings(c.fields.size());
  strings[0].text.assign(static_cast<size_t>(c.buffer_length), '\x5a');
  std::string text = raw;
  text.resize(static_cast<size_t>(std::max(field.Width(), 0)), ' ');
  strings[static_cast<size_t>(c.f)].text = text;
  CheckParse(text);

  if (ValidateAndCheck(c, strings) != kFieldAccepted) return 0;
  // Display forms settle: within three rounds the text stops changing ("-0.00" may
  // still become "0.00" once), and then validating it again stores the same value.
  std::string previous = strings[static_cast<size_t>(c.f)].text;
  bool settled = false;
  for (int round = 0; round < 3 && !settled; ++round) {
    CheckParse(previous);
    if (ValidateAndCheck(c, strings) != kFieldAccepted) return 0;  // a limit in between
    settled = strings[static_cast<size_t>(c.f)].text == previous;
    previous = strings[static_cast<size_t>(c.f)].text;
  }
  if (std::getenv("FIELD_VALUE_TRACE") != nullptr) {
    std::fprintf(stderr, "type %d width %d decimals %d text [%s] settled [%s]\n",
                 static_cast<int>(field.type), field.Width(), field.decimals, text.c_str(),
                 previous.c_str());
  }
  Check(settled, "a display form keeps changing");
  const std::string buffer = strings[0].text;
  Check(ValidateAndCheck(c, strings) == kFieldAccepted, "a settled display form was refused");
  Check(strings[static_cast<size_t>(c.f)].text == previous, "a settled display form changed");
  Check(strings[0].text == buffer, "a settled display form stored another value");
  return 0;
}
