// The extra payment schedule of the loan in use: its period list, the state of its
// file LOANnn.DAT and the loan terms kept with it, and the operations the loan entry
// screen and the extra payment screen call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "schedule/loan_file.h"
#include "schedule/period_list.h"

namespace morvale {

enum class ScheduleFileState {
  kUntried,  // not looked for since the loan number field was last current
  kNotFound,
  kOpen,
  kClosed,
  kDocumentationRequested,  // a missing file is then the documentation, not a loan file
};

// The loan entry form's fields the schedule reads and fills, by their field numbers.
enum class LoanField {
  kLoanNumber = 1,  // LOANNBR
  kDescription,     // DESC
  kAmount,          // MORTAMT
  kRate,            // INTRATE
  kYears,           // YEARS
  kMonths,          // MONTHS
  kDisplayBy,       // SEL2
  kStartMonth,      // SMONTH
  kStartYear,       // SYEAR
};

// The display width of each of those fields.
int LoanFieldWidth(LoanField field);

// The loan entry form as the schedule sees it: the shell adapts its form texts.
class LoanEntryFields {
 public:
  virtual ~LoanEntryFields() = default;
  virtual std::string Text(LoanField field) const = 0;
  // The schedule passes texts exactly as wide as the field.
  virtual void SetText(LoanField field, std::string_view text) = 0;
  // Draws the texts of the fields first..last again (after SetText).
  virtual void Redraw(LoanField first, LoanField last) = 0;
};

// The two message templates that CaptureLoanHeader fills (loan information line and
// date range message); the message table of the shell starts from the same texts.
inline constexpr std::string_view kLoanInformationTemplate =
    "AMT=               RATE=        MTHS=     FROM MM/YY TO MM/YY";
inline constexpr std::string_view kDateRangeTemplate =
    "FROM/DATE NOT WITHIN START DATE MM/DD AND END DATE MM/DD ";

// Where file failures of the schedule arise, for the error handler.
inline constexpr ErrorPlace kLoadSchedulePlace = 8100;
inline constexpr ErrorPlace kSaveSchedulePlace = 8200;
inline constexpr ErrorPlace kDeleteSchedulePlace = 8300;

class ExtraPaymentSchedule {
 public:
  // Both must outlive the schedule. File failures other than a missing file go to
  // `errors` through WithErrorHandler.
  ExtraPaymentSchedule(FileStore& files, ErrorHandler& errors);

  PeriodList& periods() { return periods_; }
  const PeriodList& periods() const { return periods_; }

  ScheduleFileState file_state() const { return state_; }
  // The loan entry screen sets kUntried while the cursor is on the loan number; the
  // description screen sets kDocumentationRequested.
  void set_file_state(ScheduleFileState state) { state_ = state; }
  // Break and reset traps: a file left open counts as closed afterwards.
  void CloseFile();

  // The loan number whose periods the list holds; 0 means none, and also after a save.
  int loaded_loan_number() const { return loaded_loan_number_; }
  // The file name built by the last load ("" before the first, or for a loan number
  // outside 0..99).
  const std::string& file_name() const { return file_name_; }
  // Whether the list and the file name are those of this loan: its file was last read
  // whole, or found missing (a save keeps this, the file then holding the list). False
  // before any read, and after a read that failed or whose loan line was refused.
  bool HoldsLoan(int loan_number) const {
    return held_loan_number_ >= 0 && held_loan_number_ == loan_number;
  }

  // Kept with the list by CaptureLoanHeader (the start date also by a load): the
  // header texts written by SaveSchedule, the loan number of the header, and the start
  // and end dates as yyyymm numbers.
  const LoanFileHeader& header() const { return header_; }
  int header_loan_number() const { return header_loan_number_; }
  int start_date() const { return start_date_; }
  int end_date() const { return end_date_; }

  // Called after every editor call that leaves the cursor on the loan entry screen's
  // description. Reads the loan number from `fields`; when that loan's file is read, its
  // terms are put into the fields DESC..SYEAR, every one of them (both YEARS and
  // MONTHS; a text the file leaves blank is blank), and they are drawn again. A loan
  // line that cannot be taken whole (missing, short, a quote left open, a text its
  // field would refuse) puts nothing of the file anywhere: the fields go blank, no
  // period is taken, load_fault() says why, and the handler gets kInputPastEnd with
  // that as its reason (the end-of-file handling).
  //
  // The file is read at most once per arrival: once it has been looked for (the state
  // is no longer kUntried), further calls for the same loan number do nothing until
  // the loan number field has been current again (set_file_state(kUntried)). A loan
  // with periods in memory is never read again for the same number (unsaved edits
  // stay); after a save the next call reads the file back.
  void LoadSchedule(LoanEntryFields& fields);
  // The same load for the extra payment screen, which has no loan entry fields at
  // hand: only the periods are read; the terms captured for the screen stay.
  void LoadSchedule(int loan_number);

  // Writes the header and the periods up to the end marker to the loaded file name,
  // replacing it atomically. Returns false when the save was given up (the previous
  // file is then intact); the list stays in memory either way. On success the loaded
  // loan number becomes 0.
  bool SaveSchedule();
  // Deletes the loan's file whatever the state (a missing file is ignored); a failure
  // goes to the handler.
  void DeleteSchedule();
  void ClearSchedule() { periods_.Clear(); }
  void SortSchedule() { periods_.Sort(); }

  // F4 on the loan entry screen: keeps the header texts of `fields`, the loan number,
  // the start date (SMONTH, SYEAR) and the end date (the start month advanced by
  // `term_months`, the month after the last payment), and fills the loan information
  // line and the date range message from the templates above.
  void CaptureLoanHeader(const LoanEntryFields& fields, int term_months,
                         std::string& loan_information, std::string& date_range);

  // Of the last load: why its loan line was refused ("" when it was taken), the number
  // of period lines dropped and the first of them by line (DecodeLoanFile).
  const std::string& load_fault() const { return load_fault_; }
  int dropped_lines() const { return dropped_lines_; }
  const std::vector<DroppedLine>& dropped() const { return dropped_; }
  // The dropped lines of the last load not yet told to the user; 0 afterwards, so the
  // extra payment screen tells them once.
  int TakeUnshownDrops();

 private:
  void Load(int loan_number, LoanEntryFields* fields);
  void ApplyHeader(const LoanFileHeader& header, LoanEntryFields& fields);
  void RefuseLoanLine(LoanEntryFields& fields);
  // "LOAN07.DAT: Permission denied" for the store's last failure, or "".
  std::string FailureReason() const;

  FileStore& files_;
  ErrorHandler& errors_;
  PeriodList periods_;
  ScheduleFileState state_ = ScheduleFileState::kUntried;
  int loaded_loan_number_ = 0;
  int held_loan_number_ = -1;  // -1: none
  std::string file_name_;
  LoanFileHeader header_;
  int header_loan_number_ = 0;
  int start_date_ = 0;
  int end_date_ = 0;
  std::string load_fault_;
  std::vector<DroppedLine> dropped_;
  int dropped_lines_ = 0;
  int unshown_drops_ = 0;
};

}  // namespace morvale
