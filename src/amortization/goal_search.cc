#include "amortization/goal_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "amortization/computed_loan.h"

namespace morvale {
namespace {

int MonthIndex(const CalendarMonth& month) { return month.year * 12 + month.month - 1; }

int Yyyymm(const CalendarMonth& month) { return month.year * 100 + month.month; }

// The last payment the goal allows; nothing for a goal on interest.
std::optional<int> PaymentLimit(const Goal& goal, const TableRequest& request) {
  switch (goal.kind) {
    case GoalKind::kPayoffBy:
      return PaymentNumberOf(request, goal.payoff_by);
    case GoalKind::kPayments:
      return goal.payments;
    case GoalKind::kSave:
    case GoalKind::kPmiOffBy:
      break;
  }
  return std::nullopt;
}

// The payment with the last premium of the schedule the summary pays (0 uninsured).
int LastPremium(const LoanSummary& summary) {
  if (!summary.insurance) return 0;
  const InsuranceSummary& pmi = *summary.insurance;
  return pmi.accelerated ? pmi.accelerated->payment : pmi.regular.payment;
}

}  // namespace

int PaymentNumberOf(const TableRequest& request, const CalendarMonth& month) {
  const int months = MonthIndex(month) - MonthIndex(PaymentMonth(request, 1)) + 1;
  if (request.frequency.Monthly() || months < 1) return months;
  // Payments every 2 weeks or every week: the last one dated in `month` or before.
  int m = months * PaymentsPerYear(request.frequency.every) / 12 + 1;
  while (m > 0 && MonthIndex(PaymentMonth(request, m)) > MonthIndex(month)) --m;
  while (MonthIndex(PaymentMonth(request, m + 1)) <= MonthIndex(month)) ++m;
  return m;
}

TableRequest WithMonthlyExtra(const TableRequest& base, std::int64_t cents,
                              const std::optional<CalendarMonth>& from) {
  if (cents <= 0) return base;
  TableRequest rq = base;
  rq.kind = TableKind::ComparisonTable;
  // The amount as the option's text would give it: the nearest double to the decimal,
  // then float, exactly as a typed --extra or --period amount.
  char amount[32];
  std::snprintf(amount, sizeof amount, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  const float value = static_cast<float>(std::strtod(amount, nullptr));
  rq.periods.clear();
  if (!from) {
    rq.fixed_extra = value;
    rq.exact.fixed_extra_cents = cents;
    rq.variable_schedule = false;
    return rq;
  }
  // To the month after the last payment, the latest month a period may reach.
  rq.fixed_extra = 0;
  rq.exact.fixed_extra_cents = 0;
  rq.variable_schedule = true;
  rq.periods.push_back(
      ExtraPeriod{Yyyymm(*from), Yyyymm(PaymentMonth(base, base.term_months + 1)), value, cents});
  return rq;
}

bool GoalReached(const Goal& goal, const TableRequest& request, const LoanSummary& summary) {
  if (goal.kind == GoalKind::kSave) {
    return MoneyToCents(summary.interest_saved.value_or(0)) >= goal.save_cents;
  }
  if (goal.kind == GoalKind::kPmiOffBy) {
    return LastPremium(summary) <= PaymentNumberOf(request, goal.payoff_by);
  }
  const int payments =
      summary.accelerated ? summary.accelerated->payments : summary.regular.payments;
  return payments <= *PaymentLimit(goal, request);
}

int LastPaymentOfACent(const TableRequest& request) {
  const AcceleratedSchedule schedule = AcceleratedScheduleOf(request);
  int month = schedule.payoff.years * 12 + schedule.payoff.months;
  if (month == 0) month = PaymentCount(request);
  while (month > 1 && PaymentMade(schedule.rows[static_cast<std::size_t>(month)]) < 0.005f) {
    --month;
  }
  return month;
}

GoalResult FindSmallestExtra(const TableRequest& base, bool has_start, const Goal& goal,
                             const std::optional<CalendarMonth>& from, std::int64_t max_cents) {
  GoalResult result;
  const auto summary_with = [&](std::int64_t cents) {
    ++result.schedules_run;
    return SummarizeLoan(WithMonthlyExtra(base, cents, from), has_start);
  };
  result.summary = summary_with(0);
  if (GoalReached(goal, base, result.summary)) {
    result.outcome = GoalOutcome::kAlreadyMet;
    return result;
  }
  // Goals no extra can reach, told apart for their own message.
  const std::optional<int> limit = PaymentLimit(goal, base);
  if (limit) {
    if (*limit < 1) {
      result.outcome = GoalOutcome::kBeforeFirstPayment;
      return result;
    }
    if (from && *limit < PaymentNumberOf(base, *from)) {
      result.outcome = GoalOutcome::kBeforeFrom;
      return result;
    }
  } else if (goal.kind == GoalKind::kPmiOffBy) {
    if (PaymentNumberOf(base, goal.payoff_by) < 1) {
      result.outcome = GoalOutcome::kBeforeFirstPayment;
      return result;
    }
  } else if (goal.save_cents > MoneyToCents(result.summary.regular.interest)) {
    result.outcome = GoalOutcome::kMoreThanInterest;
    return result;
  }
  const auto beyond_limit = [&] {
    result.outcome = GoalOutcome::kBeyondLimit;
    result.extra_cents = max_cents;
    result.summary = summary_with(max_cents);
    return result;
  };
  if (max_cents <= 0) return beyond_limit();

  // The first extra for which `holds` is true, `holds` false at 0 and true at max_cents.
  const auto first_extra = [&](const auto& holds) {
    std::int64_t below = 0;
    std::int64_t above = max_cents;
    while (above - below > 1) {
      const std::int64_t middle = below + (above - below) / 2;
      (holds(middle) ? above : below) = middle;
    }
    return above;
  };
  if (goal.kind == GoalKind::kPmiOffBy) {
    const auto reached = [&](std::int64_t cents) {
      return GoalReached(goal, base, summary_with(cents));
    };
    if (!reached(max_cents)) return beyond_limit();
    result.extra_cents = first_extra(reached);
  } else if (!limit) {
    // The interest saved never shrinks as the extra grows (the property tests check it),
    // so the search runs on the goal itself: first on the totals line's sum straight
    // from the schedules, fifty times cheaper than the summary, which then confirms the
    // extra found and decides alone should the two ever differ.
    const auto saves = [&](std::int64_t cents) {
      return GoalReached(goal, base, summary_with(cents));
    };
    const auto saves_by_totals = [&](std::int64_t cents) {
      ++result.schedules_run;
      const ComparisonSchedule schedule = ComparisonScheduleOf(WithMonthlyExtra(base, cents, from));
      return MoneyToCents(ComparisonTotalsOf(schedule, DisplayBy::ByMonth, base.arithmetic)
                              .interest_saved) >= goal.save_cents;
    };
    if (!saves(max_cents)) return beyond_limit();
    std::int64_t cents = saves_by_totals(max_cents) ? first_extra(saves_by_totals) : max_cents;
    if (!saves(cents) || (cents > 1 && saves(cents - 1))) cents = first_extra(saves);
    result.extra_cents = cents;
  } else {
    // The payments of a schedule: its payoff month (or the regular schedule's last; paid
    // every 2 weeks or every week, the last of the plan's payments).
    const int regular_payments =
        base.frequency.Monthly() ? result.summary.regular.payments : PaymentCount(base);
    const auto reaches = [&](std::int64_t cents) {
      ++result.schedules_run;
      const AcceleratedSchedule schedule =
          AcceleratedScheduleOf(WithMonthlyExtra(base, cents, from));
      return PayoffMonthOf(schedule.payoff, regular_payments) <= *limit;
    };
    if (!reaches(max_cents)) return beyond_limit();
    if (base.arithmetic == Arithmetic::kCents) {
      // Whole cents: the payments never grow with the extra, so the search is exact.
      result.extra_cents = first_extra(reaches);
    } else {
      // The payments can grow by a cent more of extra: the single-precision arithmetic
      // may leave a leftover of a cent on a large balance, paid in a month of its own.
      // The month the schedule starts to wind down (its extra cut to the balance, or the
      // balance paid) never moves later: each step of a month is rounded to nearest and
      // so monotone, so up to that month every balance is at most as high with more
      // extra, and the same month or an earlier one winds down. The payoff comes no
      // sooner, so no extra below the first that winds down within the limit reaches
      // the goal; from there every cent is tried until one does.
      const auto end_within = [&](std::int64_t cents) {
        ++result.schedules_run;
        return AcceleratedEndOf(WithMonthlyExtra(base, cents, from), *limit);
      };
      const auto winds_down = [&](std::int64_t cents) {
        return end_within(cents).winding_down != 0;
      };
      const auto paid_within = [&](std::int64_t cents) {
        return end_within(cents).payoff != 0 || regular_payments <= *limit;
      };
      std::int64_t cents = first_extra(winds_down);
      while (cents < max_cents && !paid_within(cents)) ++cents;
      result.extra_cents = cents;
    }
  }
  result.outcome = GoalOutcome::kFound;
  result.summary = summary_with(result.extra_cents);
  return result;
}

}  // namespace morvale
