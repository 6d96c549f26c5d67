/*
 * Turns the words of a command line into a ReportJob, or into a help, version or error status.
 * ParseReport looks for help and version first; then ReadArguments parses the options and BuildJob
 * merges them with a saved loan file, options winning over the file. A fault in either throws
 * UsageError through Fail, which ParseReport catches, so the first fault found is the one
 * reported. Extra payment periods from either source become the same row texts and pass the same
 * date, amount and overlap checks before the request is checked as a whole.
 */
#include "app/report_request.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "console/errors.h"
#include "schedule/period_list.h"
#include "schedule/period_page.h"
#include "schedule/schedule.h"
#include "forms/field_text.h"
#include "schedule/text_number.h"
#include "schedule/variable_schedule.h"

namespace morvale {
namespace {

using schedule_text::IsBlankText;

// Parsing stops at the first fault; ParseReport turns it into its one-line message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Because this throws every time, code after a failed check can rely on what was checked: BuildJob
// dereferences the amount and rate without testing them again.
[[noreturn]] void Fail(const std::string& message) { throw UsageError(message); }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reduces any int to 00-99 so that the text is exactly two characters: 2005 gives "05", and -1
// gives "99" because the added 100 lifts the negative remainder.
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
  return text;
}

// Zero padding keeps a yyyymm date at six characters. Two of them joined form the dates text of a
// period, which LoadLoan takes apart by position.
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

// A decimal number as the entry fields take it: digits with an optional point and
// at most `decimals` digits after it; commas in the whole part are thousands
// separators and ignored. No sign, no exponent.
double ParseDecimal(std::string_view option, std::string_view text, int decimals) {
  // Collects the text without its commas for the conversion: "1,234.5" becomes "1234.5" with whole
  // 4 and fraction 1. Where the commas stand in the whole part is not checked.
  std::string digits;
  bool point = false;
  int whole = 0;
  int fraction = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
      (point ? fraction : whole)++;
    } else if (c == '.' && !point) {
      point = true;
      digits += c;
    } else if (c == ',' && !point) {
      continue;
    } else {
      Fail(std::string(option) + ": " + Quoted(text) + " is not a number");
    }
  }
  // Refuses an empty text and a lone "." or ",", which get through the loop without a digit. ".5"
  // and "5." both pass.
  if (whole + fraction == 0) Fail(std::string(option) + ": " + Quoted(text) + " is not a number");
  if (fraction > decimals) {
    Fail(std::string(option) + ": at most " + std::to_string(decimals) + " decimals in " +
         Quoted(text));
  }
  // Far beyond every limit: refuse before the conversion could overflow.
  if (whole > 12) Fail(std::string(option) + ": " + Quoted(text) + " is far too large");
  return std::strtod(digits.c_str(), nullptr);
}

// Both bounds are accepted values. `limits` is only the wording for the message, so it has to be
// changed together with min and max.
double ParseLimited(std::string_view option, std::string_view text, int decimals, double min,
                    double max, std::string_view limits) {
  const double value = ParseDecimal(option, text, decimals);
  if (value < min || value > max) {
    Fail(std::string(option) + ": " + std::string(text) + " is outside " + std::string(limits));
  }
  return value;
}

int ParseWhole(std::string_view option, std::string_view text, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12x" fails on ptr. from_chars would take a leading minus,
  // hence the sign test, which stands after the empty test because front() needs a character. A
  // number too big for an int also ends here, through ec.
  if (text.empty() || ptr != end || ec != std::errc{} || text.front() == '-' ||
      text.front() == '+') {
    Fail(std::string(option) + ": " + Quoted(text) + " is not a whole number");
  }
  if (value < min || value > max) {
    Fail(std::string(option) + ": " + std::string(text) + " is outside " + std::to_string(min) +
         " to " + std::to_string(max));
  }
  return value;
}

struct MonthAndYear {
  int month = 0;
  int year = 0;  // two digits
};

// MM/YY: a month of one or two digits, 1 to 12, and a two-digit year.
MonthAndYear ParseMonthYear(std::string_view option, std::string_view text) {
  const std::size_t slash = text.find('/');
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // "3/05" and "03/05" pass; "003/05", "3/2005" and "3/5" do not. A second slash fails the digit
  // test of the year part.
  if (slash == std::string_view::npos || slash == 0 || slash > 2 ||
      !digits(text.substr(0, slash)) || text.size() - slash - 1 != 2 ||
      !digits(text.substr(slash + 1))) {
    Fail(std::string(option) + ": " + Quoted(text) + " is not a month MM/YY");
  }
  // Needs no overflow check: the test above has limited both parts to two digits.
  const auto number = [](std::string_view s) {
    int value = 0;
    for (char c : s) value = value * 10 + (c - '0');
    return value;
  };
  MonthAndYear date;
  date.month = number(text.substr(0, slash));
  date.year = number(text.substr(slash + 1));
  if (date.month < 1 || date.month > 12) {
    Fail(std::string(option) + ": month " + std::string(text.substr(0, slash)) +
         " is outside 01 to 12");
  }
  return date;
}

// One period, its row texts as the extra payment screen would hold them, and how
// messages name it.
struct PeriodArg {
  std::string label;
  PeriodRow row;
};

// MM/YY-MM/YY=AMOUNT.
PeriodArg ParsePeriod(std::string_view text) {
  const std::string label = "--period " + std::string(text);
  const std::size_t equals = text.find('=');
  const std::size_t dash = text.find('-');
  // Both separators are searched from the left, and the dash must come before the equals sign: in
  // "03/05-12/06=100" the dash is at 5 and the equals sign at 11, which leaves "03/05", "12/06"
  // and "100".
  if (equals == std::string_view::npos || dash == std::string_view::npos || dash > equals) {
    Fail("--period: " + Quoted(text) + " is not MM/YY-MM/YY=AMOUNT");
  }
  const MonthAndYear from = ParseMonthYear("--period", text.substr(0, dash));
  const MonthAndYear to = ParseMonthYear("--period", text.substr(dash + 1, equals - dash - 1));
  const std::string_view amount = text.substr(equals + 1);
  // Called only for its checks; the row keeps the amount as typed, since it holds texts and not
  // numbers. An amount of 0 passes here and is left to CheckPeriodRow in BuildJob.
  ParseLimited("--period", amount, 2, 0, 99999.99, "0 to 99999.99");
  PeriodArg period;
  period.label = label;
  period.row = {TwoDigits(from.month), TwoDigits(from.year), TwoDigits(to.month),
                TwoDigits(to.year), std::string(amount)};
  return period;
}

// The loan entry form as plain texts, for the schedule's reading of LOANnn.DAT and
// its loan dates.
class TextFields : public LoanEntryFields {
 public:
  TextFields() {
    // Every field starts as spaces in its full width, so one that nobody writes reads as blank.
    // Field numbers start at 1, which leaves element 0 of the array unused.
    for (int f = 1; f <= static_cast<int>(LoanField::kStartYear); ++f) {
      const auto field = static_cast<LoanField>(f);
      texts_[Index(field)] = std::string(static_cast<std::size_t>(LoanFieldWidth(field)), ' ');
    }
  }
  std::string Text(LoanField field) const override { return texts_[Index(field)]; }
  void SetText(LoanField field, std::string_view text) override {
    texts_[Index(field)] = std::string(text);
  }
  // There is no screen behind these texts, so a redraw has nothing to do.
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
    // Later errors do not replace the first code, so the message names the failure that started
    // the trouble.
    if (code_ == kNoError) code_ = code;
    return Outcome::kAbandon;
  }
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_ = kNoError;
};

// What the options and the loan's file give; nothing where they are silent.
struct Terms {
  std::optional<double> amount;
  std::optional<double> rate;  // annual percent
  std::optional<int> years;
  // Beside years these are the months left over; without years they are the whole term.
  std::optional<int> months;
  std::optional<DisplayBy> by;
  std::optional<MonthAndYear> start;
  // Filled by --extra alone; LoadLoan takes only periods from the file, no fixed extra.
  std::optional<double> extra;
  std::vector<PeriodArg> periods;
};

constexpr std::string_view kKinds = "comparison, accelerated or plain";

std::string KindName(TableKind kind) {
  switch (kind) {
    case TableKind::ComparisonTable:
      return "comparison";
    case TableKind::AcceleratedTable:
      return "accelerated";
    case TableKind::PlainTable:
      break;
  }
  return "plain";
}

// The terms and periods of LOANnn.DAT, read as the loan entry screen reads them.
Terms LoadLoan(int loan_number, FileStore& files, std::string& file_name) {
  FirstFailure errors;
  Schedule schedule(files, errors);
  TextFields fields;
  // The number has to be in its field before the load, because the form is all that LoadSchedule
  // is given to tell which loan is meant.
  fields.SetText(LoanField::kLoanNumber, TwoDigits(loan_number));
  schedule.LoadSchedule(fields);
  file_name = schedule.file_name();
  const std::string option = "--loan " + std::to_string(loan_number);
  // Tested before the error code so that a missing file gets its own message rather than a general
  // error text.
  if (schedule.file_state() == ScheduleFileState::kNotFound) {
    Fail(option + ": " + file_name + " is not in the current directory");
  }
  if (errors.code() != kNoError) {
    Fail(option + ": " + file_name + ": " + std::string(ErrorText(errors.code())));
  }
  Terms terms;
  // A blank field leaves its term empty instead of 0, so BuildJob can tell "not given" from a
  // value and say what is required.
  if (!fields.Blank(LoanField::kAmount)) {
    terms.amount = LeadingNumber(WithoutCommas(fields.Text(LoanField::kAmount)));
  }
  if (!fields.Blank(LoanField::kRate)) terms.rate = LeadingNumber(fields.Text(LoanField::kRate));
  if (!fields.Blank(LoanField::kYears)) terms.years = WholeNumber(fields.Text(LoanField::kYears));
  if (!fields.Blank(LoanField::kMonths)) terms.months = WholeNumber(fields.Text(LoanField::kMonths));
  if (!fields.Blank(LoanField::kDisplayBy)) {
    terms.by = static_cast<DisplayBy>(WholeNumber(fields.Text(LoanField::kDisplayBy)));
  }
  // A start date counts only when both halves are filled in; a month without a year is treated as
  // no start at all.
  if (!fields.Blank(LoanField::kStartMonth) && !fields.Blank(LoanField::kStartYear)) {
    terms.start = MonthAndYear{WholeNumber(fields.Text(LoanField::kStartMonth)),
                               WholeNumber(fields.Text(LoanField::kStartYear))};
  }
  const PeriodList& list = schedule.periods();
  // Slots count from 1 and end_index() is one past the last. Cleared slots can lie between used
  // ones, so they are skipped rather than ending the loop.
  for (int slot = 1; slot < list.end_index(); ++slot) {
    if (list.IsCleared(slot)) continue;
    const ExtraPaymentPeriod& period = list.slot(slot);
    const std::string& d = period.dates;
    PeriodArg arg;
    // The dates text holds two yyyymm dates in a row. "200503200612" gives from month "03", from
    // year "05", to month "12" and to year "06"; the century digits are dropped.
    arg.row = {d.substr(4, 2), d.substr(2, 2), d.substr(10, 2), d.substr(8, 2), period.amount};
    std::string amount = period.amount;
    // Trims the copy used in the label only; the row keeps the amount just as the file has it.
    amount.erase(0, amount.find_first_not_of(' '));
    arg.label = file_name + " period " + arg.row.from_month + "/" + arg.row.from_year + "-" +
                arg.row.to_month + "/" + arg.row.to_year + "=" + amount;
    terms.periods.push_back(std::move(arg));
  }
  return terms;
}

// Words a message number from CheckPeriodRow for the command line. Any number without a case of
// its own gets the last text, about missing dates.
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

struct Arguments {
  // Empty only while the arguments are being read: ReadArguments fails if no kind was given, so
  // BuildJob may dereference it.
  std::optional<TableKind> kind;
  bool csv = false;
  std::optional<int> loan;
  Terms given;
};

Arguments ReadArguments(std::span<const std::string_view> args) {
  Arguments out;
  Terms& given = out.given;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    // After "--" every word is a table kind, even with a leading dash. An empty word and a lone
    // "-" also come here and fail as unknown tables.
    if (options_end || arg.empty() || arg.front() != '-' || arg == "-") {
      if (out.kind) Fail("unexpected argument " + Quoted(arg));
      if (arg == "comparison") {
        out.kind = TableKind::ComparisonTable;
      } else if (arg == "accelerated") {
        out.kind = TableKind::AcceleratedTable;
      } else if (arg == "plain") {
        out.kind = TableKind::PlainTable;
      } else {
        Fail("unknown table " + Quoted(arg) + ": " + std::string(kKinds));
      }
      continue;
    }
    if (!arg.starts_with("--")) Fail("unrecognized option " + Quoted(arg));
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits "--rate=6.5" at the first equals sign, so a period's own one survives:
    // "--period=03/05-12/06=100" keeps "03/05-12/06=100" as its value.
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (name == "--csv") {
      if (value) Fail("--csv takes no value");
      out.csv = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {"--amount", "--rate",   "--years",
                                                   "--months", "--by",     "--start",
                                                   "--extra",  "--period", "--loan"};
    // The name is checked before a value is fetched, so a misspelt option at the end is called
    // unrecognized and not short of a value.
    bool known = false;
    for (std::string_view option : kValued) known = known || option == name;
    if (!known) Fail("unrecognized option " + Quoted(name));
    if (!value) {
      if (i + 1 >= args.size()) Fail(std::string(name) + " needs a value");
      // Takes the next word whatever it looks like, even one with leading dashes, and moves i on
      // so that the loop does not read it again as an argument.
      value = args[++i];
    }
    const std::string_view v = *value;
    if (name == "--amount") {
      given.amount = ParseLimited(name, v, 2, 1, 9999999.99, "1 to 9999999.99");
    } else if (name == "--rate") {
      given.rate = ParseLimited(name, v, 3, .001, 35, ".001 to 35");
    } else if (name == "--years") {
      given.years = ParseWhole(name, v, 1, 30);
    } else if (name == "--months") {
      given.months = ParseWhole(name, v, 1, 360);
    } else if (name == "--by") {
      if (v == "month") {
        given.by = DisplayBy::ByMonth;
      } else if (v == "year") {
        given.by = DisplayBy::ByYear;
      } else if (v == "payment") {
        given.by = DisplayBy::ByPaymentNumber;
      } else {
        Fail("--by: " + Quoted(v) + " is not month, year or payment");
      }
    } else if (name == "--start") {
      given.start = ParseMonthYear(name, v);
    } else if (name == "--extra") {
      given.extra = ParseLimited(name, v, 2, 0, 99999.99, "0 to 99999.99");
    } else if (name == "--period") {
      // Periods add up when the option is repeated; for the other valued options the last one
      // given wins.
      given.periods.push_back(ParsePeriod(v));
    } else {
      // Only --loan can arrive here, since kValued let the name through and the others are handled
      // above. An option added to kValued needs its own branch, or its value would be read as a
      // loan number.
      out.loan = ParseWhole(name, v, 0, 99);
    }
  }
  if (!out.kind) Fail("KIND is missing: " + std::string(kKinds));
  return out;
}

ReportJob BuildJob(const Arguments& args, FileStore& files) {
  const TableKind kind = *args.kind;
  const Terms& given = args.given;
  Terms loan;
  std::string file_name;
  // Without --loan these terms stay empty, and each fallback below then finds nothing.
  if (args.loan) loan = LoadLoan(*args.loan, files, file_name);
  // Where a value that nobody gave should have come from, for the message.
  const std::string from_file = args.loan ? " (" + file_name + " has none)" : "";

  const std::optional<double> amount = given.amount ? given.amount : loan.amount;
  if (!amount) Fail("--amount is required" + from_file);
  const std::optional<double> rate = given.rate ? given.rate : loan.rate;
  if (!rate) Fail("--rate is required" + from_file);
  // The term is one value: either option replaces the file's years and months.
  const bool term_given = given.years || given.months;
  // With a file of 10 years 6 months, --years 5 gives 5 years 0 months; the file's 6 months are
  // not added.
  const int years = (term_given ? given.years : loan.years).value_or(0);
  const int months = (term_given ? given.months : loan.months).value_or(0);
  if (years == 0 && months == 0) Fail("--years or --months is required" + from_file);
  // Months from 12 up are fine only as the whole term: --months 18 is accepted alone but not
  // beside --years 1.
  if (years > 0 && months > 11) Fail("--months: below 12 when --years is given");
  const DisplayBy by = given.by ? *given.by : loan.by.value_or(DisplayBy::ByMonth);
  const std::optional<MonthAndYear> start = given.start ? given.start : loan.start;
  if (!start && by != DisplayBy::ByPaymentNumber) {
    Fail("--start is required unless --by payment" + from_file);
  }

  ReportJob job;
  job.format = args.csv ? ReportFormat::kCsv : ReportFormat::kPrinted;
  job.has_start = start.has_value();
  TableRequest& rq = job.request;
  rq.kind = kind;
  rq.loan_amount = static_cast<float>(*amount);
  // Annual percent to monthly fraction: 6 percent becomes 6 / 1200 = 0.005.
  rq.monthly_rate = static_cast<float>(*rate / 1200.0);
  rq.years = static_cast<std::int16_t>(years);
  // 2 years 6 months becomes 6 + 24 = 30. The payment, the loan's end date and the listing all use
  // this total.
  rq.term_months = static_cast<std::int16_t>(months + 12 * years);
  rq.display_by = by;
  // A listing by payment number needs no start; its calendar then starts in January.
  rq.start_month = static_cast<std::int16_t>(start ? start->month : 1);
  rq.start_year = static_cast<std::int16_t>(start ? start->year : 0);

  const std::string table = "the " + KindName(kind) + " table";
  const std::vector<PeriodArg>* periods = nullptr;
  if (kind == TableKind::PlainTable) {
    // Only options are refused here. Periods in the loan file are passed over without a message,
    // so a loan saved with extras can still be listed plain.
    if (given.extra || !given.periods.empty()) {
      Fail("--extra and --period do not apply to " + table);
    }
    rq.fixed_extra = kPlainExtraMarker;
  } else {
    if (given.extra && !given.periods.empty()) Fail("--extra and --period cannot be combined");
    // Order of choice: --extra, then --period, then the file's periods. The sources are not mixed,
    // so --extra or a single --period sets aside all the file's periods.
    if (given.extra) {
      if (*given.extra == 0) Fail("--extra: " + table + " needs an extra above 0");
      rq.fixed_extra = static_cast<float>(*given.extra);
    } else if (!given.periods.empty()) {
      periods = &given.periods;
    } else if (!loan.periods.empty()) {
      periods = &loan.periods;
    } else {
      Fail(table + " needs --extra, --period or a --loan file with extra payment periods");
    }
  }

  if (periods != nullptr) {
    // Needed even with --by payment, where the check above lets a missing start through: periods
    // are calendar dates and must be held against the loan's own.
    if (!start) Fail("--start is required with extra payment periods");
    if (periods->size() > static_cast<std::size_t>(PeriodList::kMaxPeriods)) {
      Fail("--period: at most " + std::to_string(PeriodList::kMaxPeriods) + " periods");
    }
    // The loan's dates as the extra payment screen gets them.
    FirstFailure unused;
    Schedule schedule(files, unused);
    TextFields fields;
    fields.SetText(LoanField::kStartMonth, TwoDigits(start->month));
    fields.SetText(LoanField::kStartYear, TwoDigits(start->year));
    std::string information, range;
    schedule.CaptureLoanHeader(fields, rq.term_months, information, range);
    // Read after CaptureLoanHeader, which is given the start fields and the term that these dates
    // depend on. Its two texts are not used here.
    const PeriodLimits limits{rq.loan_amount, schedule.start_date(), schedule.end_date()};

    PeriodList list;
    int slot = 1;
    for (const PeriodArg& period : *periods) {
      // Each row is checked before it goes into the list, so sorting and the overlap search work
      // only on accepted periods.
      if (const int message = CheckPeriodRow(period.row, limits); message != 0) {
        Fail(PeriodMessage(period, message, limits));
      }
      list.slot(slot++) = ExtraPaymentPeriod{
          SixDigits(RowFromDate(period.row)) + SixDigits(RowToDate(period.row)), period.row.amount};
    }
    // After the loop, slot is one past the last period: three periods fill 1 to 3 and the marker
    // goes to 4. It must be set before sorting, as the list has no other word of where it ends.
    list.PlaceEndMarker(slot);
    list.Sort();
    if (const int k = FindOverlap(list); k != 0) {
      // Sorting has moved the slots away from the order of the arguments, so the label is found
      // again by comparing dates and amount. If two periods are identical, both slots get the
      // label of the first.
      const auto label_of = [&](int s) {
        for (const PeriodArg& period : *periods) {
          const ExtraPaymentPeriod& p = list.slot(s);
          if (SixDigits(RowFromDate(period.row)) + SixDigits(RowToDate(period.row)) == p.dates &&
              period.row.amount == p.amount) {
            return period.label;
          }
        }
        return std::string("a period");
      };
      Fail(label_of(k) + ": overlaps " + label_of(k - 1));
    }
    // Taken from the list after sorting and the overlap check. The fixed extra stays 0 so that the
    // periods are the only extras in the request.
    rq.periods = VariableSchedule(list);
    rq.variable_schedule = true;
    rq.fixed_extra = 0;
  }

  // Amount, rate and term are all above 0 here, so there is always a payment.
  rq.monthly_payment = MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months).value_or(0);
  // Comes last because it judges the finished request, payment and periods included; the text it
  // returns is the reason for refusing.
  if (const std::optional<std::string> refused = CheckRequest(rq)) {
    Fail("this loan cannot be listed: " + *refused);
  }
  return job;
}

}  // namespace

ReportParse ParseReport(std::span<const std::string_view> args, FileStore& files) {
  ReportParse result;
  // Runs ahead of all parsing, so help is given even when other arguments are faulty. It does not
  // know which words are values, so "--amount --help" asks for help too. The first of help and
  // version decides.
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      result.status = ReportParse::Status::kHelp;
      return result;
    }
    if (arg == "--version") {
      result.status = ReportParse::Status::kVersion;
      return result;
    }
  }
  try {
    result.job = BuildJob(ReadArguments(args), files);
    result.status = ReportParse::Status::kJob;
  } catch (const UsageError& error) {
    result.status = ReportParse::Status::kError;
    result.error = error.what();
  }
  return result;
}

}  // namespace morvale
