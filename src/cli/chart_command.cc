#include "cli/chart_command.h"

#include <charconv>
#include <ostream>

#include "cli/command_line.h"
#include "cli/output_file.h"
#include "drawing/chart_data.h"
#include "drawing/chart_drawing.h"
#include "drawing/chart_text.h"

namespace morvale {
namespace {

class ChartOptions : public MoreOptions {
 public:
  explicit ChartOptions(ChartFiles& files) : files_(files) {}

  Arity Knows(std::string_view name) const override {
    return name == "--svg" || name == "--png" || name == "--size" ? Arity::kValued
                                                                  : Arity::kUnknown;
  }

  std::optional<std::string> Take(std::string_view name, std::string_view value) override {
    if (name == "--size") return TakeSize(value);
    if (value.empty()) return std::string(name) + " needs a file name";
    (name == "--svg" ? files_.svg : files_.png) = std::string(value);
    return std::nullopt;
  }

 private:
  // WxH, two whole numbers within the chart's limits.
  std::optional<std::string> TakeSize(std::string_view value) {
    const std::size_t x = value.find_first_of("xX");
    int width = 0, height = 0;
    const auto whole = [](std::string_view text, int& number) {
      if (text.empty() || text.size() > 6) return false;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
      return ec == std::errc{} && end == text.data() + text.size() && text.front() != '-' &&
             text.front() != '+';
    };
    if (x == std::string_view::npos || !whole(value.substr(0, x), width) ||
        !whole(value.substr(x + 1), height)) {
      return "--size: '" + std::string(value) + "' is not WIDTHxHEIGHT";
    }
    if (width < kMinChartWidth || height < kMinChartHeight || width > kMaxChartSide ||
        height > kMaxChartSide) {
      return "--size: " + std::string(value) + " is outside " + std::to_string(kMinChartWidth) +
             "x" + std::to_string(kMinChartHeight) + " to " + std::to_string(kMaxChartSide) + "x" +
             std::to_string(kMaxChartSide);
    }
    files_.width = width;
    files_.height = height;
    files_.size_given = true;
    return std::nullopt;
  }

  ChartFiles& files_;
};

}  // namespace

ChartParse ParseChart(std::span<const std::string_view> args, FileStore& files) {
  ChartParse parse;
  ChartOptions options(parse.files);
  ReportSyntax syntax;
  syntax.kind = TableKind::ComparisonTable;
  syntax.subject = "the chart";
  syntax.terms_only = true;
  syntax.more = &options;
  parse.report = ParseReport(args, files, syntax);
  if (parse.report.status == ReportParse::Status::kJob && parse.files.size_given &&
      !parse.files.png && !parse.files.svg) {
    parse.report.status = ReportParse::Status::kError;
    parse.report.error = "--size applies only with --png or --svg";
  }
  return parse;
}

int WriteChart(const ChartParse& chart, bool unicode, OutputFiles* outputs, std::ostream& out,
               std::ostream& err) {
  const ReportJob& job = chart.report.job;
  const ChartData data = ChartDataOf(job.request, job.has_start);
  const ChartFiles& files = chart.files;
  if (!files.svg && !files.png) {
    out << TextChart(data, unicode) << std::flush;
    return OutputStatus(out.good(), err, "chart");
  }
  const struct {
    const std::optional<std::string>& path;
    const char* option;
    std::string (*render)(const ChartData&, int, int);
  } kinds[] = {{files.svg, "--svg", ChartSvg}, {files.png, "--png", ChartPng}};
  for (const auto& kind : kinds) {
    if (!kind.path) continue;
    // Nowhere to write: refused before the picture is made.
    if (outputs == nullptr) {
      WriteOutputFile(outputs, "chart", kind.option, *kind.path, {}, err);
      return kExitOutputFailed;
    }
    std::string bytes;
    try {
      bytes = kind.render(data, files.width, files.height);
    } catch (const DrawingFailed& failure) {
      err << "morvale: chart: " << kind.option
          << ": the picture could not be made: " << failure.what() << '\n';
      return kExitOutputFailed;
    }
    if (!WriteOutputFile(outputs, "chart", kind.option, *kind.path, bytes, err)) {
      return kExitOutputFailed;
    }
  }
  return kExitOk;
}

}  // namespace morvale
