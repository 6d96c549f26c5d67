#include "schedule/extra_payment_schedule.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "console/entry_limits.h"
#include "forms/field_text.h"
#include "schedule/text_number.h"

namespace morvale {

using schedule_text::FitToWidth;
using schedule_text::FourDigitYear;

namespace {

struct FieldRule {
  LoanField field;
  int width;
  EntryLimit limit;        // numeric fields: the limits of the loan entry form
  std::string_view name;   // as a refusal names the file's text
  std::string_view shown;  // the limits as a refusal shows them when not LimitText's
};

constexpr FieldRule kRules[] = {
    {LoanField::kLoanNumber, 2, kLoanNumberLimit, "loan number", ""},
    {LoanField::kDescription, 20, {}, "description", ""},
    {LoanField::kAmount, 12, kLoanAmountLimit, "amount", ""},
    {LoanField::kRate, 6, kRateLimit, "rate", ""},
    {LoanField::kYears, 2, kYearsLimit, "years", ""},
    {LoanField::kMonths, 3, kMonthsLimit, "months", ""},
    {LoanField::kDisplayBy, 1, {1, 3, 0}, "display choice", ""},
    {LoanField::kStartMonth, 2, kStartMonthLimit, "start month", "01 to 12"},
    {LoanField::kStartYear, 2, kStartYearLimit, "start year", "00 to 99"},
};

const FieldRule& RuleOf(LoanField field) { return kRules[static_cast<int>(field) - 1]; }

// Control bytes would show as stray glyphs; a file text never needs them.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return out;
}

// Why the field would refuse the file's text ("" when it takes it): a number field
// takes a blank or a number within its limits that fits its width, nothing else.
std::string NumberFieldFault(LoanField field, std::string_view text) {
  const FieldRule& rule = RuleOf(field);
  const std::string printable = Printable(text);
  const std::string fitted = FitToWidth(printable, static_cast<std::size_t>(rule.width));
  const std::string refused = std::string(rule.name) + " " + QuotedFileText(text);
  const std::size_t width = static_cast<std::size_t>(rule.width);
  if (printable.size() > width && !schedule_text::IsBlankText(printable.substr(width))) {
    return refused + " is wider than its " + std::to_string(rule.width) + " characters";
  }
  if (schedule_text::IsBlankText(fitted)) return {};
  if (!schedule_text::OnlyCharacters(fitted, " +-.,0123456789"))
    return refused + " is not a number";
  const double value = LeadingNumber(WithoutCommas(fitted));
  if (!(value >= rule.limit.min && value <= rule.limit.max)) {
    return refused + " is outside " +
           (rule.shown.empty() ? LimitText(rule.limit) : std::string(rule.shown));
  }
  return {};
}

// Why the loan line cannot be taken whole into the loan entry fields, or "".
std::string HeaderFault(const LoanFileHeader& header) {
  const std::pair<LoanField, const std::string*> numbers[] = {
      {LoanField::kAmount, &header.amount},
      {LoanField::kRate, &header.rate},
      {LoanField::kYears, &header.years},
      {LoanField::kMonths, &header.months},
  };
  for (const auto& [field, text] : numbers) {
    if (std::string fault = NumberFieldFault(field, *text); !fault.empty()) return fault;
  }
  const std::string& start = header.start_date;
  if (start.size() != 6 || !schedule_text::OnlyCharacters(start, "0123456789")) {
    return "start date " + QuotedFileText(start) + " is not six digits yyyymm";
  }
  // SYEAR keeps two digits of it: a year outside their window would become another.
  if (std::string fault = FileYearFault(start.substr(0, 4)); !fault.empty()) {
    return "start " + fault;
  }
  // A start month of 0 was a blank SMONTH (tables by payment number need none).
  if (const std::string month = start.substr(4, 2); month != "00") {
    if (std::string fault = NumberFieldFault(LoanField::kStartMonth, month); !fault.empty()) {
      return fault;
    }
  }
  const std::string choice = Printable(header.display_by);
  const std::size_t used = choice.find_last_not_of(' ');
  if (used != std::string::npos && (used > 0 || choice[0] < '1' || choice[0] > '3')) {
    return "display choice " + QuotedFileText(choice) + " is not 1, 2 or 3";
  }
  return {};
}

// Writes `text` over `s` from the 1-based position, at most `space` characters and
// never past the end of `s`; the rest of the space keeps what it held.
void Overwrite(std::string& s, std::size_t position, std::string_view text, std::size_t space) {
  const std::size_t at = position - 1;
  if (at >= s.size()) return;
  const std::size_t count = std::min({space, text.size(), s.size() - at});
  s.replace(at, count, text.substr(0, count));
}

std::string TwoDigits(int value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", ((value % 100) + 100) % 100);
  return digits;
}

}  // namespace

int LoanFieldWidth(LoanField field) { return RuleOf(field).width; }

ExtraPaymentSchedule::ExtraPaymentSchedule(FileStore& files, ErrorHandler& errors)
    : files_(files), errors_(errors) {}

void ExtraPaymentSchedule::CloseFile() {
  if (state_ == ScheduleFileState::kOpen) state_ = ScheduleFileState::kClosed;
}

void ExtraPaymentSchedule::LoadSchedule(LoanEntryFields& fields) {
  Load(WholeNumber(fields.Text(LoanField::kLoanNumber)), &fields);
}

void ExtraPaymentSchedule::LoadSchedule(int loan_number) { Load(loan_number, nullptr); }

void ExtraPaymentSchedule::Load(int number, LoanEntryFields* fields) {
  // Periods in memory for this loan are the user's (maybe unsaved) work; a file
  // already looked at since the loan number was current is not read again, which
  // would put its terms back over what the user is typing.
  if (number == loaded_loan_number_ &&
      (!periods_.empty() || state_ != ScheduleFileState::kUntried)) {
    return;
  }
  ClearSchedule();
  held_loan_number_ = -1;
  load_fault_.clear();
  dropped_.clear();
  dropped_lines_ = 0;
  unshown_drops_ = 0;
  loaded_loan_number_ = number;
  const std::optional<std::string> name = LoanFileName(number);
  file_name_ = name.value_or("");
  if (state_ == ScheduleFileState::kNotFound) return;
  if (!name) {
    state_ = ScheduleFileState::kNotFound;
    return;
  }
  state_ = ScheduleFileState::kOpen;
  std::string bytes;
  bool missing = false;
  const bool read = WithErrorHandler(
      errors_, kLoadSchedulePlace,
      [&] {
        bytes.clear();
        const ErrorCode code = files_.Read(*name, bytes);
        if (code == kFileNotFound) {
          missing = true;
          return kNoError;
        }
        return code;
      },
      [this] { return FailureReason(); });
  if (missing) {
    state_ = ScheduleFileState::kNotFound;
    held_loan_number_ = number;
    return;
  }
  if (!read) {
    state_ = ScheduleFileState::kClosed;
    return;
  }
  DecodedLoanFile file = DecodeLoanFile(bytes);
  dropped_ = std::move(file.dropped);
  dropped_lines_ = file.skipped_lines;
  unshown_drops_ = file.skipped_lines;
  if (fields != nullptr) {
    load_fault_ = file.header ? HeaderFault(*file.header) : std::string();
    if (!file.header_fault.empty()) load_fault_ = file.header_fault;
    if (!load_fault_.empty()) {
      RefuseLoanLine(*fields);
      return;
    }
    ApplyHeader(*file.header, *fields);
  }
  int slot = 1;
  for (const ExtraPaymentPeriod& period : file.periods) periods_.slot(slot++) = period;
  state_ = ScheduleFileState::kClosed;
  periods_.PlaceEndMarker(slot);
  held_loan_number_ = number;
}

// Nothing of a loan line read in part may stay on the screen: the fields go blank,
// so that no text of the loan shown before stands under this loan's number, and the
// file's periods are not taken. The user then meets the end-of-file handling.
void ExtraPaymentSchedule::RefuseLoanLine(LoanEntryFields& fields) {
  for (int f = static_cast<int>(LoanField::kDescription);
       f <= static_cast<int>(LoanField::kStartYear); ++f) {
    const auto field = static_cast<LoanField>(f);
    fields.SetText(field, std::string(static_cast<std::size_t>(LoanFieldWidth(field)), ' '));
  }
  fields.Redraw(LoanField::kDescription, LoanField::kStartYear);
  unshown_drops_ = 0;
  {
    const ReasonScope scope(errors_, file_name_ + ": " + load_fault_);
    errors_.Handle(kInputPastEnd, kLoadSchedulePlace);
  }
  state_ = ScheduleFileState::kClosed;
}

// Every text is taken, both terms included: a field the file leaves blank is blank,
// never the text of the loan shown before. HeaderFault has passed them all.
void ExtraPaymentSchedule::ApplyHeader(const LoanFileHeader& header, LoanEntryFields& fields) {
  const auto put = [&fields](LoanField field, std::string_view text) {
    fields.SetText(field,
                   FitToWidth(Printable(text), static_cast<std::size_t>(LoanFieldWidth(field))));
  };
  put(LoanField::kDescription, header.description);
  put(LoanField::kAmount, header.amount);
  put(LoanField::kRate, header.rate);
  put(LoanField::kDisplayBy, header.display_by);
  put(LoanField::kYears, header.years);
  put(LoanField::kMonths, header.months);
  const std::string& start = header.start_date;
  const std::string month = start.substr(4, 2);
  put(LoanField::kStartMonth, month == "00" ? "  " : month);
  put(LoanField::kStartYear, start.substr(2, 2));
  start_date_ = static_cast<int>(LeadingNumber(start));
  fields.Redraw(LoanField::kDescription, LoanField::kStartYear);
}

bool ExtraPaymentSchedule::SaveSchedule() {
  state_ = ScheduleFileState::kOpen;
  std::vector<ExtraPaymentPeriod> periods = periods_.Periods();
  if (periods.size() > static_cast<std::size_t>(PeriodList::kMaxPeriods)) {
    periods.resize(PeriodList::kMaxPeriods);
  }
  const std::string bytes = EncodeLoanFile(header_, periods);
  const bool saved = WithErrorHandler(
      errors_, kSaveSchedulePlace,
      [&] {
        if (file_name_.empty()) return kBadFileName;
        return files_.Write(file_name_, bytes);
      },
      [this] { return FailureReason(); });
  state_ = ScheduleFileState::kClosed;
  if (saved) loaded_loan_number_ = 0;
  return saved;
}

void ExtraPaymentSchedule::DeleteSchedule() {
  if (file_name_.empty()) return;
  WithErrorHandler(
      errors_, kDeleteSchedulePlace,
      [&] {
        const ErrorCode code = files_.Remove(file_name_);
        return code == kFileNotFound ? kNoError : code;
      },
      [this] { return FailureReason(); });
}

std::string ExtraPaymentSchedule::FailureReason() const {
  const std::string& reason = files_.failure_reason();
  return reason.empty() ? std::string() : file_name_ + ": " + reason;
}

int ExtraPaymentSchedule::TakeUnshownDrops() {
  const int count = unshown_drops_;
  unshown_drops_ = 0;
  return count;
}

void ExtraPaymentSchedule::CaptureLoanHeader(const LoanEntryFields& fields, int term_months,
                                             std::string& loan_information,
                                             std::string& date_range) {
  header_.amount = fields.Text(LoanField::kAmount);
  header_.rate = fields.Text(LoanField::kRate);
  header_.years = fields.Text(LoanField::kYears);
  header_.description = fields.Text(LoanField::kDescription);
  header_.display_by = fields.Text(LoanField::kDisplayBy);
  header_.months = fields.Text(LoanField::kMonths);
  header_loan_number_ = WholeNumber(fields.Text(LoanField::kLoanNumber));

  const std::string start_month_text = fields.Text(LoanField::kStartMonth);
  const std::string start_year_text = fields.Text(LoanField::kStartYear);
  const int start_month = WholeNumber(start_month_text);
  const int start_year = WholeNumber(start_year_text);
  start_date_ = FourDigitYear(start_year) * 100 + start_month;
  header_.start_date = std::to_string(start_date_);

  // The century comes from the four-digit start year and the years passed: turning
  // the two-digit year reached back into four digits would put the end of a loan
  // that runs past 2064 into the 1900s and refuse every period of it.
  int end_month = start_month;
  int years_passed = 0;
  const int steps = std::clamp(term_months, 0, 32767);  // a term is a 16-bit number
  for (int i = 0; i < steps; ++i) {
    if (++end_month > 12) {
      end_month = 1;
      ++years_passed;
    }
  }
  const int end_year = FourDigitYear(start_year) + years_passed;
  end_date_ = end_year * 100 + end_month;

  loan_information = kLoanInformationTemplate;
  Overwrite(loan_information, 5, header_.amount, 12);
  Overwrite(loan_information, 25, header_.rate, 6);
  Overwrite(loan_information, 39, std::to_string(term_months), 4);
  Overwrite(loan_information, 48, start_month_text, 2);
  Overwrite(loan_information, 51, start_year_text, 2);
  Overwrite(loan_information, 57, TwoDigits(end_month), 2);
  Overwrite(loan_information, 60, TwoDigits(end_year), 2);

  date_range = kDateRangeTemplate;
  Overwrite(date_range, 33, TwoDigits(start_month), 2);
  Overwrite(date_range, 36, TwoDigits(start_year), 2);
  Overwrite(date_range, 52, TwoDigits(end_month), 2);
  Overwrite(date_range, 55, TwoDigits(end_year), 2);
}

}  // namespace morvale
