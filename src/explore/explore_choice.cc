/*
 * Turns a choice of extras into a table request and tells whether a loan can take it. The request
 * is built in layers: the extras as one monthly amount or as up to three periods, then the recast,
 * then the two-week payments. RequestWithChoice does not check the choice, so RefuseChoice has to
 * be asked first; it tests the amounts and the lump's payment before it builds a request from
 * them.
 */
#include "explore/explore_choice.h"

#include <cstdio>
#include <cstdlib>

#include "amortization/goal_search.h"
#include "export/formats.h"

namespace morvale {
namespace {

// Year and month as one number that sorts by date: April 2031 is 203104.
int Yyyymm(const CalendarMonth& month) { return month.year * 100 + month.month; }

// The float of an amount typed as its decimal text, as the option readers make it.
float AmountValue(std::int64_t cents) {
  // Whole units and two-digit cents are split from the integer, so 1005 becomes "10.05". This
  // holds for amounts not below 0.
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return static_cast<float>(std::strtod(text, nullptr));
}

ExtraPeriod Period(const TableRequest& base, int first, int last, std::int64_t cents) {
  return ExtraPeriod{Yyyymm(PaymentMonth(base, first)), Yyyymm(PaymentMonth(base, last)),
                     AmountValue(cents), cents};
}

// The choice's extras alone.
TableRequest WithExtras(const TableRequest& base, const ExploreChoice& choice) {
  // Without a lump, or with an empty one, no periods are needed.
  if (!choice.lump || choice.lump->cents <= 0) {
    return WithMonthlyExtra(base, choice.extra_cents, std::nullopt);
  }
  TableRequest rq = WithoutExtras(base, TableKind::ComparisonTable);
  rq.variable_schedule = true;
  const int at = choice.lump->payment;
  // A period may reach the month after the last payment, as "end" does.
  const int end = base.term_months + 1;
  const std::int64_t extra = choice.extra_cents;
  // The periods must not overlap, so the lump's month carries both amounts. An extra of 100.00
  // with a lump of 500.00 at payment 24 of 360 gives 1-23 at 100.00, 24 at 600.00 and 25-361 at
  // 100.00. A lump at payment 1 has no period before it; one at payment 360 still has 361 after
  // it, thanks to `end`.
  if (extra > 0 && at > 1) rq.periods.push_back(Period(base, 1, at - 1, extra));
  rq.periods.push_back(Period(base, at, at, extra + choice.lump->cents));
  if (extra > 0) rq.periods.push_back(Period(base, at + 1, end, extra));
  return rq;
}

}  // namespace

TableRequest RequestWithChoice(const TableRequest& base, const ExploreChoice& choice) {
  TableRequest rq = WithExtras(base, choice);
  if (choice.recast && choice.lump) {
    rq.kind = TableKind::ComparisonTable;
    rq.events.recasts = {static_cast<std::int16_t>(choice.lump->payment)};
  }
  if (choice.every_two_weeks) {
    rq.frequency.every = PaymentEvery::kTwoWeeks;
    rq.frequency.fraction_payment = true;
    rq.display_by = DisplayBy::ByPaymentNumber;
  }
  return rq;
}

std::optional<std::string> RefuseChoice(const TableRequest& base, const ExploreChoice& choice) {
  const std::string limit = CentsText(kMaxExtraCents);
  if (choice.extra_cents < 0 || choice.extra_cents > kMaxExtraCents) {
    return "the extra is 0.00 to " + limit;
  }
  if (choice.recast && !choice.lump) return "a recast follows a lump: l sets one first";
  if (choice.lump) {
    if (choice.lump->payment < 1 || choice.lump->payment > base.term_months) {
      return "the lump's month is not one of the loan's payments";
    }
    if (choice.lump->cents <= 0) return "the lump is above 0.00";
    // The sum is limited because WithExtras puts both amounts into a single period.
    if (choice.extra_cents + choice.lump->cents > kMaxExtraCents) {
      return "the lump and the extra of its month together are at most " + limit;
    }
  }
  // Plain extras are settled by the tests above; only a recast or two-week payments need the whole
  // request checked.
  if (!choice.every_two_weeks && !choice.recast) return std::nullopt;
  return CheckRequest(RequestWithChoice(base, choice));
}

std::string CentsText(std::int64_t cents) { return GroupedMoney(CentsToMoney(cents)); }

}  // namespace morvale
