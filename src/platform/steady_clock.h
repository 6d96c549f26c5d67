// The wall clock of the real program.
#pragma once

#include "console/clock.h"

namespace morvale {

class SteadyClock : public Clock {
 public:
  SteadyClock();
  Duration Now() override;
  void SleepFor(Duration d) override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace morvale
