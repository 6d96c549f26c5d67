#include "app/report_output.h"

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "amortization/printed_report.h"
#include "amortization/table_listing.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/picture.h"
#include "console/printer.h"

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

// The figures of a month row are its last values: before them stand the payment
// number or the month and year of the row.
struct CsvLayout {
  std::size_t figures;
  std::vector<std::string_view> columns;
};

CsvLayout LayoutOf(TableKind kind) {
  switch (kind) {
    case TableKind::ComparisonTable:
      return {
          7,
          {"month", "date", "regular_interest", "regular_principal", "regular_balance",
           "extra_paid", "accelerated_interest", "accelerated_principal", "accelerated_balance"}};
    case TableKind::AcceleratedTable:
      return {6,
              {"month", "date", "interest", "cumulative_interest", "extra_paid", "principal",
               "cumulative_principal", "balance"}};
    case TableKind::PlainTable:
      break;
  }
  return {5,
          {"month", "date", "interest", "cumulative_interest", "principal", "cumulative_principal",
           "balance"}};
}

class CsvSink : public ListingSink {
 public:
  CsvSink(std::ostream& out, const ReportJob& job, TableKind kind)
      : out_(out), job_(job), layout_(LayoutOf(kind)) {}

  void WriteHeader() {
    std::vector<std::string> fields(layout_.columns.begin(), layout_.columns.end());
    WriteRecord(fields);
  }

  void Record(const ListingRow& row) override {
    if (row.kind != RowKind::kMonth || row.values.size() < layout_.figures) return;
    std::vector<std::string> fields;
    fields.push_back(std::to_string(row.month));
    fields.push_back(job_.has_start ? DateOf(row.month) : std::string());
    for (std::size_t i = row.values.size() - layout_.figures; i < row.values.size(); ++i) {
      fields.push_back(CsvNumber(row.values[i]));
    }
    WriteRecord(fields);
  }

 private:
  // The calendar month of payment m, counted on from the four-digit start year so
  // that a loan running past 2064 keeps its century.
  std::string DateOf(int m) const {
    const TableRequest& rq = job_.request;
    const int months = rq.start_month - 1 + (m - 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", FourDigitYear(rq.start_year) + months / 12,
                  months % 12 + 1);
    return text;
  }

  void WriteRecord(const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out_ << ',';
      out_ << CsvField(fields[i]);
    }
    out_ << "\r\n";
  }

  std::ostream& out_;
  const ReportJob& job_;
  CsvLayout layout_;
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

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvNumber(double value) {
  // The table's own report picture, wide enough for every figure, rounds the same
  // way as the table columns do.
  std::string text = FormatReport("#################.##", {value});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

bool WriteReport(const ReportJob& job, std::ostream& out) {
  const TableRequest& rq = job.request;
  NoInputTerminal terminal;
  InstantClock clock;
  Console console(terminal, clock);
  StreamOutput stream(out);
  PrinterChannel printer(stream);
  OutputFailure errors;
  PrintedReport report(console, printer, errors, rq, EffectiveKind(rq));
  report.StartReport();
  TableListing listing = ComputeTableListing(rq);
  const std::array<ListingSink*, 1> sinks{&report};
  listing.Run(sinks);
  report.Finish();
  return !errors.failed() && !report.Abandoned() && out.good();
}

bool WriteCsv(const ReportJob& job, std::ostream& out) {
  // The month rows of a listing by year are those of the listing by month.
  ReportJob monthly = job;
  if (monthly.request.display_by == DisplayBy::ByYear) {
    monthly.request.display_by = DisplayBy::ByMonth;
  }
  const TableRequest& rq = monthly.request;
  CsvSink csv(out, monthly, EffectiveKind(rq));
  csv.WriteHeader();
  TableListing listing = ComputeTableListing(rq);
  const std::array<ListingSink*, 1> sinks{&csv};
  listing.Run(sinks);
  out.flush();
  return out.good();
}

}  // namespace morvale
