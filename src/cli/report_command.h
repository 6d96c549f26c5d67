// `morvale report KIND [OPTION]...`: a loan summary or one table on standard output,
// listed by the same calculation and listing engine as the full-screen tables; its
// text is what the printer channel receives on continuous paper, CSV and JSON other
// sinks of the same rows, --pdf the printed pages in a PDF (cli/report_pdf.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "cli/command_line.h"
#include "cli/report_request.h"
#include "console/files.h"

namespace morvale {

// `args` are the words after "report".
int RunReportCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                     std::ostream& err, const CommandOutputs& outputs);

// For a parse of report or chart: its notes told, then the help, the version or the
// refusal answered with its status; nothing for a job to do.
std::optional<int> AnswerUnlessJob(const ReportParse& parsed, Command command, std::ostream& out,
                                   std::ostream& err);

}  // namespace morvale
