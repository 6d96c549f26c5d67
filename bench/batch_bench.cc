// Cost of `morvale batch` on 100,000 random loans of the loan entry screen's input
// space (target: under 3 s on one core, and at least 0.7 x the cores with --jobs):
// the whole command, reading the JSON lines to writing the summaries, on 1, 2, ... up
// to the machine's threads. On a shared machine pin each run to as many free cores as
// it has jobs (taskset -c 0-3 ... --benchmark_filter=BM_Batch100k/4/).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "support/memory_files.h"

namespace morvale {
namespace {

constexpr int kLoans = 100000;

// Amount, rate, term and start within the entry limits; a third without extra, the
// others with a fixed extra or a lump.
const std::string& RandomLoans() {
  static const std::string lines = [] {
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> cents(100000, 999999999);
    std::uniform_int_distribution<int> thousandths(1, 35000);
    std::uniform_int_distribution<int> years(1, 30);
    std::uniform_int_distribution<int> year(1965, 2030);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> extra(0, 200000);
    std::string text;
    char line[256];
    for (int i = 0; i < kLoans; ++i) {
      const int start_year = year(random);
      const int start_month = month(random);
      int used = std::snprintf(line, sizeof line,
                               R"({"amount": %d.%02d, "rate": %d.%03d, "years": %d, )"
                               R"("start": "%04d-%02d")",
                               cents(random) / 100, cents(random) % 100, thousandths(random) / 1000,
                               thousandths(random) % 1000, years(random), start_year, start_month);
      if (i % 3 == 1) {
        const int e = extra(random);
        used += std::snprintf(line + used, sizeof line - used, R"(, "extra": %d.%02d)", e / 100,
                              e % 100);
      } else if (i % 3 == 2) {
        used += std::snprintf(line + used, sizeof line - used, R"(, "lump": "%04d-%02d=%d")",
                              start_year + 1, start_month, extra(random) / 10);
      }
      std::snprintf(line + used, sizeof line - used, "}\n");
      text += line;
    }
    return text;
  }();
  return lines;
}

// The output as a file or a pipe takes it: counted and let go, not kept in a string
// that grows (its copies would be counted as the command's).
class CountedOutput : public std::streambuf {
 public:
  std::size_t bytes() const { return bytes_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes_ += static_cast<std::size_t>(count);
    return count;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++bytes_;
    return traits_type::not_eof(c);
  }

 private:
  std::size_t bytes_ = 0;
};

void BM_Batch100k(benchmark::State& state) {
  const std::string& input = RandomLoans();
  const std::string jobs = std::to_string(state.range(0));
  MemoryFileStore files;
  std::size_t written = 0;
  for (auto _ : state) {
    // Copying the input into its stream is no part of the command.
    state.PauseTiming();
    std::istringstream in(input);
    CountedOutput counted;
    std::ostream out(&counted);
    std::ostringstream err;
    state.ResumeTiming();
    CommandOutputs outputs;
    outputs.input = &in;
    const char* argv[] = {"morvale", "batch", "--jobs", jobs.c_str()};
    const std::optional<int> status = RunCommandLine(4, argv, files, out, err, outputs);
    // Lines the engine cannot list (an error line each) still cost their parse.
    if (!status || *status > 1) state.SkipWithError("batch refused its arguments");
    written = counted.bytes();
    benchmark::DoNotOptimize(written);
  }
  state.counters["loans_per_second"] =
      benchmark::Counter(kLoans, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["output_bytes"] = static_cast<double>(written);
}

void Threads(benchmark::internal::Benchmark* bench) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int jobs = 1; jobs < cores; jobs *= 2) bench->Arg(jobs);
  bench->Arg(cores);
}

BENCHMARK(BM_Batch100k)
    ->Apply(Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace morvale
