/*
 * Makes the PDF of a report and writes it to a file. ReadPdfOptions settles the path and paper
 * before any computing. PdfOfReport then computes the loan once, prints it into a PagedOutput that
 * remembers where pages end, and hands those pages and the chart's data to the PDF maker.
 * WritePdfReport turns the outcome into an exit status.
 */
#include "cli/report_pdf.h"

#include <ostream>

#include "cli/command_line.h"
#include "cli/output_file.h"
#include "cli/report_output.h"
#include "console/picture.h"
#include "drawing/chart_data.h"
#include "drawing/chart_drawing.h"
#include "export/formats.h"
#include "version.h"

namespace morvale {
namespace {

// The text of the report on continuous paper, and where each of its pages ends.
class PagedOutput : public PrinterOutput {
 public:
  // No error is reported from here, and PrintedPages takes the pages without looking at
  // WriteReport's result.
  ErrorCode Write(std::string_view bytes) override {
    text_ += bytes;
    return kNoError;
  }
  // Records the length of the text so far, which is the offset where the next page's first line
  // starts.
  void PageEnded() override { ends_.push_back(text_.size()); }

  // Cuts the text into lines and opens a new page when a line starts at or past the next recorded
  // end. With "a\nb\n" and an end at 2, "a" starts at 0 and stays on the first page, while "b"
  // starts at 2 and opens the second. An end after the last line adds no empty page, and empty
  // text gives one page without lines.
  std::vector<std::vector<std::string>> Pages() const {
    std::vector<std::vector<std::string>> pages(1);
    std::size_t next_end = 0;
    std::size_t start = 0;
    while (start < text_.size()) {
      if (next_end < ends_.size() && start >= ends_[next_end]) {
        pages.emplace_back();
        ++next_end;
      }
      std::size_t end = text_.find('\n', start);
      if (end == std::string::npos) end = text_.size();
      pages.back().push_back(text_.substr(start, end - start));
      start = end + 1;
    }
    return pages;
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

std::string TitleOf(const TableRequest& rq) {
  std::string title;
  switch (rq.kind) {
    case TableKind::ComparisonTable:
      title = "Accelerated Loan Comparison";
      break;
    case TableKind::AcceleratedTable:
      title = "Accelerated Loan Amortization Schedule";
      break;
    case TableKind::PlainTable:
      title = "Loan Amortization Schedule";
      break;
  }
  const HeaderFigures figures = HeaderFiguresOf(rq);
  // Not the table's picture: ten million (9,999,999.99 as a float) overflows it.
  const std::string amount = GroupedMoney(figures.loan_amount);
  std::string rate = FormatReport("##.###", {figures.annual_rate});
  // Drops the spaces the fixed-width picture leaves in front, so " 7.250" reads "at 7.250%".
  rate.erase(0, rate.find_first_not_of(' '));
  return title + ", " + amount + " at " + rate + "%";
}

}  // namespace

std::optional<PdfRequest> ReadPdfOptions(const ParsedArguments& parsed, const ReportJob& job) {
  std::optional<PdfRequest> pdf;
  // Kept apart from pdf because --paper may come before --pdf, and so that --paper alone can be
  // refused below. Left empty, it lets the default of PdfRequest stand.
  std::optional<Paper> paper;
  for (const GivenOption& option : parsed.options) {
    const std::string& value = option.value;
    if (option.name == "--pdf") {
      if (value.empty()) throw UsageError("--pdf needs a file name");
      if (!pdf) pdf.emplace();
      // The last --pdf given decides the path.
      pdf->path = value;
    } else if (option.name == "--paper") {
      if (value == "letter") {
        paper = Paper::kLetter;
      } else if (value == "a4" || value == "A4") {
        paper = Paper::kA4;
      } else {
        throw UsageError("--paper: '" + value + "' is not letter or a4");
      }
    }
  }
  if (paper && !pdf) throw UsageError("--paper applies only with --pdf");
  if (pdf && job.summary) {
    throw UsageError("--pdf holds the printed report of a table, not the summary");
  }
  if (pdf && job.format != ReportFormat::kPrinted) {
    throw UsageError("--pdf holds the printed report and cannot be combined with another format");
  }
  if (pdf && paper) pdf->paper = *paper;
  return pdf;
}

std::vector<std::vector<std::string>> PrintedPages(const ReportJob& job, const ComputedLoan& loan) {
  PagedOutput output;
  WriteReport(job, output, loan);
  return output.Pages();
}

std::string PdfOfReport(const ReportJob& job, Paper paper) {
  PdfReport report;
  report.title = TitleOf(job.request);
  report.creator = "morvale " MORVALE_VERSION;
  report.paper = paper;
  // The pages and the chart come from this one computation, so their figures belong to the same
  // loan.
  const ComputedLoan loan = ComputeLoan(job.request);
  report.pages = PrintedPages(job, loan);
  return PdfOf(report, ChartDataOf(loan, job.has_start));
}

int WritePdfReport(const ReportJob& job, const PdfRequest& request, OutputFiles* files,
                   std::ostream& err) {
  // Without files no PDF is made, and the status is a failure whatever WriteOutputFile returns.
  if (files == nullptr) {
    WriteOutputFile(files, "report", "--pdf", request.path, {}, err);
    return kExitOutputFailed;
  }
  std::string pdf;
  try {
    // The whole document is built in memory before WriteOutputFile is called, so a drawing that
    // fails leaves the file at request.path untouched.
    pdf = PdfOfReport(job, request.paper);
  } catch (const DrawingFailed& failure) {
    err << "morvale: report: --pdf: the PDF could not be made: " << failure.what() << '\n';
    return kExitOutputFailed;
  }
  return WriteOutputFile(files, "report", "--pdf", request.path, pdf, err) ? kExitOk
                                                                           : kExitOutputFailed;
}

}  // namespace morvale
