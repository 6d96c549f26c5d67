// Any request: refused with RequestRefused or computed, never anything else, and
// every schedule has term + 1 rows. A cents request (bit 1 of the schedule byte)
// takes its exact terms as the entry paths do, and its principal must add up to
// the loan to the cent.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "amortization/calculation.h"
#include "amortization/cents_schedule.h"

namespace {

// Reads the next value from the front of the input and moves the caller's pointer and size past
// it. With too few bytes left it gives zero and consumes nothing, so a smaller field read later
// can still get the remainder.
template <typename T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  if (size >= sizeof value) {
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvale;
  TableRequest request;
  request.loan_amount = Take<float>(data, size);
  request.monthly_rate = Take<float>(data, size);
  request.term_months = Take<std::int16_t>(data, size);
  request.fixed_extra = Take<float>(data, size);
  request.monthly_payment = Take<float>(data, size);
  request.start_month = Take<std::int16_t>(data, size);
  request.start_year = Take<std::int16_t>(data, size);
  // The cast can give a value that names no table kind. The switch in CheckRequest has to refuse
  // it, as it does for display_by below.
  request.kind = static_cast<TableKind>(Take<std::int16_t>(data, size));
  request.display_by = static_cast<DisplayBy>(Take<std::int16_t>(data, size));
  const std::uint8_t flags = Take<std::uint8_t>(data, size);
  request.variable_schedule = flags & 1;
  const bool cents = flags & 2;
  // A period takes 12 bytes, two dates and an amount of 4 each, so the three reads below are
  // always filled.
  while (size >= 12 && request.periods.size() < 400) {
    ExtraPeriod period;
    period.from_date = Take<std::int32_t>(data, size);
    period.to_date = Take<std::int32_t>(data, size);
    period.amount = Take<float>(data, size);
    request.periods.push_back(period);
  }
  if (cents) {
    const auto units = [](float value, int decimals) {
      return ShownUnits(static_cast<double>(value), decimals).value_or(0);
    };
    request.arithmetic = Arithmetic::kCents;
    request.exact.loan_cents = units(request.loan_amount, 2);
    // A monthly rate of 0.005 becomes 6 percent and so 6000 thousandths. The remainder keeps a
    // huge value within 32 bits before the cast.
    request.exact.rate_thousandths =
        static_cast<std::int32_t>(units(request.monthly_rate * 1200.0f, 3) % (1 << 30));
    request.exact.fixed_extra_cents = units(request.fixed_extra, 2);
    for (ExtraPeriod& period : request.periods) period.amount_cents = units(period.amount, 2);
  }
  // Taken before the calculation so that both outcomes can be compared with it: a result for a
  // refused request and a refusal of an accepted one both abort.
  const bool accepted = !CheckRequest(request).has_value();
  try {
    const ComparisonSchedule comparison = ComparisonScheduleOf(request);
    const AmortizationRows rows = AmortizationSchedule(request);
    // A term that is zero or negative never gets here, because the schedule functions above have
    // thrown by then.
    const std::size_t expected = static_cast<std::size_t>(request.term_months) + 1;
    if (!accepted || comparison.regular.size() != expected ||
        comparison.accelerated.size() != expected || rows.size() != expected)
      std::abort();
    (void)ComparisonTotalsOf(comparison, request.display_by, request.arithmetic);
    const std::int16_t last = AmortizationLastMonth(rows);
    if (cents) {
      std::int64_t paid = 0;
      for (const ScheduleRow& row : comparison.regular) paid += MoneyToCents(row.principal);
      if (paid != request.exact.loan_cents ||
          MoneyToCents(rows[static_cast<std::size_t>(last)].cumulative_principal) !=
              request.exact.loan_cents)
        std::abort();
    }
  } catch (const RequestRefused&) {
    // Other exception types are not caught, so they end the run as failures.
    if (accepted) std::abort();
  }
  // Runs for refused requests too, so MonthlyPayment has to cope with unchecked amounts, rates and
  // terms by itself.
  if (auto payment = MonthlyPayment(request.loan_amount, request.monthly_rate, request.term_months))
    (void)RoundToCents(*payment);
  return 0;
}
