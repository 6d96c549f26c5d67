// What one computed loan costs against the arithmetic it needs (targets: a 30-year
// summary at most 2x the two bare schedules; a 360-month classic schedule within 3x a
// plain double loop of the same loan; compare with 20 scenarios under 2 ms).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/loan_summary.h"
#include "cli/command_line.h"
#include "support/loan_request.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

TableRequest ThirtyYears() {
  return testing::LoanRequest(250000, 6.5, 360).Extra(150).Start(1, 26);
}

void BM_TwoBareSchedules(benchmark::State& state) {
  const TableRequest request = ThirtyYears();
  for (auto _ : state) {
    ScheduleRows regular = RegularSchedule(request);
    AcceleratedSchedule accelerated = AcceleratedScheduleOf(request);
    benchmark::DoNotOptimize(regular);
    benchmark::DoNotOptimize(accelerated);
  }
}
BENCHMARK(BM_TwoBareSchedules)->Unit(benchmark::kMicrosecond);

void BM_Summary30Years(benchmark::State& state) {
  const TableRequest request = ThirtyYears();
  for (auto _ : state) {
    LoanSummary summary = SummarizeLoan(request, true);
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(BM_Summary30Years)->Unit(benchmark::kMicrosecond);

void BM_ClassicRegularSchedule360(benchmark::State& state) {
  const TableRequest request = ThirtyYears();
  for (auto _ : state) {
    ScheduleRows rows = RegularSchedule(request);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ClassicRegularSchedule360)->Unit(benchmark::kMicrosecond);

// The same loan as a plain double loop: interest rounded to cents, the last payment
// clearing the balance, the rows kept.
void BM_PlainDoubleLoop360(benchmark::State& state) {
  const TableRequest request = ThirtyYears();
  struct Row {
    double interest, principal, balance;
  };
  std::vector<Row> rows(361);
  for (auto _ : state) {
    double balance = request.loan_amount;
    double payment = request.monthly_payment;
    for (int m = 1; m <= 360; ++m) {
      const double interest =
          static_cast<double>(static_cast<long long>(balance * request.monthly_rate * 100 + 0.5)) /
          100;
      if (balance - interest < payment) payment = interest + balance;
      const double principal = payment - interest;
      balance -= principal;
      rows[static_cast<std::size_t>(m)] = {interest, principal, balance};
    }
    benchmark::DoNotOptimize(rows.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainDoubleLoop360)->Unit(benchmark::kMicrosecond);

// `morvale compare` with 20 scenarios, parsing to its text.
void BM_Compare20Scenarios(benchmark::State& state) {
  std::vector<std::string> words = {"morvale", "compare", "--amount", "250000",  "--rate",
                                    "6.5",     "--years", "30",       "--start", "01/26"};
  for (int k = 1; k <= 20; ++k) {
    words.push_back("--scenario");
    words.push_back("--extra " + std::to_string(25 * k));
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  MemoryFileStore files;
  for (auto _ : state) {
    std::ostringstream out, err;
    const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err);
    if (status != kExitOk) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_Compare20Scenarios)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
