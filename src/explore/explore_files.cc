/*
 * Reads and writes the files explore deals with, through a FileStore the caller supplies.
 * LoanFileExists and HoldsAnotherLoan look at a loan file before it is changed, and SaveChoice
 * rewrites it, keeping its loan line and replacing its extra periods. ReportFileName and
 * WriteChoiceReport name and produce the PDF. The two writers report a loan number without a file
 * name, a failed drawing or a failed write in a WriteOutcome with its message.
 */
#include "explore/explore_files.h"

#include <cmath>
#include <cstdio>

#include "cli/report_pdf.h"
#include "drawing/chart_drawing.h"
#include "explore/entry_fields.h"
#include "forms/field_text.h"
#include "schedule/loan_file.h"

namespace morvale {
namespace {

// Two YYYYMM dates run together: 202501 and 205501 give 202501205501. The 12 digits and the
// closing null fit the 16 bytes.
std::string Dates(const ExtraPeriod& period) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d%06d", period.from_date, period.to_date);
  return text;
}

std::string Why(FileStore& files, ErrorCode code) {
  const std::string& reason = files.failure_reason();
  return reason.empty() ? std::string(ErrorText(code)) : reason;
}

// A loan line's number as the loan entry screen reads it, in units of 1/scale.
long long Whole(const std::string& text, double scale) {
  // Rounding to whole units lets differently written numbers compare equal: 10.5 and 10.500 at
  // scale 1000 are both 10500.
  return std::llround(LeadingNumber(WithoutCommas(text)) * scale);
}

}  // namespace

// A file that cannot be read counts as absent, whatever the reason.
bool LoanFileExists(FileStore& files, int loan_number) {
  const std::optional<std::string> name = LoanFileName(loan_number);
  std::string bytes;
  return name && files.Read(*name, bytes) == kNoError;
}

bool HoldsAnotherLoan(FileStore& files, int loan_number, const TableRequest& rq) {
  const std::optional<std::string> name = LoanFileName(loan_number);
  std::string bytes;
  if (!name || files.Read(*name, bytes) != kNoError) return false;
  const DecodedLoanFile decoded = DecodeLoanFile(bytes);
  // Without a whole loan line there is nothing to compare, so a damaged file gives false just as a
  // missing one does; a caller still has to ask LoanFileExists before replacing it.
  if (!decoded.header || !decoded.header_fault.empty()) return false;
  const LoanFileHeader& file = *decoded.header;
  const LoanFileHeader line = LoanLineOf(rq);
  // The term as --loan reads it: the years when there are any, else the months.
  const long long years = Whole(file.years, 1);
  // A line with 30 years compares as 360 months.
  const long long term = years > 0 ? years * 12 : Whole(file.months, 1);
  return Whole(file.amount, 100) != Whole(line.amount, 100) ||
         Whole(file.rate, 1000) != Whole(line.rate, 1000) ||
         Whole(file.start_date, 1) != Whole(line.start_date, 1) || term != rq.term_months;
}

WriteOutcome SaveChoice(FileStore& files, int loan_number, const ExploreFigures& figures) {
  const std::optional<std::string> name = LoanFileName(loan_number);
  if (!name) return {false, "There is no loan number " + std::to_string(loan_number) + "."};
  std::string bytes;
  LoanFileHeader line = LoanLineOf(figures.request);
  if (files.Read(*name, bytes) == kNoError) {
    DecodedLoanFile decoded = DecodeLoanFile(bytes);
    if (decoded.header && decoded.header_fault.empty()) line = *decoded.header;
  }
  std::vector<ExtraPaymentPeriod> periods;
  const TableRequest& rq = figures.request;
  if (rq.variable_schedule) {
    for (const ExtraPeriod& p : rq.periods) {
      periods.push_back({Dates(p), PeriodAmountText(p.amount_cents)});
    }
  } else if (figures.choice.extra_cents > 0) {
    const CalendarMonth first = PaymentMonth(rq, 1);
    // One payment past the term gives the month after the last: 360 payments from 202501 end in
    // 205412, so the period runs to 205501.
    const CalendarMonth end = PaymentMonth(rq, rq.term_months + 1);
    const ExtraPeriod whole{first.year * 100 + first.month, end.year * 100 + end.month, 0,
                            figures.choice.extra_cents};
    periods.push_back({Dates(whole), PeriodAmountText(figures.choice.extra_cents)});
  }
  // With no extra the list stays empty and the file is still written, which removes the periods it
  // had.
  const ErrorCode code = files.Write(*name, EncodeLoanFile(line, periods));
  if (code != kNoError) return {false, *name + " was not saved: " + Why(files, code)};
  return {true, periods.empty() ? "Saved " + *name + " without extra payments."
                                : "Saved the extra into " + *name + "."};
}

std::string ReportFileName(const TableRequest& base, std::optional<int> loan_number) {
  if (loan_number)
    return "LOAN" + std::string(loan_number < 10 ? "0" : "") + std::to_string(*loan_number) +
           ".pdf";
  const HeaderFigures figures = HeaderFiguresOf(base);
  char name[96];
  std::snprintf(name, sizeof name, "loan-%.2f-%.3f-%d.pdf", figures.loan_amount,
                figures.annual_rate, static_cast<int>(base.term_months));
  return name;
}

WriteOutcome WriteChoiceReport(FileStore& files, const std::string& name, const std::string& folder,
                               const ExploreFigures& figures) {
  ReportJob job;
  job.request = figures.request;
  // Payments every two weeks are listed by payment, as report lists them.
  if (job.request.frequency.Monthly()) job.request.display_by = DisplayBy::ByMonth;
  job.has_start = true;
  std::string pdf;
  try {
    // The PDF is made whole in memory first, so a failed drawing leaves the store untouched.
    pdf = PdfOfReport(job, Paper::kLetter);
  } catch (const DrawingFailed& failure) {
    return {false, "The PDF could not be made: " + std::string(failure.what())};
  }
  const ErrorCode code = files.Write(name, pdf);
  if (code != kNoError) return {false, name + " was not written: " + Why(files, code)};
  return {true, "The report is in " + (folder.empty() ? name : folder + "/" + name)};
}

}  // namespace morvale
