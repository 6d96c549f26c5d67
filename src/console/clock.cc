/*
 * Derives timer ticks from Now(); ten seconds give 182, and the 64-bit step makes large counts
 * wrap.
 */
#include "console/clock.h"

namespace morvale {

uint32_t Clock::TickCount() {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Now()).count();
  const long double ticks = static_cast<long double>(ns) * kTicksPerSecond / 1e9L;
  return static_cast<uint32_t>(static_cast<uint64_t>(ticks));
}

}  // namespace morvale
