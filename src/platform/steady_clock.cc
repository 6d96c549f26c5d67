/*
 * Counts time on the monotonic std::chrono::steady_clock from the object's construction, so
 * changing the system time does not disturb Now.
 */
#include "platform/steady_clock.h"

#include <thread>

namespace morvale {

SteadyClock::SteadyClock() : origin_(std::chrono::steady_clock::now()) {}

Clock::Duration SteadyClock::Now() {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - origin_);
}

void SteadyClock::SleepFor(Duration d) {
  if (d.count() > 0) std::this_thread::sleep_for(d);
}

}  // namespace morvale
