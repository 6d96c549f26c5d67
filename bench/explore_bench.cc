// Key to write in the explore view: from the moment a key is taken from the terminal to
// the moment the screen it leads to is handed to the terminal, for a 30-year loan, in a
// window of 80x25 and in one of 200x60 that the view fills, monthly and paid every two
// weeks. The target is 16 ms (one frame); the counters give the mean and the slowest key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "explore/explore_command.h"
#include "support/fake_clock.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

struct KeysUsedUp : std::runtime_error {
  KeysUsedUp() : std::runtime_error("keys used up") {}
};

// Hands out one key per wait and times each key until the next Present.
class TimingTerminal : public Terminal {
 public:
  using Clock = std::chrono::steady_clock;
  TimingTerminal(std::vector<std::string> keys, ScreenSize window)
      : keys_(std::move(keys)), window_(window) {}

  void Present(const Screen&) override {
    if (!timing_) return;
    const auto took = Clock::now() - taken_;
    total_ += took;
    slowest_ = std::max(slowest_, took);
    ++timed_;
    timing_ = false;
  }
  bool Poll(InputEvent& event) override {
    if (!ready_) return false;
    ready_ = false;
    event = InputEvent{};
    event.key = keys_[next_++];
    taken_ = Clock::now();
    timing_ = true;
    return true;
  }
  void WaitForInput(std::chrono::milliseconds) override {
    if (next_ >= keys_.size()) throw KeysUsedUp();
    ready_ = true;
  }
  DisplayInfo Display() const override { return DisplayInfo{16, false, true, false}; }
  ScreenSize WindowSize() const override { return window_; }

  Clock::duration total_{};
  Clock::duration slowest_{};
  int timed_ = 0;

 private:
  std::vector<std::string> keys_;
  ScreenSize window_;
  std::size_t next_ = 0;
  bool ready_ = false;
  bool timing_ = false;
  Clock::time_point taken_;
};

void BM_ExploreKeyToWrite(benchmark::State& state) {
  const bool classic = state.range(0) != 0;
  const ScreenSize window{static_cast<int>(state.range(2)), static_cast<int>(state.range(1))};
  std::vector<std::string_view> args = {"--amount", "250000",  "--rate", "6.5",     "--years",
                                        "30",       "--start", "01/25",  "--extra", "200"};
  if (classic) args.push_back("--classic");
  // Up and down the extra, a page at a time too; paid every two weeks after w.
  std::vector<std::string> keys;
  if (state.range(3) != 0) keys.emplace_back("w");
  for (int i = 0; i < 50; ++i) {
    for (KeyCode k : {kUp, kPgUp, kDown, kPgDn}) keys.push_back(KeyString(k));
  }
  MemoryFileStore files;
  FakeClock clock;
  TimingTerminal::Clock::duration total{}, slowest{};
  int timed = 0;
  for (auto _ : state) {
    TimingTerminal terminal(keys, window);
    Console console(terminal, clock);
    const auto full_screen = [&](const std::function<int(Console&)>& body) {
      try {
        return body(console);
      } catch (const KeysUsedUp&) {
        return 0;
      }
    };
    std::ostringstream out, err;
    RunExploreCommand(args, files, "", out, err, full_screen);
    total += terminal.total_;
    slowest = std::max(slowest, terminal.slowest_);
    timed += terminal.timed_;
  }
  using Ms = std::chrono::duration<double, std::milli>;
  state.counters["mean_ms"] = Ms(total).count() / std::max(timed, 1);
  state.counters["slowest_ms"] = Ms(slowest).count();
  state.counters["keys"] = timed;
}
BENCHMARK(BM_ExploreKeyToWrite)
    ->ArgsProduct({{0, 1}, {80}, {25}, {0}})
    ->ArgsProduct({{0, 1}, {200}, {60}, {0}})
    ->ArgsProduct({{0}, {80}, {25}, {1}})
    ->ArgsProduct({{0}, {200}, {60}, {1}})
    ->ArgNames({"classic", "cols", "rows", "every_2_weeks"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
