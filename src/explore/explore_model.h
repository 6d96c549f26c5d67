// The figures the explore view shows: the loan summary and the chart of the current
// choice, and up to four pinned choices with their summaries. Every change of the
// choice computes the loan once again (amortization/computed_loan.h), and both are
// read from it; the view only reads them.
#pragma once

#include <cstddef>
#include <vector>

#include "amortization/calculation.h"
#include "amortization/loan_summary.h"
#include "drawing/chart_data.h"
#include "explore/explore_choice.h"

namespace morvale {

struct ExploreFigures {
  ExploreChoice choice;
  TableRequest request;  // the base with the choice
  LoanSummary summary;   // as `report summary` gives it for that request
};

class ExploreModel {
 public:
  static constexpr std::size_t kMaxPins = 4;

  // `base`: the loan without extras, payment computed; `has_start`: its start month is
  // a real date. Throws RequestRefused as the schedules do.
  ExploreModel(const TableRequest& base, bool has_start, const ExploreChoice& first = {});

  const TableRequest& base() const { return base_; }
  bool has_start() const { return has_start_; }
  const ExploreFigures& current() const { return current_; }
  const ChartData& chart() const { return chart_; }
  const std::vector<ExploreFigures>& pins() const { return pins_; }

  // Takes the choice when RefuseChoice has nothing against it; returns the refusal
  // otherwise (and keeps the current choice).
  std::optional<std::string> Choose(const ExploreChoice& choice);
  // Changes the monthly extra by `cents`, kept within 0..kMaxExtraCents (and below the
  // lump's limit); false when it stays as it was.
  bool StepExtra(std::int64_t cents);

  // Pins the current choice; false when kMaxPins are pinned or it is pinned already.
  bool Pin();
  // Drops pin `index` (0-based); false when there is none.
  bool Drop(std::size_t index);

 private:
  void Compute();

  TableRequest base_;
  bool has_start_ = false;
  ExploreFigures current_;
  ChartData chart_;
  std::vector<ExploreFigures> pins_;
};

}  // namespace morvale
