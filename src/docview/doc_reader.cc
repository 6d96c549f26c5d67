#include "docview/doc_reader.h"

namespace morvale {

std::string_view Document::Line(int k) const {
  if (k < 1 || k > static_cast<int>(lines.size())) return {};
  return lines[static_cast<size_t>(k - 1)];
}

int DocLengthFor(int last_line) {
  if (last_line < 1) return kDocPageLines;
  return (last_line + kDocPageLines - 1) / kDocPageLines * kDocPageLines;
}

Document ReadDocument(std::string_view contents) {
  Document doc;
  size_t pos = 0;
  while (pos < contents.size()) {
    const size_t end = contents.find_first_of("\r\n", pos);
    const std::string_view line =
        contents.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    doc.lines.emplace_back(line);
    if (end == std::string_view::npos) {
      pos = contents.size();
    } else {
      pos = end + 1;
      if (contents[end] == '\r' && pos < contents.size() && contents[pos] == '\n') ++pos;
    }
    if (line.substr(0, 3) == "END") {
      doc.status = DocStatus::kComplete;
      doc.length = DocLengthFor(static_cast<int>(doc.lines.size()));
      return doc;
    }
    if (static_cast<int>(doc.lines.size()) == kDocCapacity) {
      // The reading stops at the capacity whether or not the file goes on; what was read
      // is shown as the document rather than refused.
      doc.status = DocStatus::kTruncated;
      doc.length = DocLengthFor(kDocCapacity);
      return doc;
    }
  }
  return doc;
}

}  // namespace morvale
