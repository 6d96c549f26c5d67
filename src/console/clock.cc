/*
 * Converts between clock time and a 32-bit tick counter that wraps, computing in 64 bits so a
 * future tick can be placed past the wrap.
 */
#include "console/clock.h"

#include <cmath>

namespace morvale {

namespace {

uint64_t TicksAt(Clock::Duration t) {
  const long double ns = static_cast<long double>(t.count());
  return static_cast<uint64_t>(ns * kTicksPerSecond / 1e9L);
}

}  // namespace

uint32_t Clock::TickCount() { return static_cast<uint32_t>(TicksAt(Now())); }

Clock::Duration Clock::TimeOfTick(uint32_t tick) {
  const Duration now = Now();
  const uint64_t ticks = TicksAt(now);
  // With the low half at 0xFFFFFFFE, tick 1 gives 3 ahead; a difference above 0x80000000 counts as
  // already passed.
  const uint32_t ahead = tick - static_cast<uint32_t>(ticks);  // wraps with the counter
  if (ahead == 0 || ahead > 0x80000000u) return now;
  const long double target = static_cast<long double>(ticks + ahead) * 1e9L / kTicksPerSecond;
  Duration at(static_cast<Duration::rep>(std::ceil(target)));
  while (TicksAt(at) < ticks + ahead) at += Duration(1);  // past any rounding
  return at;
}

}  // namespace morvale
