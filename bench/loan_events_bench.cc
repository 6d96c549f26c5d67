// Cost of a plan and of a compare over a loan that changes (target: under 5 ms each):
// the whole commands, parsing to their text, on a 30-year loan with two rate changes,
// a recast, and payments every two weeks.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

void RunCommand(benchmark::State& state, const std::vector<std::string>& words) {
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  MemoryFileStore files;  // no loan files: the commands read none
  for (auto _ : state) {
    std::ostringstream out, err;
    const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), files, out, err);
    if (status != kExitOk) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out);
  }
}

const std::vector<std::string> kLoan = {
    "morvale", "LOAN",  "--amount", "300000",        "--rate",  "6.5",           "--years",   "30",
    "--start", "01/26", "--cents",  "--rate-change", "01/31=8", "--rate-change", "01/36=5.25"};

std::vector<std::string> Command(const std::string& name, std::vector<std::string> more) {
  std::vector<std::string> words = kLoan;
  words[1] = name;
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

void BM_PlanOverRateChanges(benchmark::State& state) {
  RunCommand(state, Command("plan", {"--payoff-by", "12/45"}));
}

void BM_PlanEveryTwoWeeks(benchmark::State& state) {
  RunCommand(state, {"morvale", "plan", "--amount", "300000", "--rate", "6.5", "--years", "30",
                     "--start", "2026-01-15", "--cents", "--every", "2-weeks", "--half-payment",
                     "--payoff-by", "12/45"});
}

void BM_CompareOverEvents(benchmark::State& state) {
  RunCommand(state, {"morvale", "compare", "--amount", "300000", "--rate", "6.5", "--years", "30",
                     "--start", "2026-01-15", "--cents", "--scenario",
                     "--lump 06/26=20000 --rate-change 01/31=8", "--scenario",
                     "--lump 06/26=20000 --recast 06/26 --rate-change 01/31=8", "--scenario",
                     "--every 2-weeks --half-payment --extra 50"});
}

BENCHMARK(BM_PlanOverRateChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanEveryTwoWeeks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareOverEvents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
