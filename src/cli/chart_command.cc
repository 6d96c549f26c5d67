/*
 * Reads the chart command's words and writes the balance chart, either as text on standard output
 * or as SVG and PNG files. ParseChart gives the shared loan parser a check that also fills the
 * chart's own file settings, so loan and chart options come from the same parsed words.
 * RunChartCommand first lets AnswerUnlessJob deal with a parse that gave no job, and only then
 * calls WriteChart, which relies on the checks made while parsing.
 */
#include "cli/chart_command.h"

#include <charconv>
#include <filesystem>
#include <ostream>

#include "cli/command_line.h"
#include "cli/option_table.h"
#include "cli/option_values.h"
#include "cli/output_file.h"
#include "cli/report_command.h"
#include "drawing/chart_data.h"
#include "drawing/chart_drawing.h"
#include "drawing/chart_text.h"

namespace morvale {
namespace {

// WxH, two whole numbers within the chart's limits, into `files`.
void ReadSize(std::string_view value, ChartFiles& files) {
  const std::size_t x = value.find_first_of("xX");
  int width = 0, height = 0;
  const auto whole = [](std::string_view text, int& number) {
    // At most six characters, so the largest value, 999999, fits an int. from_chars stops at the
    // first character that is not a digit, so the end test refuses '12a' and, in '10x20x30', the
    // height text '20x30'.
    if (text.empty() || text.size() > 6) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc{} && end == text.data() + text.size() && text.front() != '-' &&
           text.front() != '+';
  };
  if (x == std::string_view::npos || !whole(value.substr(0, x), width) ||
      !whole(value.substr(x + 1), height)) {
    throw UsageError("--size: '" + std::string(value) + "' is not WIDTHxHEIGHT");
  }
  if (width < kMinChartWidth || height < kMinChartHeight || width > kMaxChartSide ||
      height > kMaxChartSide) {
    throw UsageError("--size: " + std::string(value) + " is outside " +
                     std::to_string(kMinChartWidth) + "x" + std::to_string(kMinChartHeight) +
                     " to " + std::to_string(kMaxChartSide) + "x" + std::to_string(kMaxChartSide));
  }
  // Stored only once both sides have passed. size_given is needed because width and height hold
  // defaults: a given 1200x800 would otherwise look like no --size at all.
  files.width = width;
  files.height = height;
  files.size_given = true;
}

// Whether two output names lead to one target: both standard output, or one file
// however it is spelt (through symlinks too, once it exists).
bool SameTarget(const std::string& a, const std::string& b) {
  // '-' stands for standard output, so it matches only another '-' and is not looked up as a path.
  if (a == "-" || b == "-") return a == b;
  // With an error_code a failed lookup does not throw for a file system error; the names are then
  // compared as they are spelt.
  std::error_code error;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
  if (error) return a == b;
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
  if (error) return a == b;
  return first == second;
}

ChartFiles ReadChartFiles(const ParsedArguments& parsed) {
  ChartFiles files;
  // Goes through the options in the order given, so the last value of a repeated one stands. Other
  // names are passed over here, as the loan's reader takes them.
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--size") {
      ReadSize(option.value, files);
    } else if (option.name == "--svg" || option.name == "--png") {
      if (option.value.empty()) throw UsageError(option.name + " needs a file name");
      (option.name == "--svg" ? files.svg : files.png) = option.value;
    }
  }
  return files;
}

}  // namespace

ChartParse ParseChart(std::span<const std::string_view> args, FileStore& files) {
  ChartParse parse;
  ReportArguments arguments;
  arguments.kind = TableKind::ComparisonTable;
  // The settings leave through the captured `parse`, not through the job, which this check leaves
  // alone.
  const auto check = [&](const ParsedArguments& parsed, ReportJob&) {
    parse.files = ReadChartFiles(parsed);
    if (parse.files.size_given && !parse.files.png && !parse.files.svg) {
      throw UsageError("--size applies only with --png or --svg");
    }
    if (parse.files.svg && parse.files.png && SameTarget(*parse.files.svg, *parse.files.png)) {
      throw UsageError("--svg and --png name the same file");
    }
  };
  parse.report = ParseJob(Command::kChart, args, files, arguments, {"the chart", false}, check);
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
  // SVG goes before PNG and the first failure ends the loop; an SVG already written is not taken
  // back when the PNG fails.
  for (const auto& kind : kinds) {
    if (!kind.path) continue;
    // Nowhere to write: refused before the picture is made.
    if (outputs == nullptr) {
      WriteOutputFile(outputs, "chart", kind.option, *kind.path, {}, err);
      return kExitOutputFailed;
    }
    // The picture is complete in memory before its file is touched, so a DrawingFailed never
    // reaches WriteOutputFile.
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

int RunChartCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                    std::ostream& err, const CommandOutputs& outputs) {
  const ChartParse chart = ParseChart(args, files);
  // A status here ends the command; the job in chart.report is used only when there is none.
  if (const std::optional<int> answered =
          AnswerUnlessJob(chart.report, Command::kChart, out, err)) {
    return *answered;
  }
  return WriteChart(chart, outputs.unicode, outputs.files, out, err);
}

}  // namespace morvale
