// Cost of computing one comparison table: both 360-month schedules of a loan
// with a variable extra schedule of ten periods.
#include <benchmark/benchmark.h>

#include "amortization/calculation.h"

namespace morvale {
namespace {

TableRequest VariableComparisonRequest() {
  TableRequest request;
  request.loan_amount = 150000.0f;
  request.monthly_rate = static_cast<float>(7.25L / 1200);
  request.years = 30;
  request.term_months = 360;
  request.start_month = 3;
  request.start_year = 95;
  request.kind = TableKind::ComparisonTable;
  request.variable_schedule = true;
  request.monthly_payment = *MonthlyPayment(request.loan_amount, request.monthly_rate, 360);
  // Ten periods of a year each, every other year from 1995 on, rising amounts.
  for (int k = 0; k < 10; ++k) {
    const std::int32_t year = 1995 + 2 * k;
    request.periods.push_back(
        {year * 100 + 4, (year + 1) * 100 + 3, 25.0f * static_cast<float>(k + 1)});
  }
  return request;
}

void BM_ComparisonScheduleVariable(benchmark::State& state) {
  const TableRequest request = VariableComparisonRequest();
  int payoff_month = 0;
  for (auto _ : state) {
    ComparisonSchedule schedule = ComparisonScheduleOf(request);
    benchmark::DoNotOptimize(schedule);
    payoff_month = schedule.payoff.years * 12 + schedule.payoff.months;
  }
  // Shows that the periods took effect: the loan is paid off before month 360.
  state.counters["payoff_month"] = payoff_month;
}
BENCHMARK(BM_ComparisonScheduleVariable);

// The same table in the cents arithmetic.
void BM_ComparisonScheduleVariableCents(benchmark::State& state) {
  TableRequest request = VariableComparisonRequest();
  request.arithmetic = Arithmetic::kCents;
  request.exact = {15'000'000, 7250, 0};
  for (ExtraPeriod& period : request.periods)
    period.amount_cents = static_cast<std::int64_t>(period.amount) * 100;
  for (auto _ : state) {
    ComparisonSchedule schedule = ComparisonScheduleOf(request);
    benchmark::DoNotOptimize(schedule);
  }
}
BENCHMARK(BM_ComparisonScheduleVariableCents);

}  // namespace
}  // namespace morvale
