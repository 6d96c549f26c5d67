#include "amortization/computation_count.h"

namespace morvale {
namespace {

// Per thread: the batch command computes on several at once, and a count read by one
// thread is then its own.
thread_local ComputationCount computed;

}  // namespace

ComputationCount ComputationsSoFar() { return computed; }

void CountLoanComputed() { ++computed.loans; }
void CountScheduleComputed() { ++computed.schedules; }

}  // namespace morvale
