// The documentation file MORVAL.DOC as the viewer pages it: plain CP437 text lines up to
// and including the first line that begins with "END". Nothing after that line is read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvale {

inline constexpr std::string_view kDocFileName = "MORVAL.DOC";
// Lines on one screen page of the viewer.
inline constexpr int kDocPageLines = 24;
// The most lines kept of one document. A file that reaches it without an END line is
// shown as far as it was read (see DocStatus::kTruncated).
inline constexpr int kDocCapacity = 2000;

enum class DocStatus {
  kComplete,   // the END line was found; it is the last line kept
  kNoEndLine,  // the text ended before any END line: not a document
  kTruncated,  // kDocCapacity lines were read without an END line
};

struct Document {
  DocStatus status = DocStatus::kNoEndLine;
  // Lines 1, 2, ... of the document (lines[0] is line 1), without their line ends.
  std::vector<std::string> lines;
  // DocLength: the number of lines paged through, the last kept line's number rounded up
  // to a whole page (at least one page); 0 for kNoEndLine.
  int length = 0;

  // Line k (1-based); empty for the filler lines between the last line and length.
  std::string_view Line(int k) const;
};

// Splits text into lines (CR LF, LF or a lone CR ends a line; a last line without a
// line end still counts) and keeps them up to the END line. Never fails: any bytes are
// accepted.
Document ReadDocument(std::string_view contents);

// The last kept line's number rounded up to a multiple of kDocPageLines, at least one page.
int DocLengthFor(int last_line);

}  // namespace morvale
