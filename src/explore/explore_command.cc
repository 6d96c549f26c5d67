/*
 * Turns the words after explore into a loan and its starting choice, then runs the view on them.
 * ParseExplore reads the words as a comparison report job, and SplitExtras divides that job's
 * request into a base without extras and a first choice. RunExploreCommand answers at once when
 * there is no job; otherwise it adds the file store and folder and opens the full screen.
 */
#include "explore/explore_command.h"

#include <ostream>

#include "amortization/goal_search.h"
#include "cli/command_line.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "cli/report_command.h"
#include "schedule/loan_file.h"

namespace morvale {
namespace {

// 2025-03 gives 202503, so plain integer comparison follows calendar order.
int Yyyymm(const CalendarMonth& month) { return month.year * 100 + month.month; }

// The loan alone, and the choice its extras make where explore can show them.
void SplitExtras(const TableRequest& request, std::optional<int> loan, ExploreSetup& setup) {
  setup.base = WithoutExtras(request, TableKind::PlainTable);
  if (UsesFixedExtra(request)) {
    setup.first.extra_cents = MoneyToCents(request.fixed_extra);
    if (request.arithmetic == Arithmetic::kCents) {
      setup.first.extra_cents = request.exact.fixed_extra_cents;
    }
    return;
  }
  if (!request.variable_schedule || request.periods.empty()) return;
  const ExtraPeriod& p = request.periods.front();
  // Only a single period reaching from the first payment through the last becomes a monthly extra.
  // A later end passes too: with payments from 202501 to 205412, SaveChoice writes 202501 to
  // 205501, and that is read back as the same extra.
  if (request.periods.size() == 1 && p.from_date == Yyyymm(PaymentMonth(request, 1)) &&
      p.to_date >= Yyyymm(PaymentMonth(request, request.term_months))) {
    setup.first.extra_cents = p.amount_cents;
    return;
  }
  const std::string whose = loan ? LoanFileName(*loan).value_or("the loan") + "'s" : "The";
  setup.first_message = whose + " extra payment periods are left out: explore starts without them.";
}

}  // namespace

ExploreParse ParseExplore(std::span<const std::string_view> args, FileStore& files) {
  ExploreParse parsed;
  ReportArguments arguments;
  arguments.kind = TableKind::ComparisonTable;
  arguments.summary = true;
  ReportSyntax syntax;
  syntax.subject = "explore";
  syntax.arithmetic = Arithmetic::kCents;
  // The session tells the model that the start month is real, so a job without one is refused
  // here.
  const auto check = [](const ParsedArguments&, ReportJob& job) {
    if (!job.has_start)
      throw UsageError("--start is required (or a --loan file with a start date)");
  };
  parsed.report = ParseJob(Command::kExplore, args, files, arguments, syntax, check);
  if (parsed.report.status != ReportParse::Status::kJob) return parsed;
  parsed.setup.mono = parsed.report.arguments.Has("--mono");
  parsed.setup.loan_number = parsed.report.job.loan;
  SplitExtras(parsed.report.job.request, parsed.setup.loan_number, parsed.setup);
  // Paid every two weeks (w), the first payment falls on the day --start names, else
  // on the first of its month.
  parsed.setup.base.frequency.first_day = static_cast<std::int16_t>(parsed.report.job.payment_day);
  return parsed;
}

int RunExploreCommand(std::span<const std::string_view> args, FileStore& files,
                      const std::string& folder, std::ostream& out, std::ostream& err,
                      const FullScreenRunner& full_screen) {
  ExploreParse parsed = ParseExplore(args, files);
  if (const std::optional<int> answered =
          AnswerUnlessJob(parsed.report, Command::kExplore, out, err)) {
    return *answered;
  }
  // The session keeps a reference to this setup, so parsed has to outlive the full_screen call.
  parsed.setup.files = &files;
  parsed.setup.folder = folder;
  return full_screen([&](Console& console) { return RunExplore(console, parsed.setup); });
}

}  // namespace morvale
