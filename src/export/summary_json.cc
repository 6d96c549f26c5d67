#include "export/summary_json.h"

#include <string>

#include "export/formats.h"

namespace morvale {
namespace {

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

void InsuranceEndJson(JsonWriter& json, const InsuranceEnd& end) {
  json.BeginObject();
  json.Key("payments").Integer(end.payment);
  json.Key("last_date");
  DateOrNull(json, end.date);
  json.Key("paid").Money(end.paid);
  json.EndObject();
}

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

}  // namespace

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

void WriteSummaryMembers(JsonWriter& json, const LoanSummary& summary) {
  json.Key("arithmetic").String(summary.arithmetic);
  json.Key("amount").Money(summary.amount);
  json.Key("rate").Decimal(summary.rate, 3);
  json.Key("term_months").Integer(summary.term_months);
  json.Key("start");
  DateOrNull(json, summary.start);
  json.Key("payment").Money(summary.payment);
  json.Key("regular");
  Schedule(json, summary.regular, false);
  json.Key("accelerated");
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
}

}  // namespace morvale
