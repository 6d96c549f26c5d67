// The real terminal on a pseudo-terminal: the time from a key arriving to the updated
// screen having been written, and the bytes one changed cell costs; the presentations
// with an 80x25 screen in an 80x25 window and with a 200x60 one filling its window, as
// explore's does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "platform/ncurses_terminal.h"
#include "platform/steady_clock.h"

namespace morvale {
namespace {

struct Pty {
  explicit Pty(ScreenSize window = {}) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(window.rows);
    ws.ws_col = static_cast<unsigned short>(window.cols);
    openpty(&master, &slave, nullptr, nullptr, &ws);
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  std::string Drain() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
    return out;
  }
  int master = -1;
  int slave = -1;
};

NcursesTerminal::Options OptionsFor(const Pty& pty) {
  NcursesTerminal::Options options;
  options.in_fd = options.out_fd = pty.slave;
  options.term = "xterm-256color";
  options.install_signal_handlers = false;
  return options;
}

// A key typed into the terminal, read by the program, echoed into the model and written
// back out: the round trip a user sees.
void BM_KeyToScreen(benchmark::State& state) {
  Pty pty;
  NcursesTerminal terminal(OptionsFor(pty));
  SteadyClock clock;
  Console console(terminal, clock);
  console.Present();
  pty.Drain();
  char c = 'a';
  for (auto _ : state) {
    c = c == 'z' ? 'a' : static_cast<char>(c + 1);
    if (write(pty.master, &c, 1) != 1) state.SkipWithError("write failed");
    std::string key;
    while ((key = console.PollKey()).empty()) {
    }
    console.screen().Put(12, 40, static_cast<uint8_t>(key[0]), 0x1F);
    console.Present();
    std::string out;
    while (out.find(c) == std::string::npos) {
      pollfd p{pty.master, POLLIN, 0};
      poll(&p, 1, 100);
      out += pty.Drain();
    }
  }
}
BENCHMARK(BM_KeyToScreen)->Unit(benchmark::kMicrosecond);

// The window (and the screen) of a benchmark's arguments: columns, rows.
ScreenSize WindowOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(1)), static_cast<int>(state.range(0))};
}

void BM_PresentOneChangedCell(benchmark::State& state) {
  Pty pty(WindowOf(state));
  NcursesTerminal terminal(OptionsFor(pty));
  Screen screen;
  screen.Resize(WindowOf(state));
  terminal.Present(screen);
  pty.Drain();
  size_t bytes = 0;
  int64_t rounds = 0;
  int col = 1;
  for (auto _ : state) {
    col = col % 80 + 1;
    screen.Put(10, col, (rounds / 80) % 2 ? 'X' : 'Y', 0x4E);  // always a change
    terminal.Present(screen);
    bytes += pty.Drain().size();
    ++rounds;
  }
  state.counters["bytes_per_change"] = static_cast<double>(bytes) / static_cast<double>(rounds);
}
BENCHMARK(BM_PresentOneChangedCell)
    ->Args({80, 25})
    ->Args({200, 60})
    ->ArgNames({"cols", "rows"})
    ->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) {
  Pty pty(WindowOf(state));
  NcursesTerminal terminal(OptionsFor(pty));
  Screen screen;
  screen.Resize(WindowOf(state));
  terminal.Present(screen);
  pty.Drain();
  for (auto _ : state) terminal.Present(screen);
  state.counters["bytes"] = static_cast<double>(pty.Drain().size());
}
BENCHMARK(BM_PresentUnchanged)->Args({80, 25})->Args({200, 60})->ArgNames({"cols", "rows"});

}  // namespace
}  // namespace morvale
