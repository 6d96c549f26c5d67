#include "schedule/schedule.h"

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
  EntryLimit limit;  // numeric fields: the limits of the loan entry form
};

constexpr FieldRule kRules[] = {
    {LoanField::kLoanNumber, 2, kLoanNumberLimit}, {LoanField::kDescription, 20, {}},
    {LoanField::kAmount, 12, kLoanAmountLimit},    {LoanField::kRate, 6, kRateLimit},
    {LoanField::kYears, 2, kYearsLimit},           {LoanField::kMonths, 3, kMonthsLimit},
    {LoanField::kDisplayBy, 1, {1, 3, 0}},         {LoanField::kStartMonth, 2, kStartMonthLimit},
    {LoanField::kStartYear, 2, kStartYearLimit},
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

// The text fitted to the field, or nullopt when the field would refuse it: a number
// field takes a blank or a number within its limits, nothing else.
std::optional<std::string> NumberFieldText(LoanField field, std::string_view text) {
  const FieldRule& rule = RuleOf(field);
  std::string fitted = FitToWidth(Printable(text), static_cast<std::size_t>(rule.width));
  if (schedule_text::IsBlankText(fitted)) return fitted;
  if (!schedule_text::OnlyCharacters(fitted, " +-.,0123456789")) return std::nullopt;
  const double value = LeadingNumber(WithoutCommas(fitted));
  if (value < rule.limit.min || value > rule.limit.max) return std::nullopt;
  return fitted;
}

void SetIfValid(LoanEntryFields& fields, LoanField field, std::string_view text) {
  if (std::optional<std::string> fitted = NumberFieldText(field, text)) {
    fields.SetText(field, *fitted);
  }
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

Schedule::Schedule(FileStore& files, ErrorHandler& errors) : files_(files), errors_(errors) {}

void Schedule::CloseFile() {
  if (state_ == ScheduleFileState::kOpen) state_ = ScheduleFileState::kClosed;
}

void Schedule::LoadSchedule(LoanEntryFields& fields) {
  Load(WholeNumber(fields.Text(LoanField::kLoanNumber)), &fields);
}

void Schedule::LoadSchedule(int loan_number) { Load(loan_number, nullptr); }

void Schedule::Load(int number, LoanEntryFields* fields) {
  // Periods in memory for this loan are the user's (maybe unsaved) work; a file
  // already looked at since the loan number was current is not read again, which
  // would put its terms back over what the user is typing.
  if (number == loaded_loan_number_ &&
      (!periods_.empty() || state_ != ScheduleFileState::kUntried)) {
    return;
  }
  ClearSchedule();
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
  const bool read = WithErrorHandler(errors_, kLoadSchedulePlace, [&] {
    bytes.clear();
    const ErrorCode code = files_.Read(*name, bytes);
    if (code == kFileNotFound) {
      missing = true;
      return kNoError;
    }
    return code;
  });
  if (missing) {
    state_ = ScheduleFileState::kNotFound;
    return;
  }
  if (!read) {
    state_ = ScheduleFileState::kClosed;
    return;
  }
  const DecodedLoanFile file = DecodeLoanFile(bytes);
  if (file.header && fields != nullptr) ApplyHeader(*file.header, *fields);
  int slot = 1;
  for (const ExtraPaymentPeriod& period : file.periods) periods_.slot(slot++) = period;
  state_ = ScheduleFileState::kClosed;
  periods_.PlaceEndMarker(slot);
}

void Schedule::ApplyHeader(const LoanFileHeader& header, LoanEntryFields& fields) {
  fields.SetText(LoanField::kDescription,
                 FitToWidth(Printable(header.description),
                            static_cast<std::size_t>(LoanFieldWidth(LoanField::kDescription))));
  SetIfValid(fields, LoanField::kAmount, header.amount);
  SetIfValid(fields, LoanField::kRate, header.rate);
  {
    const std::string choice = FitToWidth(Printable(header.display_by), 1);
    if (choice == " " || choice == "1" || choice == "2" || choice == "3") {
      fields.SetText(LoanField::kDisplayBy, choice);
    }
  }
  if (LeadingNumber(header.years) > 0) {
    SetIfValid(fields, LoanField::kYears, header.years);
  } else {
    SetIfValid(fields, LoanField::kMonths, header.months);
  }
  const std::string& start = header.start_date;
  if (start.size() == 6 && schedule_text::OnlyCharacters(start, "0123456789")) {
    // A start month of 0 was a blank SMONTH (tables by payment number need none).
    const std::string month = start.substr(4, 2);
    if (month == "00") {
      fields.SetText(LoanField::kStartMonth, "  ");
    } else {
      SetIfValid(fields, LoanField::kStartMonth, month);
    }
    fields.SetText(LoanField::kStartYear, start.substr(2, 2));
    start_date_ = static_cast<int>(LeadingNumber(start));
  }
  fields.Redraw(LoanField::kDescription, LoanField::kStartYear);
}

bool Schedule::SaveSchedule() {
  state_ = ScheduleFileState::kOpen;
  std::vector<ExtraPaymentPeriod> periods = periods_.Periods();
  if (periods.size() > static_cast<std::size_t>(PeriodList::kMaxPeriods)) {
    periods.resize(PeriodList::kMaxPeriods);
  }
  const std::string bytes = EncodeLoanFile(header_, periods);
  const bool saved = WithErrorHandler(errors_, kSaveSchedulePlace, [&] {
    if (file_name_.empty()) return kBadFileName;
    return files_.Write(file_name_, bytes);
  });
  state_ = ScheduleFileState::kClosed;
  if (saved) loaded_loan_number_ = 0;
  return saved;
}

void Schedule::DeleteSchedule() {
  if (state_ == ScheduleFileState::kUntried || file_name_.empty()) return;
  WithErrorHandler(errors_, kDeleteSchedulePlace, [&] {
    const ErrorCode code = files_.Remove(file_name_);
    return code == kFileNotFound ? kNoError : code;
  });
}

void Schedule::CaptureLoanHeader(const LoanEntryFields& fields, int term_months,
                                 std::string& loan_information, std::string& date_range) {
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
