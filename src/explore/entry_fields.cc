/*
 * Passes amounts and loan terms through the fields of the loan entry form, so that limits, refusal
 * texts and layout come from the form and not from code here. Each public function builds its own
 * EntryForm, so no text carries over between calls. Typed text and formatted numbers alike go
 * through Enter, which hands back the field's text as validation left it.
 */
#include "explore/entry_fields.h"

#include <cstdio>
#include <string_view>

#include "amortization/loan_summary.h"
#include "export/formats.h"
#include "forms/field_editor.h"
#include "forms/form_definitions.h"

namespace morvale {
namespace {

// The loan entry form, its texts as wide as its fields.
struct EntryForm {
  FormDef form = ReadDefinition(DefinitionText(BuiltInForm::kCompareV));

  EntryForm() { form.strings[0].text.assign(static_cast<std::size_t>(form.fields[0].row), ' '); }
  int Find(std::string_view name) const {
    // Entry 0 is passed over, which leaves 0 free to mean that no field has the name.
    for (std::size_t f = 1; f < form.fields.size(); ++f) {
      if (form.fields[f].name.Trimmed() == name) {
        return static_cast<int>(f);
      }
    }
    return 0;
  }
  // Validates `typed` in the field: the result, the field's text afterwards.
  int Enter(int f, const std::string& typed, std::string& shown) {
    std::string& text = form.strings[static_cast<std::size_t>(f)].text;
    text = typed;
    // Pads the text with blanks to the field's width, or cuts what is longer, before the field
    // sees it.
    text.resize(static_cast<std::size_t>(form.fields[static_cast<std::size_t>(f)].Width()), ' ');
    const int result = ValidateField(form, f);
    // Copied after validation, because `text` refers into the form that ValidateField works on.
    shown = text;
    return result;
  }
  std::string Shown(std::string_view name, double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown;
    Enter(Find(name), text, shown);
    return shown;
  }
};

}  // namespace

TypedExtra CheckTypedExtra(const std::string& typed) {
  EntryForm entry;
  const int f = entry.Find("AMTEXTRA");
  std::string shown;
  const int result = entry.Enter(f, typed, shown);
  if (result != kFieldAccepted) {
    const FieldDef& field = entry.form.fields[static_cast<std::size_t>(f)];
    return TypedExtra{0, RefusalText(field, field.EffectiveType(), result, shown)};
  }
  const ParsedNumber parsed = ParseNumber(shown);
  // Adding 0.5 before the cast rounds to the nearest cent: 19.99 * 100 can come out just under
  // 1999 and would otherwise be cut to 1998.
  return TypedExtra{static_cast<std::int64_t>(parsed.value * 100 + 0.5), ""};
}

LoanFileHeader LoanLineOf(const TableRequest& request) {
  EntryForm entry;
  const HeaderFigures figures = HeaderFiguresOf(request);
  const CalendarMonth start = PaymentMonth(request, 1);
  const int years = request.years;
  // The months beyond the whole years: a term of 126 with 10 years leaves 6. A part that is 0 is
  // written as blanks below, not as a zero.
  const int months = request.term_months - 12 * years;
  LoanFileHeader line;
  line.amount = entry.Shown("MORTAMT", figures.loan_amount, 2);
  line.rate = entry.Shown("INTRATE", figures.annual_rate, 3);
  line.years = years > 0 ? entry.Shown("YEARS", years, 0) : std::string(2, ' ');
  line.months = months > 0 ? entry.Shown("MONTHS", months, 0) : std::string(3, ' ');
  line.start_date = ZeroPadded(start.year, 4) + ZeroPadded(start.month, 2);
  line.description = std::string(20, ' ');
  line.display_by = "1";
  return line;
}

std::string PeriodAmountText(std::int64_t cents) {
  EntryForm entry;
  return entry.Shown("AMTEXTRA", CentsToMoney(cents), 2);
}

}  // namespace morvale
