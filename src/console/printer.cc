/*
 * Turns text into 80-column lines and passes them to output_. column_ and failed_ carry the state
 * between calls: Track records the result of each Write and EndJob, and column_ moves only after a
 * successful Write, so a failed call can be repeated unchanged.
 */
#include "console/printer.h"

#include <string>

namespace morvale {

ErrorCode PrinterChannel::Print(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 2);
  int column = column_;
  for (char c : text) {
    // The break waits for the next character: 80 characters from column 1 leave column 81, and
    // EndLine then sends a single "\n".
    if (column > kColumns) {
      bytes += '\n';
      column = 1;
    }
    bytes += c;
    ++column;
  }
  const ErrorCode code = Track(output_->Write(bytes));
  if (code == kNoError) column_ = column;
  return code;
}

ErrorCode PrinterChannel::EndLine() {
  const ErrorCode code = Track(output_->Write(column_ == 1 ? " \n" : "\n"));
  if (code == kNoError) column_ = 1;
  return code;
}

ErrorCode PrinterChannel::Finish() {
  // Rows that fill their 80 columns carry no line break of their own; the job still
  // ends with a complete line.
  if (column_ > 1) {
    // Success resets column_ to 1, so a retry after a failed EndJob does not end the line twice.
    if (const ErrorCode code = EndLine(); code != kNoError) return code;
  }
  return Track(output_->EndJob());
}

void PrinterChannel::Abandon() {
  output_->DropJob();
  column_ = 1;
  failed_ = false;
}

void PrinterChannel::HandOverNow() {
  if (failed_) {
    output_->DropJob();
  } else {
    output_->HandOverNow(column_ > 1 ? "\n" : "");
  }
  column_ = 1;
  failed_ = false;
}

bool FinishPrintout(PrinterChannel& printer, ErrorHandler& errors, ErrorPlace place) {
  if (WithErrorHandler(errors, place, [&] { return printer.Finish(); })) return true;
  printer.Abandon();
  return false;
}

}  // namespace morvale
