// The push-from-right transition sleeps 79 times about 11 ms; the drawing between two
// sleeps must stay far below that. With a fake clock the sleeps cost nothing, so this
// measures the drawing alone: divide by 79 for one step.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "forms/show_screen.h"
#include "forms/stored_screens.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

void BM_ShowStoredScreenPushFromRight(benchmark::State& state) {
  FakeClock clock;
  VirtualTerminal vt{clock};
  Console console{vt, clock};
  for (auto _ : state) ShowStoredScreen(console, StoredScreen::kCompareV, 0);
  state.counters["per_step"] = benchmark::Counter(
      79, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShowStoredScreenPushFromRight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvale
