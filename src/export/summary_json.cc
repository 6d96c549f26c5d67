/*
 * Writes a loan summary as JSON members, in a fixed order, through a JsonWriter that the caller
 * owns. WriteSummaryJson wraps the members in an object, while WriteSummaryMembers and
 * WriteLoanTermsMembers write into an object already begun, so that a caller can put members of
 * its own beside them. The writer is fed in sequence: a key must be followed by exactly one value,
 * which is why the helpers that may have nothing to show still write null. Events and the periodic
 * plan are the exception, as their keys are left out altogether.
 */
#include "export/summary_json.h"

#include <optional>
#include <string>
#include <string_view>

#include "export/formats.h"

namespace morvale {
namespace {

// Writes one value, so the caller must have written its key. The "extra" member is left out for
// the regular schedule, which is called with with_extra false.
void Schedule(JsonWriter& json, const ScheduleSummary& schedule, bool with_extra) {
  json.BeginObject();
  json.Key("payments").Integer(schedule.payments);
  json.Key("last_date");
  DateOrNull(json, schedule.last_date);
  json.Key("last_payment").Money(schedule.last_payment);
  json.Key("interest").Money(schedule.interest);
  if (with_extra) json.Key("extra").Money(schedule.extra);
  json.EndObject();
}

// Here "payments" is the number of the payment at which the insurance ends, and 0 stands for an
// end before the first payment.
void InsuranceEndJson(JsonWriter& json, const InsuranceEnd& end) {
  json.BeginObject();
  json.Key("payments").Integer(end.payment);
  json.Key("last_date");
  DateOrNull(json, end.date);
  json.Key("paid").Money(end.paid);
  json.EndObject();
}

// A loan without insurance still gets a value, null, because the caller has already written the
// "pmi" key.
void InsuranceJson(JsonWriter& json, const std::optional<InsuranceSummary>& pmi) {
  if (!pmi) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("premium").Money(pmi->premium);
  json.Key("regular");
  InsuranceEndJson(json, pmi->regular);
  json.Key("accelerated");
  if (pmi->accelerated) {
    InsuranceEndJson(json, *pmi->accelerated);
  } else {
    json.Null();
  }
  json.Key("saved").MoneyOrNull(pmi->saved);
  json.EndObject();
}

// An event's object, begun with its month (null without a start date) under `key` and
// its payment number.
void BeginEvent(JsonWriter& json, std::string_view key, const std::optional<CalendarMonth>& month,
                int payment) {
  json.BeginObject();
  json.Key(key);
  DateOrNull(json, month);
  json.Key("payment").Integer(payment);
}

// The loan's events and the payments they change; written only for a loan with events.
void Events(JsonWriter& json, const LoanSummary& summary) {
  // This return comes before the first key, so a loan without events has none of "events",
  // "payments_changed" and "recast_cost", not even as null.
  if (summary.rate_changes.empty() && summary.recasts.empty()) return;
  json.Key("events").BeginObject();
  json.Key("rate_changes").BeginArray();
  for (const SummaryRateChange& change : summary.rate_changes) {
    BeginEvent(json, "from", change.from, change.from_payment);
    json.Key("rate").Decimal(change.rate, 3);
    json.EndObject();
  }
  json.EndArray();
  json.Key("recasts").BeginArray();
  for (const SummaryRecast& recast : summary.recasts) {
    BeginEvent(json, "after", recast.after, recast.after_payment);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  // The "events" object is closed by now, so "payments_changed" and "recast_cost" stand beside it
  // in the summary and not inside it.
  json.Key("payments_changed").BeginArray();
  for (const SummaryPaymentChange& change : summary.payments_changed) {
    BeginEvent(json, "from", change.from, change.from_payment);
    json.Key("regular").Money(change.regular);
    // Null where the change has no payment for the schedule with extras.
    json.Key("accelerated").MoneyOrNull(change.accelerated);
    json.EndObject();
  }
  json.EndArray();
  json.Key("recast_cost");
  // Rate changes alone bring the code here without a recast cost, so the key needs its null.
  if (summary.recast_cost) {
    json.BeginObject();
    json.Key("months_later").Integer(summary.recast_cost->months_later);
    json.Key("interest_saved_less").Money(summary.recast_cost->interest_saved_less);
    json.EndObject();
  } else {
    json.Null();
  }
}

}  // namespace

// Keeps the rule of one value after a key: a month that is not there is written as null and not
// skipped.
void DateOrNull(JsonWriter& json, const std::optional<CalendarMonth>& month) {
  if (month) {
    json.String(DateText(*month));
  } else {
    json.Null();
  }
}

void WriteSummaryJson(JsonWriter& json, const LoanSummary& summary) {
  json.BeginObject();
  WriteSummaryMembers(json, summary);
  json.EndObject();
}

// Begins and ends no object; the caller does both. WriteSummaryMembers calls it first, which puts
// the terms ahead of the results.
void WriteLoanTermsMembers(JsonWriter& json, const LoanSummary& summary) {
  json.Key("arithmetic").String(summary.arithmetic);
  json.Key("amount").Money(summary.amount);
  json.Key("rate").Decimal(summary.rate, 3);
  json.Key("term_months").Integer(summary.term_months);
  json.Key("start");
  DateOrNull(json, summary.start);
}

void WriteSummaryMembers(JsonWriter& json, const LoanSummary& summary) {
  WriteLoanTermsMembers(json, summary);
  json.Key("payment").Money(summary.payment);
  json.Key("regular");
  Schedule(json, summary.regular, false);
  json.Key("accelerated");
  // Tested before it is dereferenced: a loan without extras has no accelerated schedule, and the
  // key then holds null.
  if (summary.accelerated) {
    Schedule(json, *summary.accelerated, true);
  } else {
    json.Null();
  }
  json.Key("months_saved");
  if (summary.months_saved) {
    json.Integer(*summary.months_saved);
  } else {
    json.Null();
  }
  json.Key("interest_saved").MoneyOrNull(summary.interest_saved);
  json.Key("saved_per_extra").MoneyOrNull(summary.saved_per_extra);
  json.Key("under_way").Bool(summary.under_way);
  json.Key("pmi");
  InsuranceJson(json, summary.insurance);
  // No key is written ahead of this call, since Events may write nothing and a key would then be
  // left without its value.
  Events(json, summary);
  if (summary.periodic) {
    const PeriodicPlan& plan = *summary.periodic;
    // The outer "every" names the object and the inner one holds the word for the rhythm. Both are
    // absent for a loan paid monthly.
    json.Key("every").BeginObject();
    json.Key("every").String(EveryWord(plan.every));
    json.Key("payment").Money(plan.payment);
    json.Key("part_of_monthly").Bool(plan.fraction_payment);
    json.Key("first_payment");
    // The first payment is a day and not a month, so DateOrNull cannot write it.
    if (plan.first) {
      json.String(DayText(*plan.first));
    } else {
      json.Null();
    }
    json.EndObject();
  }
}

}  // namespace morvale
