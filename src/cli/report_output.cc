#include "cli/report_output.h"

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "amortization/loan_summary.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/printer.h"
#include "export/csv_sink.h"
#include "export/json_rows_sink.h"
#include "export/json_writer.h"
#include "export/summary_json.h"
#include "export/summary_text.h"
#include "listing/printed_report.h"
#include "listing/table_listing.h"

namespace morvale {
namespace {

// The console the printed report sink writes its row-25 prompts to. A report on
// continuous paper never waits for a key; should it ever try, it fails at once
// instead of waiting on a terminal nobody looks at.
class NoInputTerminal : public Terminal {
 public:
  void Present(const Screen&) override {}
  bool Poll(InputEvent&) override { return false; }
  void WaitForInput(std::chrono::milliseconds) override {
    throw std::logic_error("a command-line report waited for a key");
  }
  DisplayInfo Display() const override { return DisplayInfo{}; }
};

// A report on continuous paper has nobody to wait for: its pauses take no time.
class InstantClock : public Clock {
 public:
  Duration Now() override { return now_; }
  void SleepFor(Duration d) override { now_ += d; }

 private:
  Duration now_{};
};

// Output failures are told once and given up: the rest of the report is dropped.
class OutputFailure : public ErrorHandler {
 public:
  Outcome Handle(ErrorCode, ErrorPlace) override {
    failed_ = true;
    return Outcome::kAbandon;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

// The printed report on a stream, line breaks "\n"; the line printer's rules are the
// channel's. A stream that fails reports kDeviceFault.
class StreamOutput : public PrinterOutput {
 public:
  explicit StreamOutput(std::ostream& out) : out_(out) {}
  ErrorCode Write(std::string_view bytes) override {
    return out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ? kNoError
                                                                                : kDeviceFault;
  }
  ErrorCode EndJob() override { return out_.flush() ? kNoError : kDeviceFault; }

 private:
  std::ostream& out_;
};

}  // namespace

LoanFaces TableFacesOf(const ReportJob& job) {
  return job.format == ReportFormat::kJson ? LoanFaces::kSummary : LoanFaces::kListing;
}

bool WriteReport(const ReportJob& job, std::ostream& out) {
  StreamOutput stream(out);
  return WriteReport(job, stream) && out.good();
}

bool WriteReport(const ReportJob& job, std::ostream& out, const ComputedLoan& loan) {
  StreamOutput stream(out);
  return WriteReport(job, stream, loan) && out.good();
}

bool WriteReport(const ReportJob& job, PrinterOutput& output) {
  return WriteReport(job, output, ComputeLoan(job.request, TableFacesOf(job)));
}

bool WriteReport(const ReportJob& job, PrinterOutput& output, const ComputedLoan& loan) {
  const TableRequest& rq = job.request;
  NoInputTerminal terminal;
  InstantClock clock;
  Console console(terminal, clock);
  PrinterChannel printer(output);
  OutputFailure errors;
  PrintedReport report(console, printer, errors, rq, rq.kind);
  report.StartReport();
  TableListing listing(loan);
  const std::array<ListingSink*, 1> sinks{&report};
  listing.Run(sinks);
  report.Finish();
  return !errors.failed() && !report.Abandoned();
}

bool WriteCsv(const ReportJob& job, std::ostream& out) {
  return WriteCsv(job, out, ComputeLoan(job.request, TableFacesOf(job)));
}

bool WriteCsv(const ReportJob& job, std::ostream& out, const ComputedLoan& loan) {
  const TableRequest& rq = job.request;
  TableListing listing(loan, ListingUse::kData);
  CsvSink csv(out, rq, listing.Kind(), job.has_start);
  csv.WriteHeader();
  const std::array<ListingSink*, 1> sinks{&csv};
  listing.Run(sinks);
  out.flush();
  return out.good();
}

bool WriteJson(const ReportJob& job, std::ostream& out) {
  const TableRequest& rq = job.request;
  if (job.summary) {
    const LoanSummary summary = SummarizeLoan(rq, job.has_start);
    JsonWriter json(out, 1);
    WriteSummaryJson(json, summary);
    json.Finish();
    return out.good();
  }
  // The rows and the summary of one computation.
  return WriteJson(job, out, ComputeLoan(rq, TableFacesOf(job)));
}

bool WriteJson(const ReportJob& job, std::ostream& out, const ComputedLoan& loan) {
  const TableRequest& rq = job.request;
  TableListing listing(loan, ListingUse::kData);
  const LoanSummary summary = SummarizeLoan(listing.Loan(), job.has_start);
  JsonWriter json(out, 2);
  json.BeginObject();
  json.Key("summary");
  WriteSummaryJson(json, summary);
  json.Key("rows").BeginArray();
  JsonRowsSink rows(json, rq, listing.Kind(), job.has_start);
  const std::array<ListingSink*, 1> sinks{&rows};
  listing.Run(sinks);
  json.EndArray();
  json.EndObject();
  json.Finish();
  return out.good();
}

bool WriteSummary(const ReportJob& job, std::ostream& out) {
  out << SummaryText(SummarizeLoan(job.request, job.has_start)) << std::flush;
  return out.good();
}

}  // namespace morvale
