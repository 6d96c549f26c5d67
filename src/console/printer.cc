#include "console/printer.h"

namespace morvale {

bool RecordingPrinter::Failing() {
  if (fail_count_ <= 0) return false;
  --fail_count_;
  return true;
}

ErrorCode RecordingPrinter::Print(std::string_view text) {
  if (Failing()) return fail_code_;
  for (char c : text) {
    if (column_ > 80) {
      done_ += current_ + "\n";
      current_.clear();
      column_ = 1;
    }
    current_ += c;
    ++column_;
  }
  return kNoError;
}

ErrorCode RecordingPrinter::EndLine() {
  if (Failing()) return fail_code_;
  done_ += current_ + "\n";
  current_.clear();
  column_ = 1;
  return kNoError;
}

std::vector<std::string> RecordingPrinter::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < done_.size(); ++i) {
    if (done_[i] == '\n') {
      lines.push_back(done_.substr(start, i - start));
      start = i + 1;
    }
  }
  lines.push_back(current_);
  return lines;
}

}  // namespace morvale
