#include "cli/report_request.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "amortization/cents_schedule.h"
#include "cli/option_values.h"
#include "console/entry_limits.h"
#include "console/errors.h"
#include "export/formats.h"
#include "forms/field_text.h"
#include "schedule/extra_payment_schedule.h"
#include "schedule/period_list.h"
#include "schedule/period_page.h"
#include "schedule/text_number.h"
#include "schedule/variable_schedule.h"

namespace morvale {
namespace {

using schedule_text::IsBlankText;

[[noreturn]] void Fail(const std::string& message) { throw UsageError(message); }

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
  return text;
}

std::string SixDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", value);
  return text;
}

// yyyymm as MM/YY.
std::string MonthYear(int yyyymm) {
  return TwoDigits(yyyymm % 100) + "/" + TwoDigits(yyyymm / 100);
}

std::string Money(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The start month as the loan keeps it, a two-digit year: a four-digit year must be
// one the loan's calendar gives back for its last two digits.
MonthDate ReadStart(std::string_view option, std::string_view text) {
  MonthDate date = ReadMonthDate(option, text);
  if (date.full_year) {
    const auto two_digits = static_cast<std::int16_t>(date.year % 100);
    if (FourDigitYear(two_digits) != date.year) {
      int first = FourDigitYear(0);
      int last = first;
      for (std::int16_t year = 1; year < 100; ++year) {
        first = std::min<int>(first, FourDigitYear(year));
        last = std::max<int>(last, FourDigitYear(year));
      }
      Fail(std::string(option) + ": year " + std::to_string(date.year) + " is outside " +
           std::to_string(first) + " to " + std::to_string(last));
    }
    date.year = two_digits;
    date.full_year = false;
  }
  return date;
}

// MONTH=AMOUNT: one extra payment in one month, a period of that month alone. Its
// amount is not held to the monthly extra's limit, only to the period check's "not
// above the loan".
PeriodArg ReadLump(std::string_view option, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    Fail(std::string(option) + ": " + Quoted(text) +
         " is not MONTH=AMOUNT (for example 06/25=2500)");
  }
  const MonthDate month = ReadMonthDate(option, text.substr(0, equals));
  constexpr EntryLimit kLumpLimit{0, kLoanAmountLimit.max, kLoanAmountLimit.decimals};
  const double amount =
      ReadNumber(option, text.substr(equals + 1), kLumpLimit, NumberMark::kDollar);
  return PeriodArg{std::string(option) + " " + std::string(text), month, month, amount, true};
}

EventArg ReadRateChange(std::string_view option, std::string_view text,
                        std::vector<std::string>& warnings) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    Fail(std::string(option) + ": " + Quoted(text) + " is not MONTH=RATE (for example 01/31=5.25)");
  }
  const std::string_view rate_text = text.substr(equals + 1);
  EventArg event{std::string(option) + " " + std::string(text),
                 ReadMonthDate(option, text.substr(0, equals)),
                 ReadNumber(option, rate_text, kRateLimit, NumberMark::kPercent)};
  if (auto warning = LowRateWarning(option, rate_text, *event.rate)) warnings.push_back(*warning);
  return event;
}

// The loan entry form as plain texts, for the schedule's reading of LOANnn.DAT and
// its loan dates.
class TextFields : public LoanEntryFields {
 public:
  TextFields() {
    for (int f = 1; f <= static_cast<int>(LoanField::kStartYear); ++f) {
      const auto field = static_cast<LoanField>(f);
      texts_[Index(field)] = std::string(static_cast<std::size_t>(LoanFieldWidth(field)), ' ');
    }
  }
  std::string Text(LoanField field) const override { return texts_[Index(field)]; }
  void SetText(LoanField field, std::string_view text) override {
    texts_[Index(field)] = std::string(text);
  }
  void Redraw(LoanField, LoanField) override {}
  bool Blank(LoanField field) const { return IsBlankText(Text(field)); }

 private:
  static std::size_t Index(LoanField field) { return static_cast<std::size_t>(field); }
  std::string texts_[static_cast<int>(LoanField::kStartYear) + 1];
};

// A file failure is told once and given up: the command line has nobody to retry.
class FirstFailure : public ErrorHandler {
 public:
  Outcome Handle(ErrorCode code, ErrorPlace) override {
    if (code_ == kNoError) {
      code_ = code;
      reason_ = reason();
    }
    return Outcome::kAbandon;
  }
  ErrorCode code() const { return code_; }
  // The system's words for it ("LOAN07.DAT: Is a directory"), or "".
  const std::string& first_reason() const { return reason_; }

 private:
  ErrorCode code_ = kNoError;
  std::string reason_;
};

// The lines of the loan's file that were not read, one note each.
void NoteDroppedLines(const ExtraPaymentSchedule& schedule, std::vector<std::string>& notes) {
  const std::string& name = schedule.file_name();
  int named = 0;
  for (const DroppedLine& line : schedule.dropped()) {
    const std::string where =
        line.last_line == line.line
            ? " line " + std::to_string(line.line)
            : " lines " + std::to_string(line.line) + "-" + std::to_string(line.last_line);
    notes.push_back(name + where + " not read: " + line.why);
    named += line.last_line - line.line + 1;
  }
  if (const int more = schedule.dropped_lines() - named; more > 0) {
    notes.push_back(name + ": " + std::to_string(more) + " more lines not read");
  }
}

constexpr EntryLimit kPaymentDayLimit{1, 31, 0};

// The report kinds as typed; "summary" is the comparison of the extras given, or the
// plain loan (ChooseExtras decides). The first of a table kind names it.
struct KindWord {
  std::string_view word;
  TableKind kind;
  bool summary;
};
constexpr KindWord kKindWords[] = {{"summary", TableKind::ComparisonTable, true},
                                   {"comparison", TableKind::ComparisonTable, false},
                                   {"accelerated", TableKind::AcceleratedTable, false},
                                   {"plain", TableKind::PlainTable, false}};
constexpr std::string_view kKinds = "summary, comparison, accelerated or plain";

std::string KindName(TableKind kind) {
  for (const KindWord& entry : kKindWords) {
    if (entry.kind == kind && !entry.summary) return std::string(entry.word);
  }
  return "plain";
}

// The terms and periods of LOANnn.DAT, read as the loan entry screen reads them; the
// lines it drops are noted.
Terms LoadLoan(int loan_number, FileStore& files, std::string& file_name,
               std::vector<std::string>& notes) {
  FirstFailure errors;
  ExtraPaymentSchedule schedule(files, errors);
  TextFields fields;
  fields.SetText(LoanField::kLoanNumber, TwoDigits(loan_number));
  schedule.LoadSchedule(fields);
  file_name = schedule.file_name();
  const std::string option = "--loan " + std::to_string(loan_number);
  if (schedule.file_state() == ScheduleFileState::kNotFound) {
    Fail(option + ": " + file_name + " is not in the current directory");
  }
  // The value the loan entry screen would refuse, and its limit.
  if (!schedule.load_fault().empty())
    Fail(option + ": " + file_name + ": " + schedule.load_fault());
  if (errors.code() != kNoError) {
    if (!errors.first_reason().empty()) Fail(option + ": " + errors.first_reason());
    Fail(option + ": " + file_name + ": " + std::string(ErrorText(errors.code())));
  }
  NoteDroppedLines(schedule, notes);
  Terms terms;
  terms.description = fields.Text(LoanField::kDescription);
  terms.description.erase(terms.description.find_last_not_of(' ') + 1);
  if (!fields.Blank(LoanField::kAmount)) {
    terms.amount = LeadingNumber(WithoutCommas(fields.Text(LoanField::kAmount)));
  }
  if (!fields.Blank(LoanField::kRate)) terms.rate = LeadingNumber(fields.Text(LoanField::kRate));
  if (!fields.Blank(LoanField::kYears)) terms.years = WholeNumber(fields.Text(LoanField::kYears));
  if (!fields.Blank(LoanField::kMonths)) {
    terms.months = WholeNumber(fields.Text(LoanField::kMonths));
  }
  if (!fields.Blank(LoanField::kDisplayBy)) {
    terms.by = static_cast<DisplayBy>(WholeNumber(fields.Text(LoanField::kDisplayBy)));
  }
  if (!fields.Blank(LoanField::kStartMonth) && !fields.Blank(LoanField::kStartYear)) {
    terms.start = MonthDate{WholeNumber(fields.Text(LoanField::kStartMonth)),
                            WholeNumber(fields.Text(LoanField::kStartYear)), false};
  }
  const PeriodList& list = schedule.periods();
  for (int slot = 1; slot < list.end_index(); ++slot) {
    if (list.IsCleared(slot)) continue;
    const ExtraPaymentPeriod& period = list.slot(slot);
    // The file holds yyyymm dates: their years are taken as stored.
    const std::string& d = period.dates;
    PeriodArg arg;
    arg.from = MonthDate{std::stoi(d.substr(4, 2)), std::stoi(d.substr(0, 4)), true};
    arg.to = MonthDate{std::stoi(d.substr(10, 2)), std::stoi(d.substr(6, 4)), true};
    arg.amount = LeadingNumber(WithoutCommas(period.amount));
    std::string amount = period.amount;
    amount.erase(0, amount.find_first_not_of(' '));
    arg.label = file_name + " period " + d.substr(4, 2) + "/" + d.substr(2, 2) + "-" +
                d.substr(10, 2) + "/" + d.substr(8, 2) + "=" + amount;
    terms.periods.push_back(std::move(arg));
  }
  return terms;
}

std::string PeriodMessage(const PeriodArg& period, int message, const PeriodLimits& limits) {
  switch (message) {
    case kAboveLoanAmountMessage:
      return period.label + ": amount above the loan amount " + Money(limits.loan_amount);
    case kOutsideLoanMessage:
      return period.label + ": not within the loan's start date " + MonthYear(limits.start_date) +
             " and end date " + MonthYear(limits.end_date);
    case kFromAfterToMessage:
      return period.label + ": from date after to date";
    case kDateWithoutAmountMessage:
      return period.label + ": amount must be above 0";
    default:
      break;
  }
  return period.label + ": amount without a from date and a to date";
}

// ---- The options ----------------------------------------------------------------

void ChooseArithmetic(ReportArguments& args, Arithmetic arithmetic) {
  if (args.arithmetic && *args.arithmetic != arithmetic) {
    Fail("--cents and --classic cannot be combined");
  }
  args.arithmetic = arithmetic;
}

constexpr EntryLimit kHomeValueLimit{1, 999999999.99, 2};

// What each loan, extra and table option does with its value; the option table
// (cli/option_table.h) has already checked its name and whether it has one.
struct OptionRule {
  std::string_view name;
  void (*apply)(ReportArguments& args, std::string_view name, std::string_view value);
};

// The rule of an option that gives one of the terms as a number within `limit`,
// written with `mark`.
template <std::optional<double> Terms::*term, EntryLimit limit, NumberMark mark>
void NumberTerm(ReportArguments& a, std::string_view n, std::string_view v) {
  a.given.*term = ReadNumber(n, v, limit, mark);
}

// The same for a whole number.
template <std::optional<int> Terms::*term, EntryLimit limit>
void WholeTerm(ReportArguments& a, std::string_view n, std::string_view v) {
  a.given.*term = ReadWholeNumber(n, v, limit);
}

// One of the words an option takes, and what it stands for.
template <typename Value>
struct Word {
  std::string_view text;
  Value value;
};

constexpr Word<DisplayBy> kByWords[] = {{"month", DisplayBy::ByMonth},
                                        {"year", DisplayBy::ByYear},
                                        {"payment", DisplayBy::ByPaymentNumber}};
constexpr Word<PaymentEvery> kEveryWords[] = {
    {EveryWord(PaymentEvery::kMonth), PaymentEvery::kMonth},
    {EveryWord(PaymentEvery::kTwoWeeks), PaymentEvery::kTwoWeeks},
    {EveryWord(PaymentEvery::kWeek), PaymentEvery::kWeek}};

// What the value of option `n` stands for among `words`; any other value is refused
// with the words it may be ("is not month, year or payment").
template <typename Value, std::size_t N>
Value ReadWord(std::string_view n, std::string_view v, const Word<Value> (&words)[N]) {
  std::string expected;
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i].text == v) return words[i].value;
    if (i > 0) expected += i + 1 == N ? " or " : ", ";
    expected += words[i].text;
  }
  Fail(std::string(n) + ": " + Quoted(v) + " is not " + expected);
}

constexpr OptionRule kOptionRules[] = {
    {"--amount", NumberTerm<&Terms::amount, kLoanAmountLimit, NumberMark::kDollar>},
    {"--rate",
     [](ReportArguments& a, std::string_view n, std::string_view v) {
       a.given.rate = ReadNumber(n, v, kRateLimit, NumberMark::kPercent);
       if (auto warning = LowRateWarning(n, v, *a.given.rate)) a.warnings.push_back(*warning);
     }},
    {"--years", WholeTerm<&Terms::years, kYearsLimit>},
    {"--months", WholeTerm<&Terms::months, kMonthsLimit>},
    {"--by", [](ReportArguments& a, std::string_view n,
                std::string_view v) { a.given.by = ReadWord(n, v, kByWords); }},
    {"--start",
     [](ReportArguments& a, std::string_view n, std::string_view v) {
       // YYYY-MM-DD also names the day of the month the payments are made (for --every,
       // the date of the first payment).
       a.given.start_day.reset();
       if (v.size() >= 8 && v[4] == '-' && v.rfind('-') > 5) {
         const std::size_t dash = v.rfind('-');
         try {
           a.payment_day = ReadWholeNumber(n, v.substr(dash + 1), kPaymentDayLimit);
           a.given.start_day = a.payment_day;
         } catch (const UsageError&) {
           Fail(std::string(n) + ": " + Quoted(v) + ": the day is 1 to 31 (YYYY-MM-DD)");
         }
         v = v.substr(0, dash);
       }
       a.given.start = ReadStart(n, v);
     }},
    {"--rate-change",
     [](ReportArguments& a, std::string_view n, std::string_view v) {
       a.given.rate_changes.push_back(ReadRateChange(n, v, a.warnings));
     }},
    {"--recast",
     [](ReportArguments& a, std::string_view n, std::string_view v) {
       a.given.recasts.push_back({std::string(n) + " " + std::string(v), ReadMonthDate(n, v), {}});
     }},
    {"--every", [](ReportArguments& a, std::string_view n,
                   std::string_view v) { a.given.every = ReadWord(n, v, kEveryWords); }},
    {"--half-payment",
     [](ReportArguments& a, std::string_view n, std::string_view) { a.given.fraction = n; }},
    {"--quarter-payment",
     [](ReportArguments& a, std::string_view n, std::string_view) { a.given.fraction = n; }},
    {"--extra", NumberTerm<&Terms::extra, kExtraLimit, NumberMark::kDollar>},
    {"--period",
     [](ReportArguments& a, std::string_view n, std::string_view v) {
       const PeriodValue value = ReadPeriod(n, v);
       a.given.periods.push_back(
           {std::string(n) + " " + std::string(v), value.from, value.to, value.amount});
     }},
    {"--lump", [](ReportArguments& a, std::string_view n,
                  std::string_view v) { a.given.periods.push_back(ReadLump(n, v)); }},
    {"--loan", [](ReportArguments& a, std::string_view n,
                  std::string_view v) { a.loan = ReadWholeNumber(n, v, kLoanNumberLimit); }},
    {"--balance", NumberTerm<&Terms::balance, kLoanAmountLimit, NumberMark::kDollar>},
    {"--as-of", [](ReportArguments& a, std::string_view n,
                   std::string_view v) { a.given.as_of = ReadStart(n, v); }},
    {"--payment", NumberTerm<&Terms::payment, kLoanAmountLimit, NumberMark::kDollar>},
    {"--months-left", WholeTerm<&Terms::months_left, EntryLimit{1, kMaxTermMonths, 0}>},
    {"--home-value", NumberTerm<&Terms::home_value, kHomeValueLimit, NumberMark::kDollar>},
    {"--pmi", NumberTerm<&Terms::pmi, kRateLimit, NumberMark::kPercent>},
    {"--pmi-until", WholeTerm<&Terms::pmi_until, EntryLimit{1, 100, 0}>},
    {"--original-amount",
     NumberTerm<&Terms::original_amount, kLoanAmountLimit, NumberMark::kDollar>},
    {"--csv", [](ReportArguments& a, std::string_view, std::string_view) { a.csv = true; }},
    {"--json", [](ReportArguments& a, std::string_view, std::string_view) { a.json = true; }},
    {"--cents", [](ReportArguments& a, std::string_view,
                   std::string_view) { ChooseArithmetic(a, Arithmetic::kCents); }},
    {"--classic", [](ReportArguments& a, std::string_view,
                     std::string_view) { ChooseArithmetic(a, Arithmetic::kClassic); }},
};

}  // namespace

void ReadLoanOptions(std::span<const GivenOption> options, ReportArguments& args) {
  for (const GivenOption& option : options) {
    for (const OptionRule& rule : kOptionRules) {
      if (rule.name == option.name) rule.apply(args, option.name, option.value);
    }
  }
}

void ReadKind(std::span<const std::string> words, ReportArguments& out) {
  for (const std::string& word : words) {
    if (out.kind) Fail("unexpected argument " + Quoted(word));
    const auto known = std::find_if(std::begin(kKindWords), std::end(kKindWords),
                                    [&](const KindWord& entry) { return entry.word == word; });
    if (known == std::end(kKindWords)) {
      Fail("unknown table " + Quoted(word) + ": " + std::string(kKinds));
    }
    out.kind = known->kind;
    out.summary = out.summary || known->summary;
  }
  if (!out.kind) Fail("KIND is missing: " + std::string(kKinds));
}

namespace {

// ---- The request ------------------------------------------------------------------

// The loan's terms once the options and the file are merged, all checked.
struct LoanValues {
  double amount = 0;
  double rate = 0;
  int years = 0;
  int months = 0;
  DisplayBy by = DisplayBy::ByMonth;
  std::optional<MonthDate> start;
};

// The options of a loan under way need its balance.
void RefuseUnderWayAlone(const Terms& given) {
  const std::pair<bool, std::string_view> needs_balance[] = {
      {given.as_of.has_value(), "--as-of"},
      {given.payment.has_value(), "--payment"},
      {given.months_left.has_value(), "--months-left"},
      {given.original_amount.has_value(), "--original-amount"},
  };
  for (const auto& [given_option, name] : needs_balance) {
    if (given_option && !given.balance) {
      Fail(std::string(name) + " applies to a loan under way: give its --balance B --as-of MM/YY");
    }
  }
  if (!given.balance) return;
  if (given.amount) {
    Fail(
        "--amount and --balance cannot be combined (--original-amount gives the loan's first "
        "amount)");
  }
  if (given.start) Fail("--start and --balance cannot be combined: the loan starts at --as-of");
}

// The balance, its month and the time left; the payment alone leaves the term to the
// request (the months it takes to repay the balance).
LoanValues MergeUnderWay(const Terms& given, LoanValues values) {
  if (!given.as_of) Fail("--balance needs --as-of MM/YY, the month of the next payment");
  values.start = given.as_of;
  const bool time_given = given.years || given.months;
  if (given.months_left && time_given) {
    Fail("--months-left and --years/--months cannot be combined: both are the time left");
  }
  if (!given.payment && !given.months_left && !time_given) {
    Fail("--balance needs --payment P, --months-left N or both");
  }
  values.years = given.months_left ? 0 : given.years.value_or(0);
  values.months = given.months_left ? *given.months_left : given.months.value_or(0);
  if (values.years > 0 && values.months > 11) Fail("--months: below 12 when --years is given");
  values.by = given.by.value_or(DisplayBy::ByMonth);
  return values;
}

// A summary needs no start month (but its periods do).
LoanValues MergeTerms(const Terms& given, const Terms& loan, const std::string& from_file,
                      bool summary, bool by_payment) {
  LoanValues values;
  RefuseUnderWayAlone(given);
  const std::optional<double> amount = given.balance  ? given.balance
                                       : given.amount ? given.amount
                                                      : loan.amount;
  if (!amount) Fail("--amount is required" + from_file);
  const std::optional<double> rate = given.rate ? given.rate : loan.rate;
  if (!rate) Fail("--rate is required" + from_file);
  values.amount = *amount;
  values.rate = *rate;
  if (given.balance) return MergeUnderWay(given, values);
  // The term is one value: either option replaces the file's years and months.
  const bool term_given = given.years || given.months;
  values.years = (term_given ? given.years : loan.years).value_or(0);
  values.months = (term_given ? given.months : loan.months).value_or(0);
  if (values.years == 0 && values.months == 0) {
    Fail("--years or --months is required" + from_file);
  }
  if (values.years > 0 && values.months > 11) Fail("--months: below 12 when --years is given");
  values.by = given.by ? *given.by : loan.by.value_or(DisplayBy::ByMonth);
  values.start = given.start ? given.start : loan.start;
  if (!values.start && values.by != DisplayBy::ByPaymentNumber && !summary) {
    Fail(std::string(by_payment ? "--start is required unless --by payment"
                                : "--start is required") +
         from_file);
  }
  return values;
}

TableRequest BaseRequest(TableKind kind, const LoanValues& values) {
  TableRequest rq;
  rq.kind = kind;
  rq.loan_amount = static_cast<float>(values.amount);
  rq.monthly_rate = static_cast<float>(values.rate / 1200.0);
  rq.years = static_cast<std::int16_t>(values.years);
  rq.term_months = static_cast<std::int16_t>(values.months + 12 * values.years);
  rq.display_by = values.by;
  // A listing by payment number needs no start; its calendar then starts in January.
  rq.start_month = static_cast<std::int16_t>(values.start ? values.start->month : 1);
  rq.start_year = static_cast<std::int16_t>(values.start ? values.start->year : 0);
  // The values as the entry fields would show them, for the cents arithmetic.
  rq.exact.loan_cents = ShownUnits(values.amount, 2).value_or(0);
  rq.exact.rate_thousandths = static_cast<std::int32_t>(ShownUnits(values.rate, 3).value_or(0));
  return rq;
}

// The fixed extra of the request, or the periods it takes its extras from. The summary
// of a loan without extras is that of the plain loan.
const std::vector<PeriodArg>* ChooseExtras(TableRequest& rq, const Terms& given, const Terms& loan,
                                           bool summary, const std::string& table) {
  if (rq.kind == TableKind::PlainTable) {
    if (given.extra || !given.periods.empty()) {
      Fail("--extra and --period do not apply to " + table);
    }
    rq.fixed_extra = 0;
    return nullptr;
  }
  if (given.extra && !given.periods.empty()) Fail("--extra and --period cannot be combined");
  const auto plain_summary = [&]() -> const std::vector<PeriodArg>* {
    rq.kind = TableKind::PlainTable;
    rq.fixed_extra = 0;
    return nullptr;
  };
  if (given.extra) {
    if (*given.extra == 0 && summary) return plain_summary();
    if (*given.extra == 0 && given.fraction) {
      rq.fixed_extra = 0;
      return nullptr;
    }
    if (*given.extra == 0) Fail("--extra: " + table + " needs an extra above 0");
    rq.fixed_extra = static_cast<float>(*given.extra);
    rq.exact.fixed_extra_cents = ShownUnits(*given.extra, 2).value_or(0);
    return nullptr;
  }
  if (!given.periods.empty()) return &given.periods;
  if (!loan.periods.empty()) return &loan.periods;
  if (summary) return plain_summary();
  // A part of the monthly payment every 2 weeks (week) is itself the acceleration.
  if (given.fraction) {
    rq.fixed_extra = 0;
    return nullptr;
  }
  Fail(table + " needs --extra, --period or a --loan file with extra payment periods");
}

// The loan's dates as the extra payment screen gets them.
PeriodLimits LimitsOf(const TableRequest& rq, const MonthDate& start, FileStore& files) {
  FirstFailure unused;
  ExtraPaymentSchedule schedule(files, unused);
  TextFields fields;
  fields.SetText(LoanField::kStartMonth, TwoDigits(start.month));
  fields.SetText(LoanField::kStartYear, TwoDigits(start.year));
  std::string information, range;
  schedule.CaptureLoanHeader(fields, rq.term_months, information, range);
  return PeriodLimits{rq.loan_amount, schedule.start_date(), schedule.end_date()};
}

// The yyyymm of the loan's last payment.
int LastPaymentDate(const TableRequest& rq) {
  const CalendarMonth last = PaymentMonth(rq, rq.term_months);
  return last.year * 100 + last.month;
}

// The refusal of a month option whose month is none of the loan's payments.
[[noreturn]] void FailOutsidePayments(const std::string& label, const PeriodLimits& limits,
                                      int last_date) {
  Fail(label + ": not within the loan's payments " + MonthYear(limits.start_date) + " to " +
       MonthYear(last_date));
}

// The periods checked as the extra payment screen checks them, sorted and free of
// overlaps, as the request's variable schedule. A lump is paid with a payment, so its
// month is one of the payments, where a period may reach the month after the last.
void AddPeriods(TableRequest& rq, const std::vector<PeriodArg>& periods,
                const std::optional<MonthDate>& start, FileStore& files) {
  if (!start) Fail("--start is required with extra payment periods");
  if (periods.size() > static_cast<std::size_t>(PeriodList::kMaxPeriods)) {
    Fail("--period: at most " + std::to_string(PeriodList::kMaxPeriods) + " periods");
  }
  const PeriodLimits limits = LimitsOf(rq, *start, files);
  PeriodList list;
  std::vector<std::string> labels;  // by the dates text of the list
  std::vector<std::string> dates;
  int slot = 1;
  for (const PeriodArg& period : periods) {
    if (period.lump) {
      const int last_date = LastPaymentDate(rq);
      const int month = ResolveInSpan(period.from, limits.start_date, last_date);
      if (month < limits.start_date || month > last_date) {
        FailOutsidePayments(period.label, limits, last_date);
      }
    }
    const int from = ResolveInSpan(period.from, limits.start_date, limits.end_date);
    const int to =
        period.to ? ResolveInSpan(*period.to, limits.start_date, limits.end_date) : limits.end_date;
    const float amount = static_cast<float>(period.amount);
    if (const int message = CheckPeriod(from, to, amount, limits); message != 0) {
      Fail(PeriodMessage(period, message, limits));
    }
    list.slot(slot++) = ExtraPaymentPeriod{SixDigits(from) + SixDigits(to), Money(period.amount)};
    labels.push_back(period.label);
    dates.push_back(SixDigits(from) + SixDigits(to) + Money(period.amount));
  }
  list.PlaceEndMarker(slot);
  list.Sort();
  if (const int k = FindOverlap(list); k != 0) {
    const auto label_of = [&](int s) {
      const ExtraPaymentPeriod& p = list.slot(s);
      for (std::size_t i = 0; i < dates.size(); ++i) {
        if (dates[i] == p.dates + p.amount) return labels[i];
      }
      return std::string("a period");
    };
    Fail(label_of(k) + ": overlaps " + label_of(k - 1));
  }
  rq.periods = VariableSchedule(list);
  rq.variable_schedule = true;
  rq.fixed_extra = 0;
}

// The payment and the term of a loan under way. The payment alone runs until the
// balance is paid; the time alone gives the level payment over it.
void ApplyUnderWay(TableRequest& rq, const Terms& given) {
  rq.under_way.active = true;
  if (!given.payment) return;
  const std::int64_t payment = ShownUnits(*given.payment, 2).value_or(0);
  const std::int64_t interest = CentsInterest(rq.exact.loan_cents, rq.exact.rate_thousandths);
  if (payment <= interest) {
    Fail("--payment " + GroupedMoney(*given.payment) +
         " does not cover the first month's interest " + GroupedMoney(CentsToMoney(interest)) +
         ": it never pays the loan off");
  }
  rq.exact.payment_cents = payment;
  if (rq.term_months > 0) return;
  const std::optional<int> months =
      CentsMonthsToRepay(rq.exact.loan_cents, rq.exact.rate_thousandths, payment, kMaxTermMonths);
  if (!months) {
    Fail("--payment " + Money(*given.payment) + " repays the balance in more than " +
         std::to_string(kMaxTermMonths) + " months");
  }
  rq.term_months = static_cast<std::int16_t>(*months);
  rq.years = 0;
}

// Mortgage insurance: its premium a rate of the loan's first amount (of a loan under
// way the --original-amount, else its balance).
void ApplyInsurance(TableRequest& rq, const Terms& given) {
  // Both only shape the insurance: alone they would be taken and change nothing.
  if (given.pmi_until && !given.pmi) Fail("--pmi-until applies with --pmi RATE --home-value V");
  if (given.original_amount && !given.pmi) {
    Fail("--original-amount applies with --pmi RATE --home-value V");
  }
  if (!given.pmi && !given.home_value) return;
  if (!given.pmi) Fail("--home-value needs --pmi RATE, the insurance's annual rate");
  if (!given.home_value) Fail("--pmi needs --home-value V, the home's value");
  MortgageInsurance& insurance = rq.insurance;
  insurance.rate_thousandths = static_cast<std::int32_t>(ShownUnits(*given.pmi, 3).value_or(0));
  insurance.home_value_cents = ShownUnits(*given.home_value, 2).value_or(0);
  insurance.until_percent = given.pmi_until.value_or(80);
  insurance.base_cents = given.original_amount ? ShownUnits(*given.original_amount, 2).value_or(0)
                                               : rq.exact.loan_cents;
}

// Answers and data are exact; a table written as the printed report (and its PDF)
// reproduces it, in its own classic arithmetic.
Arithmetic DefaultArithmetic(const ReportJob& job, const ReportSyntax& syntax) {
  const bool printed_table =
      syntax.printed_report && job.format == ReportFormat::kPrinted && !job.summary;
  return printed_table ? Arithmetic::kClassic : syntax.arithmetic;
}

// Refuses `what` (an option) in the classic arithmetic with what to type instead: --cents
// where no arithmetic was chosen; where --classic was, to drop it, or to give --cents in
// its place when the classic is also this face's default.
void RequireCents(const TableRequest& rq, const std::string& what,
                  const std::optional<Arithmetic>& typed, Arithmetic by_default) {
  if (rq.arithmetic == Arithmetic::kCents) return;
  const char* remedy = typed != Arithmetic::kClassic      ? "add --cents"
                       : by_default == Arithmetic::kCents ? "drop --classic"
                                                          : "give --cents instead of --classic";
  Fail(what + " needs the cents arithmetic: " + remedy);
}

// The payment numbers of the events, each within the loan's payments, with the order
// in which they fall (a scenario's events join the loan's). Two in one month are refused.
std::vector<std::pair<std::int16_t, std::size_t>> EventPayments(const TableRequest& rq,
                                                                const std::vector<EventArg>& events,
                                                                const MonthDate& start,
                                                                FileStore& files) {
  const PeriodLimits limits = LimitsOf(rq, start, files);
  const int first = FourDigitYear(static_cast<std::int16_t>(start.year)) * 12 + start.month - 1;
  const int last_date = LastPaymentDate(rq);
  std::vector<std::pair<std::int16_t, std::size_t>> payments;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const EventArg& event = events[i];
    const int date = ResolveInSpan(event.month, limits.start_date, last_date);
    const int payment = (date / 100) * 12 + date % 100 - 1 - first + 1;
    if (payment < 1 || payment > rq.term_months)
      FailOutsidePayments(event.label, limits, last_date);
    payments.emplace_back(static_cast<std::int16_t>(payment), i);
  }
  std::sort(payments.begin(), payments.end());
  for (std::size_t k = 1; k < payments.size(); ++k) {
    if (payments[k].first == payments[k - 1].first) {
      Fail(events[payments[k].second].label + ": the same month as " +
           events[payments[k - 1].second].label);
    }
  }
  return payments;
}

// --every and its payment, with the first payment's day. The text tables list such a
// loan by payment number (the default) or by year.
void SetFrequency(TableRequest& rq, const Terms& given, bool by_given,
                  const std::function<void(const std::string&)>& require_cents) {
  const PaymentEvery every = given.every.value_or(PaymentEvery::kMonth);
  if (given.fraction) {
    const PaymentEvery fits =
        *given.fraction == "--half-payment" ? PaymentEvery::kTwoWeeks : PaymentEvery::kWeek;
    if (every != fits) {
      Fail(*given.fraction + " needs --every " + std::string(EveryWord(fits)));
    }
  }
  // A monthly loan takes the day of the first payment as given: its schedule is by month.
  if (every == PaymentEvery::kMonth) return;
  // A lender's monthly payment and a monthly premium have no part every 2 weeks.
  if (given.balance) Fail("--every cannot be combined with --balance: a loan under way is monthly");
  if (given.pmi || given.home_value) {
    Fail("--every cannot be combined with --pmi: mortgage insurance is paid monthly");
  }
  require_cents("--every");
  if (!given.rate_changes.empty() || !given.recasts.empty()) {
    Fail("--every cannot be combined with --rate-change or --recast");
  }
  if (!given.start_day) Fail("--every needs --start YYYY-MM-DD, the date of the first payment");
  if (by_given && rq.display_by == DisplayBy::ByMonth) {
    Fail("--by month: payments every " +
         std::string(every == PaymentEvery::kWeek ? "week" : "2 weeks") +
         " are listed by payment or by year");
  }
  if (!by_given) rq.display_by = DisplayBy::ByPaymentNumber;
  rq.frequency.every = every;
  rq.frequency.fraction_payment = given.fraction.has_value();
  rq.frequency.first_day = static_cast<std::int16_t>(*given.start_day);
}

// The rate changes and recasts as the request's events (the cents arithmetic only).
void AddEvents(TableRequest& rq, const Terms& given, const std::optional<MonthDate>& start,
               FileStore& files, const std::string& table, bool summary,
               const std::function<void(const std::string&)>& require_cents) {
  if (given.rate_changes.empty() && given.recasts.empty()) return;
  const std::string name = given.rate_changes.empty() ? "--recast" : "--rate-change";
  require_cents(name);
  if (!start) Fail("--start is required with " + name);
  // The plain table has no schedule with extras to recast (the summary of a loan without
  // extras has, and a recast leaves it as it is).
  if (!given.recasts.empty() && rq.kind == TableKind::PlainTable && !summary) {
    Fail("--recast does not apply to " + table + ": it recasts the schedule with extras");
  }
  for (const auto& [payment, i] : EventPayments(rq, given.rate_changes, *start, files)) {
    const double rate = *given.rate_changes[i].rate;
    rq.events.rate_changes.push_back(
        {payment, static_cast<std::int32_t>(ShownUnits(rate, 3).value_or(0))});
  }
  for (const auto& [payment, i] : EventPayments(rq, given.recasts, *start, files)) {
    rq.events.recasts.push_back(payment);
  }
}

}  // namespace

LoanFile ReadLoanFile(const ReportArguments& args, FileStore& files,
                      std::vector<std::string>& notes) {
  LoanFile file;
  if (args.loan && args.given.balance) {
    Fail("--balance and --loan cannot be combined: a loan under way is typed with its options");
  }
  if (args.loan) file.terms = LoadLoan(*args.loan, files, file.name, notes);
  return file;
}

ReportJob BuildJob(const ReportArguments& args, const LoanFile& file, FileStore& files,
                   const ReportSyntax& syntax) {
  const Terms& loan = file.terms;
  // Where a value that nobody gave should have come from, for the message.
  const std::string from_file = file.name.empty() ? "" : " (" + file.name + " has none)";
  const LoanValues values =
      MergeTerms(args.given, loan, from_file, args.summary, syntax.by_payment);
  if (args.csv && args.json) Fail("--csv and --json cannot be combined");
  if (args.csv && args.summary) Fail("--csv: the summary has no CSV; use --json");

  ReportJob job;
  job.format = args.csv    ? ReportFormat::kCsv
               : args.json ? ReportFormat::kJson
                           : ReportFormat::kPrinted;
  job.summary = args.summary;
  job.has_start = values.start.has_value();
  job.loan = args.loan;
  job.description = loan.description;
  job.classic = args.arithmetic == Arithmetic::kClassic;
  job.payment_day = args.payment_day;
  TableRequest& rq = job.request;
  rq = BaseRequest(args.kind.value_or(TableKind::ComparisonTable), values);
  const bool beyond_the_tables = args.given.balance || args.given.pmi || args.given.home_value;
  if (beyond_the_tables && args.arithmetic == Arithmetic::kClassic) {
    Fail(std::string(args.given.balance ? "--balance: a loan under way"
                                        : "--pmi: mortgage insurance") +
         " is computed in cents only; --classic is the tables' arithmetic of a new loan");
  }
  rq.arithmetic = beyond_the_tables ? Arithmetic::kCents
                                    : args.arithmetic.value_or(DefaultArithmetic(job, syntax));
  if (args.given.balance) ApplyUnderWay(rq, args.given);
  ApplyInsurance(rq, args.given);
  // What the messages call the request.
  const std::string table =
      syntax.subject.empty() ? "the " + KindName(rq.kind) + " table" : std::string(syntax.subject);
  // A lump is a one-month period, and refused where a period is, by its own name.
  for (const PeriodArg& period : args.given.periods) {
    if (!period.lump) continue;
    if (rq.kind == TableKind::PlainTable) Fail("--lump does not apply to " + table);
    if (args.given.extra) Fail("--extra and --lump cannot be combined");
  }
  if (const std::vector<PeriodArg>* periods =
          ChooseExtras(rq, args.given, loan, args.summary, table)) {
    AddPeriods(rq, *periods, values.start, files);
  }
  const auto require_cents = [&](const std::string& what) {
    RequireCents(rq, what, args.arithmetic, DefaultArithmetic(job, syntax));
  };
  AddEvents(rq, args.given, values.start, files, table, args.summary, require_cents);
  SetFrequency(rq, args.given, args.given.by.has_value(), require_cents);
  // Amount, rate and term are all above 0 here, so there is always a payment.
  rq.monthly_payment =
      rq.exact.payment_cents > 0
          ? static_cast<float>(CentsToMoney(rq.exact.payment_cents))
          : MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value_or(0);
  if (const std::optional<std::string> refused = CheckRequest(rq)) {
    if (!rq.frequency.Monthly() && refused->starts_with("the first payment's day")) {
      Fail("--start: " + *refused);
    }
    Fail("this loan cannot be listed: " + *refused);
  }
  return job;
}

ReportParse ParseJob(Command command, std::span<const std::string_view> args, FileStore& files,
                     ReportArguments arguments, const ReportSyntax& syntax,
                     const std::function<void(const ParsedArguments&, ReportJob&)>& check) {
  ReportParse result;
  try {
    result.arguments = ParseArguments(command, args);
    const ParsedArguments& parsed = result.arguments;
    if (parsed.help || parsed.version) {
      result.status = parsed.help ? ReportParse::Status::kHelp : ReportParse::Status::kVersion;
      return result;
    }
    ReadLoanOptions(parsed.options, arguments);
    if (!arguments.kind) {
      ReadKind(parsed.words, arguments);
    } else if (!parsed.words.empty()) {
      Fail("unexpected argument " + Quoted(parsed.words[0]));
    }
    std::vector<std::string> notes;
    const LoanFile file = ReadLoanFile(arguments, files, notes);
    ReportSyntax chosen = syntax;
    if (syntax.writes_data != nullptr && syntax.writes_data(parsed)) chosen.printed_report = false;
    result.job = BuildJob(arguments, file, files, chosen);
    if (check) check(parsed, result.job);
    // Notes and warnings go with a job that is listed; a refusal stays its one line.
    result.notes = std::move(notes);
    result.notes.insert(result.notes.end(), arguments.warnings.begin(), arguments.warnings.end());
    result.status = ReportParse::Status::kJob;
  } catch (const UsageError& error) {
    result.status = ReportParse::Status::kError;
    result.error = error.what();
  }
  return result;
}

ReportParse ParseReport(std::span<const std::string_view> args, FileStore& files,
                        bool (*writes_data)(const ParsedArguments&)) {
  ReportSyntax syntax;
  syntax.printed_report = true;
  syntax.writes_data = writes_data;
  return ParseJob(Command::kReport, args, files, {}, syntax, nullptr);
}

}  // namespace morvale
