#include "app/loan_entry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "amortization/cents_schedule.h"
#include "app/entry_screen.h"
#include "app/prompt.h"
#include "console/keys.h"
#include "console/picture.h"
#include "forms/field_text.h"
#include "schedule/form_loan_fields.h"

namespace morvale {
namespace {

using enum LoanField;  // the loan's own fields, numbered by FieldNumber

constexpr int kSkip = -1;

constexpr int kPaymentRow = 11;
constexpr int kPaymentCol = 66;
constexpr int kTitleRow = 5;
constexpr int kTitleCol = 25;
// The plain screen hides the labels of these rows from column 12 on.
constexpr int kHiddenLabelRows[] = {7, 16, 18};
constexpr int kHiddenLabelCol = 12;
constexpr int kHiddenLabelWidth = 60;

constexpr std::string_view kComparisonTitle = " ACCELERATED LOAN COMPARISON TABLE  ";
constexpr std::string_view kAmortizationTitle = "  ACCELERATED AMORTIZATION TABLE    ";
constexpr std::string_view kPlainTitle = "       AMORTIZATION TABLE           ";

FieldDef& Field(ShellContext& ctx, int field) {
  return ctx.forms.Form().fields[static_cast<size_t>(field)];
}
std::string& Text(ShellContext& ctx, int field) { return EntryText(ctx, field); }

void CallEditor(ShellContext& ctx) {
  ctx.editor.EditForm(ctx.forms.Form(), ctx.form_state, ctx.state.scheme, ctx.edit_phase);
}

void FillDisplayByChoices(ShellContext& ctx) {
  ctx.editor.Choices() = {{}, {"7", "1  BY MONTH", "2  BY YEAR", "3  BY PAYMENT NUMBER"}};
}

// The form's texts as the schedule reads and fills them.
FormLoanFields LoanFields(ShellContext& ctx) {
  FormDef& form = ctx.forms.Form();
  return FormLoanFields(form.strings, [&ctx, &form](int first, int last) {
    ctx.editor.DisplayFields(first, last, form.strings, form.fields);
  });
}

// LoadSchedule for the loan number on the screen, as the cursor arriving in the
// description does it.
void ReadLoanFile(ShellContext& ctx) {
  FormLoanFields fields = LoanFields(ctx);
  ctx.loan_schedule.LoadSchedule(fields);
}

bool IsYes(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end != std::string_view::npos && text.substr(0, end + 1) == "Y";
}

bool Plain(const ShellContext& ctx) { return ctx.state.plain_marker == "2"; }

// An amount field's value: the float of the classic arithmetic and the cents the
// field shows, for the cents arithmetic.
struct Amount {
  float value = 0;
  std::int64_t cents = 0;
};

Amount ReadAmount(ShellContext& ctx, int field, int length) {
  const double value =
      LeadingNumber(WithoutCommas(Text(ctx, field).substr(0, static_cast<size_t>(length))));
  return {static_cast<float>(value), ShownUnits(value, 2).value_or(0)};
}

void TakeLoanAmount(ShellContext& ctx) {
  const Amount amount = ReadAmount(ctx, FieldNumber(kAmount), 12);
  ctx.terms.loan_amount = amount.value;
  ctx.terms.exact.loan_cents = amount.cents;
}

void TakeFixedExtra(ShellContext& ctx) {
  const Amount amount = ReadAmount(ctx, kExtraField, 10);
  ctx.terms.fixed_extra = amount.value;
  ctx.terms.exact.fixed_extra_cents = amount.cents;
}

// The monthly rate is worked out in double precision and kept as single; the rate
// in thousandths of a percent is the field's three decimals.
void TakeRate(ShellContext& ctx) {
  const double rate = LeadingNumber(Text(ctx, FieldNumber(kRate)));
  ctx.terms.monthly_rate = static_cast<float>(rate / 1200.0);
  ctx.terms.exact.rate_thousandths = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(ShownUnits(rate, 3).value_or(0), 0, kMaxRateThousandths + 1));
}

void WritePayment(ShellContext& ctx) {
  WriteAt(ctx.console.screen(), kPaymentRow, kPaymentCol,
          FormatReport("###,###.##", {ctx.terms.monthly_payment}));
}

// Shows message `number` in a box just below `field` and puts the cursor there; false,
// for the check that refuses.
bool Refuse(ShellContext& ctx, int number, int field) {
  ctx.state.message_number = number;
  ShowMessage(ctx, number, Field(ctx, field).row + 1);
  ctx.form_state.currentField = static_cast<int16_t>(field);
  return false;
}

void Enter(ShellContext& ctx) {
  for (int field : {FieldNumber(kLoanNumber), FieldNumber(kDescription), int{kPrintField},
                    int{kSingleSheetField}})
    Field(ctx, field).skip = 0;
  Screen& screen = ctx.console.screen();
  WriteAt(screen, kTitleRow, kTitleCol,
          ctx.state.form_index == kComparisonEntry ? kComparisonTitle : kAmortizationTitle);
  if (Plain(ctx)) {
    WriteAt(screen, kTitleRow, kTitleCol, kPlainTitle);
    Text(ctx, FieldNumber(kLoanNumber)) = std::string(2, ' ');
    Text(ctx, FieldNumber(kDescription)) = std::string(20, ' ');
    Text(ctx, kPrintField) = std::string(10, ' ');
    // The print options are skipped here, so their actions never run: a choice made on
    // another loan entry screen would otherwise still show in SINGLE SHEET and print.
    Text(ctx, kSingleSheetField) = std::string(1, ' ');
    // The extra amount's label is hidden: an extra typed on another screen must not
    // stand there as a number nobody explains (this screen does not use it).
    Text(ctx, kExtraField).assign(Text(ctx, kExtraField).size(), ' ');
    ctx.terms.print = 0;
    ctx.terms.single_sheet = 0;
    for (int field : {FieldNumber(kLoanNumber), FieldNumber(kDescription), int{kPrintField},
                      int{kSingleSheetField}})
      Field(ctx, field).skip = kSkip;
    for (int row : kHiddenLabelRows) BlankAt(screen, row, kHiddenLabelCol, kHiddenLabelWidth);
    ctx.terms.fixed_extra = kPlainExtraMarker;
    ctx.terms.exact.fixed_extra_cents = 0;
  } else {
    // The fixed extra follows the text now on the screen: the plain screen's marker,
    // or an extra dropped by the reset trap, must not reach a request made without
    // the cursor passing the extra amount field again.
    TakeFixedExtra(ctx);
  }
  FillDisplayByChoices(ctx);
  ctx.state.message_shown = false;
  ctx.state.message_number = 0;
  ctx.edit_phase = kPhaseStart;
  ctx.state.loan_screen = ctx.state.form_index;
}

// Takes the value of a field that the terms hold as soon as it is typed; false for
// any other field.
bool TakeFieldValue(ShellContext& ctx, int field) {
  LoanTerms& terms = ctx.terms;
  switch (field) {
    case FieldNumber(kAmount):
      TakeLoanAmount(ctx);
      return true;
    case FieldNumber(kDisplayBy):
      terms.display_by = WholeNumber(Text(ctx, FieldNumber(kDisplayBy)));
      return true;
    case FieldNumber(kStartMonth):
      terms.start_month = WholeNumber(Text(ctx, FieldNumber(kStartMonth)));
      return true;
    case FieldNumber(kStartYear):
      terms.start_year = WholeNumber(Text(ctx, FieldNumber(kStartYear)));
      return true;
    case kPrintField:
      terms.print = IsYes(Text(ctx, kPrintField)) ? 1 : 0;
      Field(ctx, kSingleSheetField).skip = terms.print ? 0 : kSkip;
      return true;
    case kSingleSheetField:
      terms.single_sheet = IsYes(Text(ctx, kSingleSheetField)) ? 1 : 0;
      return true;
    default:
      return false;
  }
}

// The action of the field holding the cursor. False sends the loop straight back to
// the editor without looking at the key.
bool FieldAction(ShellContext& ctx, int field) {
  LoanTerms& terms = ctx.terms;
  switch (field) {
    case FieldNumber(kLoanNumber):
      ClearMessage(ctx);
      ctx.loan_schedule.set_file_state(ScheduleFileState::kUntried);
      break;
    case FieldNumber(kDescription):
      ReadLoanFile(ctx);
      if (WholeNumber(Text(ctx, FieldNumber(kLoanNumber))) == 0)
        ctx.form_state.currentField = FieldNumber(kAmount);
      ClearMessage(ctx);
      break;
    case FieldNumber(kRate):
      if (terms.loan_amount == 0) return Refuse(ctx, kAmountNeededMessage, FieldNumber(kAmount));
      TakeRate(ctx);
      ClearMessage(ctx);
      break;
    case FieldNumber(kYears):
      if (terms.monthly_rate == 0) return Refuse(ctx, kRateNeededMessage, FieldNumber(kRate));
      ClearMessage(ctx);
      break;
    case FieldNumber(kMonths):
      ClearMessage(ctx);
      break;
    case kExtraField:
      if (!Plain(ctx)) {
        Field(ctx, kF4Field).skip = 0;
        TakeFixedExtra(ctx);
        ClearMessage(ctx);
      }
      break;
    case kF4Field:
      ClearMessage(ctx);
      if (terms.fixed_extra > 0) Field(ctx, kF4Field).skip = kSkip;
      break;
    default:
      if (TakeFieldValue(ctx, field)) ClearMessage(ctx);
      break;
  }
  return true;
}

// Takes the value of a field the cursor has just left. A field typed full (or a
// choice answered N or Y) hands the cursor on within the same editor call, so the
// field's own action never sees its final text; without this, "Y" typed into PRINT
// would neither print nor open SINGLE SHEET.
void CaptureLeftField(ShellContext& ctx, int field) {
  switch (field) {
    case FieldNumber(kLoanNumber):
      // Only the description's action reads the loan's file; left for any other field
      // (an arrow, Shift+Tab, a click, an on-screen key), the screen would otherwise go
      // on with the loan shown before, and a save would write into its file.
      if (ctx.form_state.currentField != FieldNumber(kDescription)) ReadLoanFile(ctx);
      break;
    case kExtraField:
      if (!Plain(ctx)) TakeFixedExtra(ctx);
      break;
    default:
      TakeFieldValue(ctx, field);
      break;
  }
}

// F2, F3 and F4 act without the cursor leaving the field it is in.
bool IsEntryKey(int key) { return key == kF2 || key == kF3 || key == kF4; }

// F2, F3 or F4 pressed in the loan number: a number other than the loan whose file the
// schedule holds is read first, as leaving the field would read it, so that the keys,
// the extra payment screen and its save all act on the number on the screen. The same
// loan is not read again: its terms on the screen may have been changed since.
void ReadChangedLoan(ShellContext& ctx) {
  const int number = WholeNumber(Text(ctx, FieldNumber(kLoanNumber)));
  if (number != 0 && !ctx.loan_schedule.HoldsLoan(number)) ReadLoanFile(ctx);
}

// The seven checks of F2 and F4, in their order; the first that fails shows its
// message and puts the cursor on the field to correct. Returns the Leave when all pass.
std::optional<Leave> ProcessEntries(ShellContext& ctx, bool extra_payment_mode) {
  LoanTerms& terms = ctx.terms;
  const auto refuse = [&ctx](int message, int field) {
    Refuse(ctx, message, field);
    return std::optional<Leave>();
  };
  TakeLoanAmount(ctx);
  if (terms.loan_amount == 0) return refuse(kAmountNeededMessage, FieldNumber(kAmount));
  if (terms.monthly_rate == 0) return refuse(kRateNeededMessage, FieldNumber(kRate));
  if (terms.months == 0) return refuse(kTermNeededMessage, FieldNumber(kYears));
  terms.display_by = WholeNumber(Text(ctx, FieldNumber(kDisplayBy)));
  if (terms.display_by == 0) return refuse(kDisplayByNeededMessage, FieldNumber(kDisplayBy));
  // Start dates are not needed for a listing by payment number.
  terms.start_month = WholeNumber(Text(ctx, FieldNumber(kStartMonth)));
  if (terms.start_month == 0 && terms.display_by < 3)
    return refuse(kStartMonthNeededMessage, FieldNumber(kStartMonth));
  terms.start_year = WholeNumber(Text(ctx, FieldNumber(kStartYear)));
  if (terms.start_year == 0 && terms.display_by < 3)
    return refuse(kStartYearNeededMessage, FieldNumber(kStartYear));
  if (terms.fixed_extra == 0 && !extra_payment_mode && !Plain(ctx))
    return refuse(kExtraNeededMessage, kExtraField);

  if (extra_payment_mode) {
    ctx.state.form_index = kExtraPaymentEntry;
    return Leave::EnterByFormIndex();
  }
  return Leave::RequestTable(false);
}

}  // namespace

bool ComputePayment(ShellContext& ctx) {
  LoanTerms& terms = ctx.terms;
  terms.loan_number = WholeNumber(Text(ctx, FieldNumber(kLoanNumber)));
  // The amount is read here too: a loan read from its file fills the field without the
  // cursor passing it, and a payment from the amount last typed would be wrong.
  TakeLoanAmount(ctx);
  TakeRate(ctx);
  terms.years = WholeNumber(Text(ctx, FieldNumber(kYears)));
  terms.months = WholeNumber(Text(ctx, FieldNumber(kMonths)));
  if (terms.years > 0 && terms.months > 11) {
    return Refuse(ctx, kMonthsWithYearsMessage, FieldNumber(kMonths));
  }
  terms.months = static_cast<int16_t>(terms.months + 12 * terms.years);
  // The payment shown is the one the tables will use.
  if (ctx.state.arithmetic == Arithmetic::kCents) {
    if (const auto cents = CentsMonthlyPayment(terms.exact.loan_cents, terms.exact.rate_thousandths,
                                               terms.months)) {
      terms.monthly_payment = CentsToMoney(*cents);
    }
  } else if (const auto payment =
                 MonthlyPayment(terms.loan_amount, terms.monthly_rate, terms.months)) {
    terms.monthly_payment = *payment;
  }
  return true;
}

Leave RunLoanEntry(ShellContext& ctx, bool resume, int field) {
  if (!resume) Enter(ctx);
  if (field != 0) ctx.form_state.currentField = static_cast<int16_t>(field);
  for (;;) {
    CallEditor(ctx);
    if (ctx.form_state.enteredField != ctx.form_state.currentField)
      CaptureLeftField(ctx, ctx.form_state.enteredField);
    if (!FieldAction(ctx, ctx.form_state.currentField)) continue;
    if (IsEntryKey(ctx.form_state.key) && ctx.form_state.currentField == FieldNumber(kLoanNumber))
      ReadChangedLoan(ctx);
    switch (ctx.form_state.key) {
      case kF3:
        ComputePayment(ctx);
        WritePayment(ctx);
        break;
      case kF2:
        ComputePayment(ctx);
        WritePayment(ctx);
        if (ctx.state.message_number == 0) {
          if (auto leave = ProcessEntries(ctx, false)) return *leave;
        }
        break;
      case kF4:
        if (!ComputePayment(ctx)) break;
        if (ctx.terms.loan_number == 0) {
          Refuse(ctx, kLoanNumberNeededMessage, FieldNumber(kLoanNumber));
          break;
        }
        {
          const FormLoanFields fields = LoanFields(ctx);
          ctx.loan_schedule.CaptureLoanHeader(fields, ctx.terms.months,
                                              ctx.state.messages.Text(kLoanInformationMessage),
                                              ctx.state.messages.Text(kDateRangeMessage));
        }
        if (auto leave = ProcessEntries(ctx, true)) return *leave;
        break;
      case kEsc:
        if (auto leave = AskReturnToMenu(ctx)) return *leave;
        break;
      default:
        break;
    }
  }
}

}  // namespace morvale
