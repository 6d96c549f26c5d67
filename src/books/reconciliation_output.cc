/*
 * Turns a finished Reconciliation into a text report, a CSV table or a JSON object. The three
 * public functions are independent of each other and only read the result; amounts stay whole
 * cents until CentsToMoney converts them for printing. Each walks the months in their stored
 * order. The text and JSON go on to the projection against the plan and the statement checks,
 * while the CSV stops after the monthly rows.
 */
#include "books/reconciliation_output.h"

#include <ostream>

#include "export/formats.h"
#include "export/json_writer.h"
#include "export/summary_json.h"

namespace morvale {
namespace {

// Pads on the left to `width`. Text that fills or exceeds the width still gets one space, so
// neighbouring columns never run together, and the unsigned subtraction cannot wrap.
std::string Right(std::string_view text, std::size_t width) {
  std::string out(width > text.size() ? width - text.size() : 1, ' ');
  return out + std::string(text);
}

std::string Money(std::int64_t cents) { return GroupedMoney(CentsToMoney(cents)); }

// The sign picks the word and the count is printed without it: -2 gives "2 behind". As the count
// holds whole payments only, "on schedule" can stand beside a difference that is not zero, such as
// 500.00 with a regular payment of 877.57.
std::string AheadText(int ahead) {
  if (ahead == 0) return "on schedule";
  const int count = ahead < 0 ? -ahead : ahead;
  return std::to_string(count) + (ahead > 0 ? " ahead" : " behind");
}

// `paid_off` must be tested before it is read, since it is empty for a loan the payments never
// clear.
std::string PaidOffText(const Projection& projection) {
  if (!projection.paid_off) return "not paid off";
  return MonthYearText(*projection.paid_off) + ", " + std::to_string(projection.payments) +
         (projection.payments == 1 ? " payment" : " payments");
}

// Used for both the projected and the planned side, so the two objects keep the same keys. The
// last payment and interest are written even when there is no payoff month.
void ProjectionJson(JsonWriter& json, const Projection& projection) {
  json.BeginObject();
  json.Key("paid_off");
  DateOrNull(json, projection.paid_off);
  json.Key("payments").Integer(projection.payments);
  json.Key("last_payment").Money(CentsToMoney(projection.last_payment));
  json.Key("interest").Money(CentsToMoney(projection.interest));
  json.EndObject();
}

}  // namespace

std::string ReconciliationText(const Reconciliation& r, std::string_view source,
                               const std::vector<StatementCheck>& statements) {
  std::string text = "Payments of " + std::string(source) + " against the schedule, in cents\n" +
                     "Regular payment " + Money(r.monthly_payment) + "\n\n";
  // The widths here repeat those of the row loop below; change both together or the headings leave
  // their columns.
  text += "  month" + Right("paid", 11) + Right("interest", 10) + Right("scheduled", 13) +
          Right("actual", 13) + Right("difference", 12) + "  payments\n";
  for (const ReconciledMonth& m : r.months) {
    text += MonthYearText(m.month) + Right(Money(m.paid), 11) + Right(Money(m.interest), 10) +
            Right(Money(m.scheduled), 13) + Right(Money(m.actual), 13) +
            Right(Money(m.Difference()), 12) + "  " + AheadText(m.payments_ahead) + "\n";
  }
  // Needs at least one month, as back() on an empty vector is undefined. Reconcile meets this by
  // throwing for a file without any payment.
  const ReconciledMonth& last = r.months.back();
  text +=
      "\nPaid as scheduled after " + MonthYearText(last.month) +
      (r.with_extras ? " (the regular payment and the extras):\n" : " (the regular payment):\n");
  text += "  paid off       " + PaidOffText(r.projected);
  if (r.projected.paid_off && r.planned.paid_off) {
    // Both counts start at the first scheduled payment, one a month, so their difference is in
    // months: 360 planned less 358 projected is 2 months sooner.
    const int sooner = r.planned.payments - r.projected.payments;
    const int months = sooner < 0 ? -sooner : sooner;
    if (sooner == 0) {
      text += ", as planned\n";
    } else {
      text += ", " + std::to_string(months) + (months == 1 ? " month " : " months ") +
              (sooner > 0 ? "sooner" : "later") + " than planned (" +
              MonthYearText(*r.planned.paid_off) + ")\n";
    }
    text += "  last payment   " + Money(r.projected.last_payment) + "\n";
  } else {
    // Reached when either side has no payoff month, so there are no months to compare; the last
    // payment is left out too.
    text += " (planned: " + PaidOffText(r.planned) + ")\n";
  }
  // Negative means a saving. The text prints the size and a word: 213,541.11 against 215,929.17
  // gives "2,388.06 less".
  const std::int64_t change = r.InterestChange();
  text += "  interest       " + Money(r.projected.interest);
  if (change == 0) {
    text += ", as planned\n";
  } else {
    text += ", " + Money(change < 0 ? -change : change) + (change > 0 ? " more" : " less") +
            " than planned (" + Money(r.planned.interest) + ")\n";
  }
  if (!statements.empty()) text += "\n" + StatementChecksText(statements, "actual");
  return text;
}

// Amounts go through MoneyText here, not the grouped form the text report uses.
std::string ReconciliationCsv(const Reconciliation& r) {
  std::string csv = CsvRecord({"month", "paid", "interest", "scheduled_balance", "actual_balance",
                               "difference", "payments_ahead"});
  for (const ReconciledMonth& m : r.months) {
    csv += CsvRecord({DateText(m.month), MoneyText(CentsToMoney(m.paid)),
                      MoneyText(CentsToMoney(m.interest)), MoneyText(CentsToMoney(m.scheduled)),
                      MoneyText(CentsToMoney(m.actual)), MoneyText(CentsToMoney(m.Difference())),
                      std::to_string(m.payments_ahead)});
  }
  return csv;
}

void WriteReconciliationJson(std::ostream& out, const Reconciliation& r,
                             const std::vector<StatementCheck>& statements) {
  JsonWriter json(out, 2);
  json.BeginObject();
  json.Key("arithmetic").String("cents");
  json.Key("monthly_payment").Money(CentsToMoney(r.monthly_payment));
  json.Key("months").BeginArray();
  for (const ReconciledMonth& m : r.months) {
    json.BeginObject();
    json.Key("month").String(DateText(m.month));
    json.Key("paid").Money(CentsToMoney(m.paid));
    json.Key("interest").Money(CentsToMoney(m.interest));
    json.Key("scheduled_balance").Money(CentsToMoney(m.scheduled));
    json.Key("actual_balance").Money(CentsToMoney(m.actual));
    json.Key("difference").Money(CentsToMoney(m.Difference()));
    json.Key("payments_ahead").Integer(m.payments_ahead);
    json.EndObject();
  }
  json.EndArray();
  json.Key("projected");
  ProjectionJson(json, r.projected);
  json.Key("planned");
  ProjectionJson(json, r.planned);
  // Keeps its sign, unlike the text report: a saving is below zero.
  json.Key("interest_change").Money(CentsToMoney(r.InterestChange()));
  // Written even without statements, as an empty array, so the key is always there.
  json.Key("statements").BeginArray();
  for (const StatementCheck& check : statements) {
    json.BeginObject();
    json.Key("month").String(DateText(check.month));
    json.Key("computed").Money(CentsToMoney(check.computed));
    json.Key("statement").Money(CentsToMoney(check.statement));
    json.Key("difference").Money(CentsToMoney(check.Difference()));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Finish();
}

}  // namespace morvale
