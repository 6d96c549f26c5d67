#include "explore/explore_command.h"

#include <ostream>

#include "cli/command_line.h"
#include "schedule/loan_file.h"

namespace morvale {
namespace {

class ExploreOptions : public MoreOptions {
 public:
  Arity Knows(std::string_view name) const override {
    return name == "--mono" ? Arity::kFlag : Arity::kUnknown;
  }
  std::optional<std::string> Take(std::string_view, std::string_view) override {
    mono = true;
    return std::nullopt;
  }
  bool mono = false;
};

int Yyyymm(const CalendarMonth& month) { return month.year * 100 + month.month; }

// The loan alone, and the choice its extras make where explore can show them.
void SplitExtras(const TableRequest& request, std::optional<int> loan, ExploreSetup& setup) {
  TableRequest base = request;
  base.kind = TableKind::PlainTable;
  base.fixed_extra = kPlainExtraMarker;
  base.exact.fixed_extra_cents = 0;
  base.variable_schedule = false;
  base.periods.clear();
  setup.base = base;
  if (UsesFixedExtra(request)) {
    setup.first.extra_cents = MoneyToCents(request.fixed_extra);
    if (request.arithmetic == Arithmetic::kCents) {
      setup.first.extra_cents = request.exact.fixed_extra_cents;
    }
    return;
  }
  if (!request.variable_schedule || request.periods.empty()) return;
  const ExtraPeriod& p = request.periods.front();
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
  ExploreOptions more;
  ReportSyntax syntax;
  syntax.kind = TableKind::ComparisonTable;
  syntax.subject = "explore";
  syntax.terms_only = true;
  syntax.summary = true;
  syntax.arithmetic = Arithmetic::kCents;
  syntax.more = &more;
  ExploreParse parsed;
  parsed.report = ParseReport(args, files, syntax);
  if (parsed.report.status != ReportParse::Status::kJob) return parsed;
  if (!parsed.report.job.has_start) {
    parsed.report.status = ReportParse::Status::kError;
    parsed.report.error = "--start is required (or a --loan file with a start date)";
    return parsed;
  }
  parsed.setup.loan_number = parsed.report.job.loan;
  parsed.setup.mono = more.mono;
  SplitExtras(parsed.report.job.request, parsed.setup.loan_number, parsed.setup);
  return parsed;
}

int RunExploreCommand(std::span<const std::string_view> args, FileStore& files,
                      const std::string& folder, std::ostream& out, std::ostream& err,
                      const FullScreenRunner& full_screen) {
  ExploreParse parsed = ParseExplore(args, files);
  for (const std::string& note : parsed.report.notes) Tell(err, "explore: " + note);
  switch (parsed.report.status) {
    case ReportParse::Status::kHelp:
      return WriteAnswer(out, HelpText());
    case ReportParse::Status::kVersion:
      return WriteAnswer(out, VersionText());
    case ReportParse::Status::kError:
      return Refuse(err, "explore: " + parsed.report.error);
    case ReportParse::Status::kJob:
      break;
  }
  parsed.setup.files = &files;
  parsed.setup.folder = folder;
  return full_screen([&](Console& console) { return RunExplore(console, parsed.setup); });
}

}  // namespace morvale
