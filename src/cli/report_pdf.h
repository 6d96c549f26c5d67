// `morvale report KIND --pdf FILE [--paper letter|a4]`: the printed report as a PDF,
// page for page as the printed report breaks its pages (the text exactly as
// `report` writes it on continuous paper), then a page with the chart.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "amortization/computed_loan.h"
#include "cli/report_request.h"
#include "drawing/pdf_report.h"

namespace morvale {

// The report's options --pdf FILE and --paper letter|a4.
class PdfOptions : public MoreOptions {
 public:
  Arity Knows(std::string_view name) const override;
  std::optional<std::string> Take(std::string_view name, std::string_view value) override;

  const std::optional<std::string>& path() const { return path_; }
  Paper paper() const { return paper_; }
  // Why these options do not go with the job (--paper without --pdf, --pdf with
  // another format), or nothing.
  std::optional<std::string> Conflict(const ReportJob& job) const;

 private:
  std::optional<std::string> path_;
  Paper paper_ = Paper::kLetter;
  bool paper_given_ = false;
};

// The printed report of the job, as the lines of each printed page.
std::vector<std::vector<std::string>> PrintedPages(const ReportJob& job, const ComputedLoan& loan);

// The PDF document of the job. Throws DrawingFailed.
std::string PdfOfReport(const ReportJob& job, Paper paper);

// Writes the PDF of the job to options.path() through `files`; returns the exit
// status (0, or 1 with one line on `err`).
int WritePdfReport(const ReportJob& job, const PdfOptions& options, OutputFiles* files,
                   std::ostream& err);

}  // namespace morvale
