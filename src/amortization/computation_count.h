// How many loans and schedules the calling thread has computed so far. Counting costs
// an increment per schedule, so it stays in every build: tests and benchmarks read it
// to hold each face of a loan to one computation.
#pragma once

#include <cstdint>

namespace morvale {

struct ComputationCount {
  std::int64_t loans = 0;      // ComputeLoan calls
  std::int64_t schedules = 0;  // passes over a loan's term, in either arithmetic

  friend bool operator==(const ComputationCount&, const ComputationCount&) = default;
  friend ComputationCount operator-(const ComputationCount& a, const ComputationCount& b) {
    return {a.loans - b.loans, a.schedules - b.schedules};
  }
};

ComputationCount ComputationsSoFar();

// Called by ComputeLoan and by each schedule's computation.
void CountLoanComputed();
void CountScheduleComputed();

}  // namespace morvale
