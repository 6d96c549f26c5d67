// The output of a command-line report: the table listed by the listing engine into a
// sink of its own. The printed form is the printed report's sink writing to a stream
// through the line printer's channel; CSV and JSON are the export sinks; the summary
// comes from the same listing (amortization/loan_summary.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "amortization/computed_loan.h"
#include "cli/report_request.h"
#include "console/printer.h"

namespace morvale {

// What the table output of the job reads of its loan: JSON the summary too.
LoanFaces TableFacesOf(const ReportJob& job);

// The printed report of the job, exactly as the printer channel receives it on
// continuous paper. False when the stream failed.
bool WriteReport(const ReportJob& job, std::ostream& out);
bool WriteReport(const ReportJob& job, std::ostream& out, const ComputedLoan& loan);
// The same into a printer output (one that also keeps where the pages end, say),
// through the line printer's channel. False when the output failed.
bool WriteReport(const ReportJob& job, PrinterOutput& output);
// The same of the job's loan computed already (the overloads below with a loan too).
bool WriteReport(const ReportJob& job, PrinterOutput& output, const ComputedLoan& loan);

// The CSV of the job (export/csv_sink.h): a header row, then one row per month of
// the listing, or one per calendar year when it is listed by year. False when the
// stream failed.
bool WriteCsv(const ReportJob& job, std::ostream& out);
bool WriteCsv(const ReportJob& job, std::ostream& out, const ComputedLoan& loan);

// The JSON of the job: for the summary its object (export/summary_json.h); for a
// table {"summary": <that object>, "rows": [<one object per listed row>]}
// (export/json_rows_sink.h). False when the stream failed.
bool WriteJson(const ReportJob& job, std::ostream& out);
// The JSON of a table from its loan computed already (for LoanFaces::kSummary at least).
bool WriteJson(const ReportJob& job, std::ostream& out, const ComputedLoan& loan);

// The summary as text (export/summary_text.h). False when the stream failed.
bool WriteSummary(const ReportJob& job, std::ostream& out);

}  // namespace morvale
