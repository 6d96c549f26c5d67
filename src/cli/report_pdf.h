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
struct PdfRequest {
  std::string path;
  Paper paper = Paper::kLetter;
};

// The PDF the options ask for, or nothing without --pdf. Throws UsageError for a
// value refused or options that do not go with the job (--paper without --pdf, --pdf
// with another format or with the summary).
std::optional<PdfRequest> ReadPdfOptions(const ParsedArguments& parsed, const ReportJob& job);

// The printed report of the job, as the lines of each printed page.
std::vector<std::vector<std::string>> PrintedPages(const ReportJob& job, const ComputedLoan& loan);

// The PDF document of the job. Throws DrawingFailed.
std::string PdfOfReport(const ReportJob& job, Paper paper);

// Writes the PDF of the job to pdf.path through `files`; returns the exit
// status (0, or 1 with one line on `err`).
int WritePdfReport(const ReportJob& job, const PdfRequest& pdf, OutputFiles* files,
                   std::ostream& err);

}  // namespace morvale
