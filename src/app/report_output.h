// The output of a command-line report: the table listed by the listing engine into a
// sink of its own. The printed form is the printed report's sink writing to a stream
// through a printer channel with the line printer's rules; CSV and JSON are the
// export sinks; the summary comes from the same listing (amortization/loan_summary.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "app/report_request.h"
#include "console/printer.h"

namespace morvale {

// A printer channel writing to a stream, with the line printer's rules: 80 columns,
// a line break sent before a character would land in column 81, an empty line sent
// as one space and a line break, an unfinished line ended by Finish. Line breaks
// are "\n". A stream that fails reports kDeviceFault.
class StreamPrinter : public PrinterChannel {
 public:
  static constexpr int kColumns = 80;

  explicit StreamPrinter(std::ostream& out) : out_(out) {}

  ErrorCode Print(std::string_view text) override;
  ErrorCode EndLine() override;
  int Column() const override { return column_; }
  ErrorCode Finish() override;

 private:
  std::ostream& out_;
  int column_ = 1;
};

// The printed report of the job, exactly as the printer channel receives it on
// continuous paper. False when the stream failed.
bool WriteReport(const ReportJob& job, std::ostream& out);

// The CSV of the job (export/csv_sink.h): a header row, then one row per month of
// the listing, or one per calendar year when it is listed by year. False when the
// stream failed.
bool WriteCsv(const ReportJob& job, std::ostream& out);

// The JSON of the job: for the summary its object (export/summary_json.h); for a
// table {"summary": <that object>, "rows": [<one object per listed row>]}
// (export/json_rows_sink.h). False when the stream failed.
bool WriteJson(const ReportJob& job, std::ostream& out);

// The summary as text (export/summary_text.h). False when the stream failed.
bool WriteSummary(const ReportJob& job, std::ostream& out);

}  // namespace morvale
