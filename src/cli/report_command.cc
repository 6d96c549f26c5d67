#include "cli/report_command.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/report_output.h"
#include "cli/report_pdf.h"

namespace morvale {

std::optional<int> AnswerUnlessJob(const ReportParse& parsed, Command command, std::ostream& out,
                                   std::ostream& err) {
  const std::string name(CommandOf(command).name);
  for (const std::string& note : parsed.notes) Tell(err, name + ": " + note);
  switch (parsed.status) {
    case ReportParse::Status::kHelp:
      return WriteAnswer(out, err, CommandHelp(command), name);
    case ReportParse::Status::kVersion:
      return WriteAnswer(out, err, VersionText(), name);
    case ReportParse::Status::kError:
      return Refuse(err, name + ": " + parsed.error);
    case ReportParse::Status::kJob:
      break;
  }
  return std::nullopt;
}

int RunReportCommand(std::span<const std::string_view> args, FileStore& files, std::ostream& out,
                     std::ostream& err, const CommandOutputs& outputs) {
  ReportParse parsed = ParseReport(args, files);
  std::optional<PdfRequest> pdf;
  if (parsed.status == ReportParse::Status::kJob) {
    try {
      pdf = ReadPdfOptions(parsed.arguments, parsed.job);
    } catch (const UsageError& error) {
      parsed.status = ReportParse::Status::kError;
      parsed.error = error.what();
      parsed.notes.clear();
    }
  }
  if (const std::optional<int> answered = AnswerUnlessJob(parsed, Command::kReport, out, err)) {
    return *answered;
  }
  if (pdf) return WritePdfReport(parsed.job, *pdf, outputs.files, err);
  const ReportJob& job = parsed.job;
  bool written = false;
  switch (job.format) {
    case ReportFormat::kCsv:
      written = WriteCsv(job, out);
      break;
    case ReportFormat::kJson:
      written = WriteJson(job, out);
      break;
    case ReportFormat::kPrinted:
      written = job.summary ? WriteSummary(job, out) : WriteReport(job, out);
      break;
  }
  return OutputStatus(written, err, "report");
}

}  // namespace morvale
