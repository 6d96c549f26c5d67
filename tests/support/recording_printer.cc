/*
 * Records printed bytes in one growing string, where job_start_ marks the open job; EndJob and
 * DropJob both close it by moving that mark.
 */
#include "support/recording_printer.h"

namespace morvale {

ErrorCode RecordingOutput::Write(std::string_view bytes) {
  if (fail_count_ > 0) {
    --fail_count_;
    return fail_code_;
  }
  bytes_ += bytes;
  return kNoError;
}

ErrorCode RecordingOutput::EndJob() {
  // A failed hand-over leaves the mark alone, so a later EndJob still covers the same bytes.
  if (job_fail_count_ > 0) {
    --job_fail_count_;
    return job_fail_code_;
  }
  if (bytes_.size() > job_start_) jobs_.push_back(bytes_.substr(job_start_));
  job_start_ = bytes_.size();
  return kNoError;
}

void RecordingOutput::DropJob() {
  if (bytes_.size() > job_start_) ++dropped_;
  job_start_ = bytes_.size();
}

std::vector<std::string> RecordingOutput::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (bytes_[i] == '\n') {
      lines.push_back(bytes_.substr(start, i - start));
      start = i + 1;
    }
  }
  // After "A\n" this adds an empty line.
  lines.push_back(bytes_.substr(start));
  return lines;
}

}  // namespace morvale
