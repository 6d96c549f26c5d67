// What the explore view tries on a loan: a monthly extra paid from the first payment to
// the end, and at most one lump in one month. A choice turns into the table request
// that `morvale report summary` builds from the same options: the extra alone is
// `--extra E`, a lump alone `--lump MONTH=A`, and both the periods
// `--period FIRST-(MONTH-1)=E --period MONTH-MONTH=E+A --period (MONTH+1)-end=E`.
// Every two weeks adds `--every 2-weeks --half-payment` (the start's day the first
// payment's), and the recast after the lump `--recast MONTH`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "amortization/calculation.h"
#include "amortization/loan_summary.h"

namespace morvale {

struct Lump {
  int payment = 1;  // the payment number of its month, 1..term
  std::int64_t cents = 0;

  friend bool operator==(const Lump&, const Lump&) = default;
};

struct ExploreChoice {
  std::int64_t extra_cents = 0;  // every payment, 0..kExtraLimit
  std::optional<Lump> lump;
  bool every_two_weeks = false;  // half the monthly payment every 14 days
  bool recast = false;           // the payment recast after the lump's month

  friend bool operator==(const ExploreChoice&, const ExploreChoice&) = default;
};

// The largest extra, and the largest amount paid extra in any one month (the AMT
// field's limit, which a loan file keeps), in cents.
inline constexpr std::int64_t kMaxExtraCents =
    static_cast<std::int64_t>(kExtraLimit.max * 100 + 0.5);

// `base` (a request without extras, payment computed, monthly; its frequency's
// first_day the day of the first payment) with the choice: `base` itself when it pays
// nothing extra.
TableRequest RequestWithChoice(const TableRequest& base, const ExploreChoice& choice);

// Why the choice cannot be paid on the loan of `base`, or nothing: an extra or a
// month's extra and lump above kMaxExtraCents, a lump month outside the term, a recast
// without a lump, or what the schedules refuse of its request (every two weeks with
// a recast or mortgage insurance, either in the classic arithmetic).
std::optional<std::string> RefuseChoice(const TableRequest& base, const ExploreChoice& choice);

// "1,234.56": money of whole cents as the summary writes it.
std::string CentsText(std::int64_t cents);

}  // namespace morvale
