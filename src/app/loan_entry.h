// The loan entry screen (form COMPAREV) in its two forms: FormIndex 1 for the
// comparison table, 2 for the amortization tables, and with PlainMarker "2" the plain
// table, which hides everything about extra payments and printing.
//
// The screen is a loop around EditForm: after every call it runs the action of the
// field holding the cursor, then acts on F2 (process), F3 (monthly payment), F4 (extra
// payment screen) and Esc (back to the menu). It returns the Leave with which the user
// left it; deeper exits (errors, traps) throw NavigationRequest.
#pragma once

#include "app/navigation.h"
#include "app/shell_context.h"
#include "schedule/extra_payment_schedule.h"

namespace morvale {

// COMPAREV field numbers. The first nine are the loan's own (LoanField, which the
// loan file reads and fills); the screen adds its printer, extra and F4 fields.
constexpr int FieldNumber(LoanField field) { return static_cast<int>(field); }
enum CompareField {
  kPrintField = FieldNumber(LoanField::kStartYear) + 1,
  kSingleSheetField,
  kExtraField,
  kF4Field,
};

// Runs the screen. With `resume` the entry steps are skipped and the editing loop
// goes on with the form as it stands (after an error); `field` (not 0) puts the
// cursor there first.
Leave RunLoanEntry(ShellContext& ctx, bool resume = false, int field = 0);

// ComputePayment: reads the loan number, rate, years and months from their fields,
// refuses YEARS with MONTHS above 11 (message 16), turns months into the term and
// computes the payment when amount, rate and term are all above 0.
bool ComputePayment(ShellContext& ctx);

}  // namespace morvale
