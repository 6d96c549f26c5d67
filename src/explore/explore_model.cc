#include "explore/explore_model.h"

#include <algorithm>
#include <memory>

#include "amortization/computed_loan.h"
#include "amortization/goal_search.h"

namespace morvale {

ExploreModel::ExploreModel(const TableRequest& base, bool has_start, const ExploreChoice& first)
    : base_(base), has_start_(has_start) {
  current_.choice = RefuseChoice(base_, first) ? ExploreChoice{} : first;
  Compute();
}

void ExploreModel::Compute() {
  current_.request = RequestWithChoice(base_, current_.choice);
  if (!current_.request.frequency.Monthly()) {
    // As the summary sets them side by side: the monthly loan without extras against
    // the payments every two weeks with theirs, both by calendar month.
    TableRequest plan = current_.request;
    plan.kind = TableKind::AcceleratedTable;
    // The chart's line without extras is the monthly loan's, as the summary's.
    const ComputedLoan paid = ComputeLoan(plan, LoanFaces::kSummary);
    current_.summary = SummarizeLoan(paid, has_start_);
    chart_ = ChartDataOf(paid, has_start_);
    return;
  }
  // One computation for the summary and the chart.
  const ComputedLoan loan = ComputeLoan(current_.request);
  current_.summary = SummarizeLoan(loan, has_start_);
  chart_ = ChartDataOf(loan, has_start_);
}

std::optional<std::string> ExploreModel::Choose(const ExploreChoice& choice) {
  if (std::optional<std::string> refused = RefuseChoice(base_, choice)) return refused;
  if (choice == current_.choice) return std::nullopt;
  current_.choice = choice;
  Compute();
  return std::nullopt;
}

bool ExploreModel::StepExtra(std::int64_t cents) {
  ExploreChoice next = current_.choice;
  const std::int64_t lump = next.lump ? next.lump->cents : 0;
  next.extra_cents = std::clamp<std::int64_t>(next.extra_cents + cents, 0, kMaxExtraCents - lump);
  if (next == current_.choice) return false;
  return !Choose(next).has_value();
}

bool ExploreModel::Pin() {
  if (pins_.size() >= kMaxPins) return false;
  const auto same = [this](const ExploreFigures& pin) { return pin.choice == current_.choice; };
  if (std::any_of(pins_.begin(), pins_.end(), same)) return false;
  pins_.push_back(current_);
  return true;
}

bool ExploreModel::Drop(std::size_t index) {
  if (index >= pins_.size()) return false;
  pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

}  // namespace morvale
