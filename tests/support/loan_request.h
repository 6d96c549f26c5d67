// One builder for the table requests the tests compute, filled as the entry paths
// fill them: the floats from the typed figures (the rate as INTRATE / 1200), the exact
// terms the cents arithmetic reads, and the level payment of the terms.
//
//   const TableRequest rq = LoanRequest(100000, 10, 360).Extra(100).Start(11, 92);
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>

#include "amortization/calculation.h"
#include "amortization/cents_schedule.h"

namespace morvale::testing {

class LoanRequest {
 public:
  // `amount` and `annual_rate` (percent) as typed; a term of `months` months.
  LoanRequest(double amount, double annual_rate, int months)
      : amount_(amount), rate_(annual_rate), months_(months) {}

  // A fixed monthly extra: a comparison unless Kind says otherwise. Without one the
  // request is a plain table.
  LoanRequest& Extra(double extra) {
    extra_ = extra;
    if (kind_ == TableKind::PlainTable) kind_ = TableKind::ComparisonTable;
    return *this;
  }
  LoanRequest& Kind(TableKind kind) {
    kind_ = kind;
    return *this;
  }
  LoanRequest& By(DisplayBy by) {
    by_ = by;
    return *this;
  }
  // The first payment's month (1..12) and two-digit year.
  LoanRequest& Start(int month, int two_digit_year) {
    start_month_ = month;
    start_year_ = two_digit_year;
    return *this;
  }
  // YEARS as entered (by default the whole years of a term of whole years, else 0).
  LoanRequest& Years(int years) {
    years_ = years;
    return *this;
  }
  // The table goes to the printer too.
  LoanRequest& Print() {
    print_ = true;
    return *this;
  }
  LoanRequest& Cents() {
    arithmetic_ = Arithmetic::kCents;
    return *this;
  }

  TableRequest Build() const {
    TableRequest rq;
    rq.kind = kind_;
    rq.display_by = by_;
    rq.arithmetic = arithmetic_;
    rq.print = print_;
    rq.loan_amount = static_cast<float>(amount_);
    rq.monthly_rate = static_cast<float>(rate_ / 1200.0);
    rq.term_months = static_cast<std::int16_t>(months_);
    rq.years = static_cast<std::int16_t>(years_ >= 0         ? years_
                                         : months_ % 12 == 0 ? months_ / 12
                                                             : 0);
    const bool plain = kind_ == TableKind::PlainTable;
    rq.fixed_extra = plain ? 0.0f : static_cast<float>(extra_);
    rq.start_month = static_cast<std::int16_t>(start_month_);
    rq.start_year = static_cast<std::int16_t>(start_year_);
    rq.exact = {std::llround(amount_ * 100), static_cast<std::int32_t>(std::lround(rate_ * 1000)),
                plain ? 0 : std::llround(extra_ * 100)};
    // The payment the entry paths compute, in the arithmetic in use.
    rq.monthly_payment =
        arithmetic_ == Arithmetic::kCents
            ? static_cast<float>(
                  CentsMonthlyPayment(rq.exact.loan_cents, rq.exact.rate_thousandths, months_)
                      .value_or(0) /
                  100.0)
            : MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value_or(0);
    return rq;
  }
  operator TableRequest() const { return Build(); }  // NOLINT: a builder reads as its value

 private:
  double amount_;
  double rate_;
  int months_;
  double extra_ = 0;
  TableKind kind_ = TableKind::PlainTable;
  DisplayBy by_ = DisplayBy::ByMonth;
  Arithmetic arithmetic_ = Arithmetic::kClassic;
  int start_month_ = 11;
  int start_year_ = 92;
  int years_ = -1;
  bool print_ = false;
};

}  // namespace morvale::testing
