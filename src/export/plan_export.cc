/*
 * Turns a finished plan into text for reading, a JSON object or a CSV header with one row. The
 * three writers take the same PlanReport, whose amounts of the goal and the extra are whole cents
 * and pass through CentsToMoney just before they are formatted. The text and JSON forms hand the
 * loan's figures to the shared summary writers, while the CSV flattens them into columns of its
 * own. The goal's kind decides which member of Goal holds its value, so each switch on it has to
 * cover a new kind.
 */
#include "export/plan_export.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "amortization/scenario_marks.h"
#include "export/formats.h"
#include "export/json_writer.h"
#include "export/summary_json.h"
#include "export/summary_text.h"

namespace morvale {
namespace {

// The two date goals share payoff_by. kSave leaves the switch by break, so the last return serves
// it and the function ends in a return for a value outside the enum too.
std::string GoalWords(const Goal& goal) {
  switch (goal.kind) {
    case GoalKind::kPayoffBy:
      return "paid off by " + MonthYearText(goal.payoff_by);
    case GoalKind::kPmiOffBy:
      return "mortgage insurance off by " + MonthYearText(goal.payoff_by);
    case GoalKind::kPayments:
      return "at most " + std::to_string(goal.payments) +
             (goal.payments == 1 ? " payment" : " payments");
    case GoalKind::kSave:
      break;
  }
  return "save at least " + GroupedMoney(CentsToMoney(goal.save_cents)) + " in interest";
}

// The bare value for a CSV cell, without the words and digit grouping that GoalWords adds.
std::string GoalValueText(const Goal& goal) {
  switch (goal.kind) {
    case GoalKind::kPayoffBy:
    case GoalKind::kPmiOffBy:
      return DateText(goal.payoff_by);
    case GoalKind::kPayments:
      return std::to_string(goal.payments);
    case GoalKind::kSave:
      break;
  }
  return MoneyText(CentsToMoney(goal.save_cents));
}

constexpr EnumName<GoalKind> kGoalKindNames[] = {
    {GoalKind::kPayoffBy, "payoff_by"},
    {GoalKind::kPmiOffBy, "pmi_off_by"},
    {GoalKind::kPayments, "payments"},
    {GoalKind::kSave, "save"},
};

}  // namespace

std::string_view GoalKindName(GoalKind kind) { return NameIn(kGoalKindNames, kind); }

std::string PlanText(const PlanReport& plan) {
  std::string text = "Goal          " + GoalWords(plan.goal) + "\n";
  // Paid every 2 weeks or every week, the extra goes with every payment.
  const std::string every = plan.summary.periodic ? "every payment" : "every month";
  const std::string when = plan.from ? every + " from " + MonthYearText(*plan.from) : every;
  // Zero is a case of its own because there is no smaller extra to name as falling short; the
  // other branch would print a negative amount.
  if (plan.extra_cents == 0) {
    text += "Extra needed  0.00: the goal is met without any extra\n";
  } else {
    // With extra_cents 12345 the line offers 123.45 and names 123.44 as not enough.
    text += "Extra needed  " + GroupedMoney(CentsToMoney(plan.extra_cents)) + " " + when + " (" +
            GroupedMoney(CentsToMoney(plan.extra_cents - 1)) + " does not reach the goal)\n";
  }
  text += '\n';
  text += SummaryText(plan.summary);
  return text;
}

void WritePlanJson(std::ostream& out, const PlanReport& plan) {
  JsonWriter json(out, 2);
  json.BeginObject();
  json.Key("goal").BeginObject();
  json.Key("kind").String(GoalKindName(plan.goal.kind));
  json.Key("value");
  // The JSON type of "value" follows the kind: a string for a date, an integer for a payment
  // count, a money number for a saving.
  switch (plan.goal.kind) {
    case GoalKind::kPayoffBy:
    case GoalKind::kPmiOffBy:
      json.String(DateText(plan.goal.payoff_by));
      break;
    case GoalKind::kPayments:
      json.Integer(plan.goal.payments);
      break;
    case GoalKind::kSave:
      json.Money(CentsToMoney(plan.goal.save_cents));
      break;
  }
  json.EndObject();
  json.Key("from");
  DateOrNull(json, plan.from);
  json.Key("extra").Money(CentsToMoney(plan.extra_cents));
  json.Key("summary");
  WriteSummaryJson(json, plan.summary);
  json.EndObject();
  json.Finish();
}

void WritePlanCsv(std::ostream& out, const PlanReport& plan) {
  // These 15 names and the 15 values of the record below match by position alone, so a column must
  // be added or moved in both.
  out << CsvRecord({"goal", "value", "from", "extra", "regular_payments", "regular_last_date",
                    "regular_interest", "payments", "last_date", "last_payment", "interest",
                    "extra_paid", "months_saved", "interest_saved", "saved_per_extra"});
  const LoanSummary& s = plan.summary;
  const ScheduleSummary& r = s.regular;
  // Without an accelerated schedule the regular one fills both groups of columns, so the row keeps
  // its shape and the two sides read the same.
  const ScheduleSummary& a = s.accelerated ? *s.accelerated : s.regular;
  const auto date = [](const std::optional<CalendarMonth>& m) {
    return m ? DateText(*m) : std::string();
  };
  // A missing date or saved_per_extra becomes an empty cell, but missing months_saved and
  // interest_saved become 0.
  out << CsvRecord(
      {std::string(GoalKindName(plan.goal.kind)), GoalValueText(plan.goal), date(plan.from),
       MoneyText(CentsToMoney(plan.extra_cents)), std::to_string(r.payments), date(r.last_date),
       MoneyText(r.interest), std::to_string(a.payments), date(a.last_date),
       MoneyText(a.last_payment), MoneyText(a.interest), MoneyText(ExtraPaidOf(s)),
       std::to_string(s.months_saved.value_or(0)), MoneyText(s.interest_saved.value_or(0)),
       s.saved_per_extra ? MoneyText(*s.saved_per_extra) : std::string()});
}

}  // namespace morvale
