/*
 * Finds the smallest monthly extra that reaches a goal and writes the loan's summary with it.
 * ReadPlan turns the parsed words into a PlanRequest and throws a UsageError for the first thing
 * that does not fit; RunPlanCommand catches that, or passes the request on to FindSmallestExtra.
 * The outcome decides the rest: a result goes out in the chosen format, and for a goal out of
 * reach UnreachableMessage builds the one line for `err`. The goal and the --from month are kept
 * both as read and as typed, the typed form being for messages.
 */
#include "cli/plan_command.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "amortization/goal_search.h"
#include "cli/command_arguments.h"
#include "cli/command_line.h"
#include "cli/goal_values.h"
#include "cli/option_table.h"
#include "export/formats.h"
#include "export/plan_export.h"

namespace morvale {
namespace {

// The largest monthly extra (the loan entry screen's limit) and the largest goals.
constexpr std::int64_t kMaxExtraCents = 9999999;
// A goal of no payments is no loan: the count starts at one.
constexpr EntryLimit kPaymentsLimit{1, 9999, 0};
// This is 999,999,999.99 in cents, more than 32 bits can hold.
constexpr std::int64_t kMaxSaveCents = 99999999999;

// Filled by ReadPlan. An empty `from` means that the extra is paid every month, and `from_option`
// is then empty too.
struct PlanRequest {
  ReportJob job;  // the loan without extras
  Goal goal;
  std::string goal_option;  // as typed, for messages: "--payoff-by 12/15"
  std::optional<CalendarMonth> from;
  std::string from_option;
  OutputFormat format = OutputFormat::kText;
};

std::string Amount(std::int64_t cents) { return MoneyText(CentsToMoney(cents)); }

// The loan's notes (its file's lines not read, its warnings) go to `notes`.
PlanRequest ReadPlan(const ParsedArguments& args, FileStore& files,
                     std::vector<std::string>& notes) {
  PlanRequest plan;
  const SummaryLoan summary_loan = ReadSummaryLoan(args, files);
  plan.job = PlainSummaryJob(summary_loan, files);
  notes = summary_loan.notes;
  const TableRequest& loan = plan.job.request;
  const GivenOption* goal = nullptr;
  const GivenOption* from = nullptr;
  // The loop only picks the options out; their values are read below, once it is certain that
  // there is one goal. The same goal given twice is refused as well, as "one goal at a time:
  // --save and --save".
  for (const GivenOption& option : args.options) {
    if (option.name == "--from") {
      if (from != nullptr) throw UsageError("--from: one month only");
      from = &option;
    } else if (option.name == "--payoff-by" || option.name == "--payments" ||
               option.name == "--save" || option.name == "--pmi-off-by") {
      if (goal != nullptr) {
        throw UsageError("one goal at a time: " + goal->name + " and " + option.name);
      }
      goal = &option;
    }
  }
  plan.format = OutputFormatOf(args);
  if (goal == nullptr) {
    throw UsageError(
        "a goal is required: --payoff-by MM/YY, --payments N, --save AMOUNT or --pmi-off-by MM/YY");
  }
  plan.goal_option = goal->name + " " + goal->value;
  // Has to run before each MonthInLoan: without a first payment month the loan's payments have
  // numbers but no calendar months to compare with.
  const auto needs_start = [&](const std::string& option) {
    if (!plan.job.has_start) {
      throw UsageError(option + " needs the loan's first payment: --start MM/YY");
    }
  };
  if (goal->name == "--payoff-by") {
    needs_start(goal->name);
    plan.goal.kind = GoalKind::kPayoffBy;
    plan.goal.payoff_by = MonthInLoan(ReadMonthDate(goal->name, goal->value), loan);
  } else if (goal->name == "--pmi-off-by") {
    needs_start(goal->name);
    if (!loan.insurance.Active()) {
      throw UsageError(
          "--pmi-off-by needs the loan's mortgage insurance: --pmi RATE --home-value V");
    }
    plan.goal.kind = GoalKind::kPmiOffBy;
    // Both month goals share `payoff_by`; `kind` tells the search which one is meant.
    plan.goal.payoff_by = MonthInLoan(ReadMonthDate(goal->name, goal->value), loan);
  } else if (goal->name == "--payments") {
    plan.goal.kind = GoalKind::kPayments;
    plan.goal.payments = ReadWholeNumber(goal->name, goal->value, kPaymentsLimit);
  } else {
    plan.goal.kind = GoalKind::kSave;
    plan.goal.save_cents = ReadCents(goal->name, goal->value, kMaxSaveCents);
  }
  if (from != nullptr) {
    needs_start("--from");
    plan.from = MonthInLoan(ReadMonthDate(from->name, from->value), loan);
    plan.from_option = "--from " + from->value;
    const int payment = PaymentNumberOf(loan, *plan.from);
    // Payments count from 1: a loan of 360 months from 03/26 takes 03/26 (payment 1) to 02/56
    // (payment 360).
    if (payment < 1 || payment > loan.term_months) {
      throw UsageError(plan.from_option + ": not within the loan's payments " +
                       MonthYearText(PaymentMonth(loan, 1)) + " to " +
                       MonthYearText(PaymentMonth(loan, loan.term_months)));
    }
  }
  return plan;
}

// Why no extra reaches the goal, in one line.
std::string UnreachableMessage(const PlanRequest& plan, const GoalResult& result) {
  const TableRequest& loan = plan.job.request;
  switch (result.outcome) {
    case GoalOutcome::kBeforeFirstPayment:
      if (plan.goal.kind == GoalKind::kPayments) {
        return plan.goal_option + ": a loan takes at least one payment";
      }
      return plan.goal_option + ": before the first payment " +
             MonthYearText(PaymentMonth(loan, 1));
    case GoalOutcome::kBeforeFrom:
      return plan.goal_option + ": the loan would end before the extra starts (" +
             plan.from_option + ")";
    case GoalOutcome::kMoreThanInterest:
      return plan.goal_option + ": more than the loan's whole interest " +
             Amount(MoneyToCents(result.summary.regular.interest));
    default:
      break;
  }
  // For the outcomes left, `extra_cents` is the highest extra that was allowed, not an answer, and
  // the summary shows how far it gets.
  const LoanSummary& best = result.summary;
  std::string message =
      plan.goal_option + ": no extra up to " + Amount(result.extra_cents) + " a month reaches it";
  if (best.accelerated) {
    message += " (with " + Amount(result.extra_cents) + ": " +
               std::to_string(best.accelerated->payments) + " payments";
    // The payoff month is named only if the summary has one; the payment count stands without it.
    if (best.accelerated->last_date)
      message += ", paid off " + MonthYearText(*best.accelerated->last_date);
    message += ", " + Amount(MoneyToCents(best.interest_saved.value_or(0))) + " saved)";
  }
  return message;
}

}  // namespace

int RunPlanCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                   std::ostream& err) {
  PlanRequest plan;
  std::vector<std::string> notes;
  try {
    const ParsedArguments parsed = ParseArguments(Command::kPlan, args);
    // Answered before ReadPlan, so that --help asks for neither a loan nor a goal.
    if (parsed.help || parsed.version) {
      return AnswerHelpOrVersion(parsed, Command::kPlan, out, err);
    }
    plan = ReadPlan(parsed, files, notes);
  } catch (const UsageError& error) {
    // A refusal is its one line.
    return Refuse(err, "plan: " + std::string(error.what()));
  }
  // The notes are told only once the whole request has been read; a refusal above leaves them out.
  TellNotes(err, Command::kPlan, notes);

  const TableRequest& loan = plan.job.request;
  // With --from the extra is a payment period, which the loan amount bounds: for a loan of 50,000
  // the search stops at 50,000.00, for one of 200,000 at 99,999.99.
  const std::int64_t max_cents =
      plan.from ? std::min(kMaxExtraCents, MoneyToCents(loan.loan_amount)) : kMaxExtraCents;
  const GoalResult result =
      FindSmallestExtra(loan, plan.job.has_start, plan.goal, plan.from, max_cents);
  // A goal already met counts as a result too and goes on to the report.
  if (result.outcome != GoalOutcome::kFound && result.outcome != GoalOutcome::kAlreadyMet) {
    Tell(err, "plan: " + UnreachableMessage(plan, result));
    return kExitNotPossible;
  }
  PlanReport report;
  report.goal = plan.goal;
  report.from = plan.from;
  report.extra_cents = result.extra_cents;
  report.summary = result.summary;
  return WriteInFormat(plan.format,
                       {.text = [&](std::ostream& text) { text << PlanText(report); },
                        .json = [&](std::ostream& text) { WritePlanJson(text, report); },
                        .csv = [&](std::ostream& text) { WritePlanCsv(text, report); }},
                       out, err, "plan");
}

}  // namespace morvale
