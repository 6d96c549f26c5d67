// The user guide shipped with the program must be a document the viewer can page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "docview/doc_reader.h"

namespace morvale {
namespace {

TEST(MorvalDocTest, EndsWithItsEndLineAndFitsTheScreen) {
  const char* source_dir = std::getenv("MORVALE_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr) << "MORVALE_SOURCE_DIR is not set";
  std::ifstream in(std::string(source_dir) + "/MORVAL.DOC", std::ios::binary);
  ASSERT_TRUE(in) << "MORVAL.DOC is missing from the source tree";
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  const Document doc = ReadDocument(text);
  ASSERT_EQ(doc.status, DocStatus::kComplete);
  // Nothing may follow the END line: it would never be shown.
  const std::string& last = doc.lines.back();
  EXPECT_EQ(text.substr(text.size() - last.size() - 1), last + "\n");

  int number = 0;
  for (const std::string& line : doc.lines) {
    ++number;
    EXPECT_LE(line.size(), 80u) << "line " << number;
    for (unsigned char c : line) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << number << " holds byte " << int{c};
    }
  }
}

}  // namespace
}  // namespace morvale
