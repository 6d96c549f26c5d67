// Feeds arbitrary bytes to the reader of the payments really made, in each date
// order, and reconciles what it reads against a loan. Beyond not crashing, checks that
// a file read gives real days and payments that are not negative, in the file's order,
// and that a refusal names a line of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "amortization/computed_loan.h"
#include "books/actual_payments.h"
#include "books/booked_loan.h"
#include "books/reconciliation.h"

namespace {

using namespace morvale;

void Check(bool ok) {
  if (!ok) std::abort();
}

TableRequest Loan() {
  TableRequest rq;
  rq.kind = TableKind::PlainTable;
  rq.fixed_extra = 0;
  rq.loan_amount = 100000.0f;
  rq.monthly_rate = static_cast<float>(10.0 / 1200);
  rq.years = 30;
  rq.term_months = 360;
  rq.start_month = 11;
  rq.start_year = 92;
  rq.arithmetic = Arithmetic::kCents;
  rq.exact = ExactTerms{10'000'000, 10'000, 0};
  rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value_or(0);
  return rq;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const TableRequest request = CentsRequestOf(Loan());
  static const BookedLoan loan = BookLoan(ComputeLoan(request), 1);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  for (DateOrder order : {DateOrder::kFromFile, DateOrder::kMonthFirst, DateOrder::kDayFirst}) {
    try {
      const ActualPayments actual = ReadActualPayments(text, order);
      int previous = 1;
      for (const ActualPayment& payment : actual.payments) {
        Check(payment.cents >= 0);
        Check(payment.line > previous && payment.line <= lines);
        previous = payment.line;
        Check(payment.day.month >= 1 && payment.day.month <= 12);
        Check(payment.day.day >= 1 && payment.day.day <= 31);
      }
      const Reconciliation r = Reconcile(request, loan, actual);
      Check(!r.months.empty());
      // Every cent paid is in the balances: the loan plus the interest less the payments.
      std::int64_t owed = loan.loan;
      for (const ReconciledMonth& month : r.months) {
        owed += month.interest - month.paid;
        Check(month.actual == owed);
        Check(month.interest >= 0);
      }
    } catch (const BadActualFile& bad) {
      Check(bad.line() >= 1 && bad.line() <= lines);
    }
  }
  return 0;
}
