// `morvale chart [OPTION]...`: the balance chart of a loan with and without its
// extras. The loan and extra options are those of `morvale report` (read into the
// same request); the chart's own are --svg FILE, --png FILE and --size WxH (of
// both files, default 1200x800). Without a file the chart is written as text, 80
// columns, to `out`: block characters in a UTF-8 locale, ASCII otherwise.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/report_request.h"
#include "console/files.h"

namespace morvale {

struct ChartFiles {
  std::optional<std::string> svg;
  std::optional<std::string> png;
  int width = 1200;
  int height = 800;
  bool size_given = false;
};

struct ChartParse {
  ReportParse report;  // status, and the job (a comparison request) or the message
  ChartFiles files;
};

// `args` are the words after "chart". Never throws.
ChartParse ParseChart(std::span<const std::string_view> args, FileStore& files);

// Writes the chart of a parsed job: its files through `outputs`, or the text chart
// to `out`. Returns the exit status (0, or 1 with one line on `err`).
int WriteChart(const ChartParse& chart, bool unicode, OutputFiles* outputs, std::ostream& out,
               std::ostream& err);

// `args` are the words after "chart": parsed, answered or written.
int RunChartCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                    std::ostream& err, const CommandOutputs& outputs);

}  // namespace morvale
