// The clock of the tests, the soak runs and the fuzz targets: time moves only when
// told, so that nothing waits for real.
#pragma once

#include "console/clock.h"

namespace morvale {

// A clock that moves only when told; SleepFor advances it at once.
class FakeClock : public Clock {
 public:
  Duration Now() override { return now_; }
  void SleepFor(Duration d) override { now_ += d; }
  void Advance(Duration d) { now_ += d; }

 private:
  Duration now_{std::chrono::seconds(1)};
};

}  // namespace morvale
