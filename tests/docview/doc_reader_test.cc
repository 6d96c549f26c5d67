/*
 * Checks how a text is split into the lines of a document. Reading runs up to and including the
 * first line that begins with END; the outcome is a status, the lines kept, and a length rounded
 * up to full pages of 24 lines. A text without such a line, or with one beyond the capacity, gets
 * a status of its own.
 */
#include "docview/doc_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale {
namespace {

// The last line counts towards the total, so the loop writes one line fewer than asked for.
std::string Lines(int count, std::string_view last) {
  std::string text;
  for (int i = 1; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text + std::string(last) + "\r\n";
}

struct LengthCase {
  int end_line;
  int length;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << "END on " << c.end_line; }

class DocLengthTest : public ::testing::TestWithParam<LengthCase> {};

// 2000 lines need 84 pages, since 83 * 24 is only 1992, and 84 * 24 = 2016.
TEST_P(DocLengthTest, EndLineRoundsUpToWholePages) {
  const Document doc = ReadDocument(Lines(GetParam().end_line, "END"));
  EXPECT_EQ(doc.status, DocStatus::kComplete);
  EXPECT_EQ(static_cast<int>(doc.lines.size()), GetParam().end_line);
  EXPECT_EQ(doc.length, GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Cases, DocLengthTest,
                         ::testing::Values(LengthCase{1, 24}, LengthCase{23, 24},
                                           LengthCase{24, 24}, LengthCase{25, 48},
                                           LengthCase{30, 48}, LengthCase{48, 48},
                                           LengthCase{2000, 2016}));

// Capitals in the first column decide, and "ENDING" is enough. Line counts from 1 and answers an
// empty string outside the stored lines.
TEST(DocReaderTest, StopsAtTheFirstLineBeginningWithEnd) {
  const Document doc = ReadDocument("one\n  END is indented\nEnd mixed\nENDING\nlater\nEND\n");
  EXPECT_EQ(doc.status, DocStatus::kComplete);
  ASSERT_EQ(doc.lines.size(), 4u);
  EXPECT_EQ(doc.Line(2), "  END is indented");
  EXPECT_EQ(doc.Line(4), "ENDING");
  EXPECT_EQ(doc.Line(5), "");  // filler up to the page end
  EXPECT_EQ(doc.Line(0), "");
}

TEST(DocReaderTest, AcceptsEveryLineEndAndALastLineWithoutOne) {
  const Document doc = ReadDocument("a\r\nb\nc\rd\r\n\r\nEND");
  EXPECT_EQ(doc.status, DocStatus::kComplete);
  EXPECT_EQ(doc.lines, (std::vector<std::string>{"a", "b", "c", "d", "", "END"}));
}

TEST(DocReaderTest, TextWithoutEndLineIsNoDocument) {
  for (std::string_view text : {"", "\n", "one\ntwo\nEN\n", "one\n END\n"}) {
    const Document doc = ReadDocument(text);
    EXPECT_EQ(doc.status, DocStatus::kNoEndLine) << text;
    EXPECT_EQ(doc.length, 0) << text;
  }
}

// END sits one line past the capacity at the least, so it is not reached, yet the lines read so
// far are kept.
TEST(DocReaderTest, ReadingStopsAtTheCapacity) {
  for (int count : {kDocCapacity, kDocCapacity + 500}) {
    const Document doc = ReadDocument(Lines(count + 1, "END"));
    EXPECT_EQ(doc.status, DocStatus::kTruncated) << count;
    ASSERT_EQ(static_cast<int>(doc.lines.size()), kDocCapacity);
    EXPECT_EQ(doc.Line(kDocCapacity), "line 2000");
    EXPECT_EQ(doc.length, 2016);
  }
}

}  // namespace
}  // namespace morvale
