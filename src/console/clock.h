// Time as an input: everything that waits, delays or times out asks a Clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace morvale {

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;
  virtual ~Clock() = default;

  // Time since an arbitrary fixed origin; never goes backwards.
  virtual Duration Now() = 0;
  // Sleeps (a fake clock just advances).
  virtual void SleepFor(Duration d) = 0;

  // The timer tick count: 18.2065 ticks per second since the origin, 32 bits.
  uint32_t TickCount();
  // The time on this clock when TickCount() reaches `tick`; Now() when it already has
  // (a tick up to half the counter's range behind counts as passed).
  Duration TimeOfTick(uint32_t tick);
};

inline constexpr double kTicksPerSecond = 18.2065;

}  // namespace morvale
