// Cost of `morvale plan` on a 30-year loan (target: under 1 ms a goal): the goal
// search alone for each kind of goal, and the whole command, parsing to its text.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "amortization/goal_search.h"
#include "cli/command_line.h"
#include "support/loan_request.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

TableRequest ThirtyYearLoan() { return testing::LoanRequest(250000, 6.5, 360).Start(1, 25); }

void Search(benchmark::State& state, const Goal& goal, std::optional<CalendarMonth> from) {
  const TableRequest loan = ThirtyYearLoan();
  GoalResult result;
  for (auto _ : state) {
    result = FindSmallestExtra(loan, true, goal, from, 9999999);
    benchmark::DoNotOptimize(result);
  }
  state.counters["extra"] = static_cast<double>(result.extra_cents) / 100.0;
  state.counters["schedules"] = result.schedules_run;
}

void BM_PlanPayoffBy(benchmark::State& state) {
  Goal goal;
  goal.kind = GoalKind::kPayoffBy;
  goal.payoff_by = {2040, 6};
  Search(state, goal, std::nullopt);
}

void BM_PlanPaymentsFrom(benchmark::State& state) {
  Goal goal;
  goal.kind = GoalKind::kPayments;
  goal.payments = 240;
  Search(state, goal, CalendarMonth{2030, 1});
}

void BM_PlanSave(benchmark::State& state) {
  Goal goal;
  goal.kind = GoalKind::kSave;
  goal.save_cents = 10000000;  // 100,000.00
  Search(state, goal, std::nullopt);
}

// A loan whose payment count alternates below the answer (4,473,896.62 at 31.112 % for 26
// years from 01/2010, 307 payments with an extra from 04/2023): a bisection on the payoff
// month would stop above the smallest extra, so the search bisects on the month the
// schedule starts to wind down and tries the cents from there.
void BM_PlanAlternatingPayments(benchmark::State& state) {
  const TableRequest loan = testing::LoanRequest(4473896.62, 31.112, 312).Start(1, 10);
  Goal goal;
  goal.kind = GoalKind::kPayments;
  goal.payments = 307;
  GoalResult result;
  for (auto _ : state) {
    result = FindSmallestExtra(loan, true, goal, CalendarMonth{2023, 4}, 9999999);
    benchmark::DoNotOptimize(result);
  }
  state.counters["extra"] = static_cast<double>(result.extra_cents) / 100.0;
  state.counters["schedules"] = result.schedules_run;
}

// The whole command as a user runs it, its text written to a string.
void BM_PlanCommand(benchmark::State& state) {
  const std::vector<std::string> words = {"morvale", "plan",  "--amount", "250000",
                                          "--rate",  "6.5",   "--years",  "30",
                                          "--start", "01/25", "--save",   "100000"};
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  MemoryFileStore files;  // no loan files: the plan reads none
  for (auto _ : state) {
    std::ostringstream out, err;
    const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err);
    if (status != kExitOk) state.SkipWithError("the plan failed");
    benchmark::DoNotOptimize(out);
  }
}

BENCHMARK(BM_PlanPayoffBy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanPaymentsFrom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanAlternatingPayments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
