/*
 * Checks the loan file format on strings alone, with no file store or screen: file names,
 * encoding, splitting a line into items, and decoding. DecodeLoanFile reports two things apart
 * from each other: the loan line, as a header or a fault text, and the period lines, as a list of
 * those kept and a count of those dropped. A fault in one period line does not stop the reading of
 * the next. Several tests feed encoded bytes back to the decoder, so a change to the quoting rules
 * has to be made on both sides.
 */
#include "schedule/loan_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvale {

// Has to match the definition in the other test file token for token: inline functions of the same
// name in one namespace must be identical when they end up in one program.
inline void PrintTo(const DroppedLine& d, std::ostream* out) {
  *out << "{" << d.line << ", " << d.last_line << ", \"" << d.why << "\"}";
}

namespace {

using Items = std::vector<std::string>;

// A loan with its term in years alone, so the months text is three blanks. Blanks count as content
// here and have to survive a round trip.
const LoanFileHeader kHeader{"  100,000.00",         "10.500", "30", "199211",
                             "MAIN STREET HOUSE   ", "1",      "   "};

// The name has room for two digits, so 0 to 99 give a name, padded with a zero, and numbers on
// either side give none rather than a longer name.
TEST(LoanFileTest, FileNames) {
  EXPECT_EQ(LoanFileName(7), "LOAN07.DAT");
  EXPECT_EQ(LoanFileName(12), "LOAN12.DAT");
  EXPECT_EQ(LoanFileName(0), "LOAN00.DAT");
  EXPECT_EQ(LoanFileName(99), "LOAN99.DAT");
  EXPECT_EQ(LoanFileName(100), std::nullopt);
  EXPECT_EQ(LoanFileName(-1), std::nullopt);
}

TEST(LoanFileTest, EncodesQuotedItemsWithCrLfAndNoEndLine) {
  EXPECT_EQ(EncodeLoanFile(kHeader, {{"199210199303", "    25.00"}}),
            "\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"MAIN STREET HOUSE   \",\"1\","
            "\"   \"\r\n"
            "\"199210199303\",\"    25.00\"\r\n");
  // Empty texts still get their quotes and commas, so the loan line keeps its seven items.
  EXPECT_EQ(EncodeLoanFile(LoanFileHeader{}, {}), "\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

// The format has no way to escape a quote, so the encoder replaces it with an apostrophe. CR and
// LF become one space each, which is why two spaces stand before the X. The comma can stay because
// it is inside quotes.
TEST(LoanFileTest, QuotesAndLineBreaksInTextsCannotBreakTheFile) {
  LoanFileHeader header = kHeader;
  header.description = "2ND \"LOAN\",\r\nX";
  const std::string bytes = EncodeLoanFile(header, {{"199210199303", "    25.00"}});
  EXPECT_NE(bytes.find("\"2ND 'LOAN',  X\""), std::string::npos);
  const DecodedLoanFile back = DecodeLoanFile(bytes);
  ASSERT_TRUE(back.header);
  EXPECT_EQ(back.header->description, "2ND 'LOAN',  X");
  EXPECT_EQ(back.header->months, "   ");
  EXPECT_EQ(back.periods.size(), 1u);
}

TEST(LoanFileTest, NulInATextIsWrittenAsASpace) {
  LoanFileHeader header = kHeader;
  // The length is given because a string built from the literal alone would end at the NUL. The
  // encoder has to replace it, as the decoder refuses a loan line that holds one.
  header.description = std::string("A\0B", 3);
  const DecodedLoanFile back = DecodeLoanFile(EncodeLoanFile(header, {}));
  EXPECT_EQ(back.header_fault, "");
  ASSERT_TRUE(back.header);
  EXPECT_EQ(back.header->description, "A B");
}

TEST(LoanFileTest, RoundTripKeepsEveryText) {
  const std::vector<ExtraPaymentPeriod> periods = {{"199211199303", "    25.00"},
                                                   {"199306199312", " 1,500.00"}};
  const DecodedLoanFile back = DecodeLoanFile(EncodeLoanFile(kHeader, periods));
  EXPECT_EQ(back.header, kHeader);
  EXPECT_EQ(back.periods, periods);
  EXPECT_EQ(back.skipped_lines, 0);
}

// The number of items is one more than the number of commas outside quotes, so an empty line gives
// one empty item and a lone comma gives two. An open quote is no error at this level: the item
// runs to the end of the line, and refusing it is left to the decoder.
TEST(LoanFileTest, SplitsItemsByTheReadingRules) {
  struct Case {
    std::string line;
    Items items;
  };
  const Case cases[] = {
      {"\"a\",\"b\"", {"a", "b"}},
      {"\"a, b\",\" c \"", {"a, b", " c "}},  // quoted: taken unchanged
      {"  a,  b c ", {"a", "b c "}},          // unquoted: leading spaces skipped
      {"199210199303,25.00", {"199210199303", "25.00"}},
      {"\"a\"junk,b", {"a", "b"}},  // after the closing quote up to the comma: dropped
      {"\"open, to the end", {"open, to the end"}},
      {"", {""}},
      {",", {"", ""}},
      {"a,,b", {"a", "", "b"}},
      {"  \"q\"", {"q"}},
      {"x\"y\",z", {"x\"y\"", "z"}},  // a quote inside an unquoted item is kept
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLoanFileLine(c.line), c.items) << c.line;
}

TEST(LoanFileTest, AcceptsCrLfLfAndLoneCrLineEnds) {
  const std::string lines[] = {"\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"",
                               "199210199303,25.00", "\"199306199306\",\"   500.00\""};
  // Tries the three line ends with and without one after the last line, so a file whose last line
  // is not ended still yields its last period.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    for (bool last_end : {true, false}) {
      const std::string bytes = lines[0] + end + lines[1] + end + lines[2] + (last_end ? end : "");
      const DecodedLoanFile file = DecodeLoanFile(bytes);
      ASSERT_TRUE(file.header);
      EXPECT_EQ(file.header->months, "4");
      ASSERT_EQ(file.periods.size(), 2u);
      EXPECT_EQ(file.periods[0], (ExtraPaymentPeriod{"199210199303", "25.00"}));
      EXPECT_EQ(file.periods[1], (ExtraPaymentPeriod{"199306199306", "   500.00"}));
    }
  }
}

TEST(LoanFileTest, DamagedInputLoadsWhatIsSensible) {
  const std::string header = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool header;
    std::vector<ExtraPaymentPeriod> periods;
  };
  // In the case of unbalanced quotes the first item runs on to the next quote and becomes the
  // twelve digits plus a comma, which is no valid date pair. An amount with trailing blanks is cut
  // to its 9 characters, while one with too many digits is dropped. The literal with binary bytes
  // is split after \x01 because the digits that follow would otherwise be read as part of the hex
  // escape.
  const Case cases[] = {
      {"empty", "", false, {}},
      {"only a line end", "\r\n", false, {}},
      {"no header: line 1 is a period",
       "\"199210199303\",\"25.00\"\r\n",
       false,
       {{"199210199303", "25.00"}}},
      {"short header",
       "\"1\",\"2\",\"3\"\r\n\"199210199303\",\"25.00\"\r\n",
       false,
       {{"199210199303", "25.00"}}},
      {"unbalanced quotes", header + "\"199210199303,\"25.00\r\n", true, {}},
      {"period without amount", header + "\"199210199303\"\r\n", true, {{"199210199303", ""}}},
      {"short dates", header + "\"19921019930\",\"1.00\"\r\n", true, {}},
      {"month 13", header + "\"199213199303\",\"1.00\"\r\n", true, {}},
      {"to month 00", header + "\"199210199300\",\"1.00\"\r\n", true, {}},
      {"end marker written",
       header + "\"999999\",\"\"\r\n\"199210199303\",\"1.00\"\r\n",
       true,
       {{"199210199303", "1.00"}}},
      {"cleared entry", header + "\"            \",\"            \"\r\n", true, {}},
      {"amount too long", header + "\"199210199303\",\"1,000,000.00\"\r\n", true, {}},
      {"amount negative", header + "\"199210199303\",\"-5.00\"\r\n", true, {}},
      {"amount not a number", header + "\"199210199303\",\"abc\"\r\n", true, {}},
      {"amount with trailing blanks",
       header + "\"199210199303\",\"   25.00     \"\r\n",
       true,
       {{"199210199303", "   25.00 "}}},
      {"NUL and binary bytes",
       header + "\"1992" + std::string(1, '\0') +
           "\xff\x01"
           "99303\",\"1.00\"\r\n",
       true,
       {}},
      {"blank lines between periods",
       header + "\r\n\"199210199303\",\"1.00\"\r\n\r\n\"199306199306\",\"2.00\"\r\n",
       true,
       {{"199210199303", "1.00"}, {"199306199306", "2.00"}}},
  };
  for (const Case& c : cases) {
    const DecodedLoanFile file = DecodeLoanFile(c.bytes);
    EXPECT_EQ(file.header.has_value(), c.header) << c.what;
    EXPECT_EQ(file.periods, c.periods) << c.what;
  }
}

TEST(LoanFileTest, SaysWhyTheLoanLineIsNotWhole) {
  // An empty fault text means the header was taken. The first line is the loan line even when it
  // is empty, so the second case does not search further down. The length of 35 in the last case
  // counts the NUL and the CR LF.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the file is empty"},
      {"\r\n\"199210199303\",\"25.00\"\r\n", "the loan line is empty"},
      {"\"199210199303\",\"25.00\"\r\n", "the loan line has 2 of its 7 texts"},
      {"\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\r\n", "the loan line leaves a quote open"},
      {"\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n", ""},
      {std::string("\"1\",\"2\",\"3\",\"199211\",\"D\0\",\"1\",\"4\"\r\n", 35),
       "the loan line holds a NUL byte"},
  };
  for (const auto& [bytes, fault] : cases)
    EXPECT_EQ(DecodeLoanFile(bytes).header_fault, fault) << bytes;
}

TEST(LoanFileTest, DroppedLinesAreCountedAndNamedButBlankLinesAreNot) {
  std::string bytes = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  bytes += "\"19921019930\",\"1.00\"\r\n";   // 2
  bytes += "   \r\n\r\n";                    // 3, 4: nothing lost
  bytes += "\"999999999999\",\"1.00\"\r\n";  // 5
  bytes += "\"199210199303\",\"abc\"\r\n";   // 6
  bytes += "\"199210199303\",\"1.00\"\r\n";  // 7: read
  bytes += "\"199210199303\",\"2.00\"\r\n";  // 8: past the end of a list of 1
  bytes += "\"199210199303\",\"3.00\"\r\n";  // 9
  const DecodedLoanFile file = DecodeLoanFile(bytes, 1);
  EXPECT_EQ(file.periods.size(), 1u);
  EXPECT_EQ(file.skipped_lines, 5);
  const std::vector<DroppedLine> expected = {
      {2, 2, "dates '19921019930' are not twelve digits yyyymmyyyymm"},
      {5, 5, "dates '999999999999' are the end marker"},
      {6, 6, "amount 'abc' is not a number"},
      {8, 9, "past the last of the 1 periods"},
  };
  EXPECT_EQ(file.dropped, expected);

  // NULs are no blanks in a file: nothing the program writes holds one.
  const DecodedLoanFile nuls =
      DecodeLoanFile("\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n" + std::string(3, '\0'));
  EXPECT_EQ(nuls.dropped, (std::vector<DroppedLine>{{2, 2, "the line holds a NUL byte"}}));

  // The count stays whole when only the first drops are named.
  std::string many = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  // Each of these lines is bad in itself and gets its own entry until the limit on named drops is
  // reached. The limit keeps a badly damaged file from building a list as long as the file.
  for (int i = 0; i < 500; ++i) many += "x\r\n";
  const DecodedLoanFile lots = DecodeLoanFile(many);
  EXPECT_EQ(lots.skipped_lines, 500);
  EXPECT_EQ(lots.dropped.size(), DecodedLoanFile::kMaxNamedDrops);
}

// A period's years must fit the screen's two-digit fields, which read 65-99 as the
// 1900s and 00-64 as the 2000s; any other year is a line that cannot be read.
TEST(LoanFileTest, PeriodYearsOutsideTheTwoDigitFieldsAreNotRead) {
  const std::string header = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  // The first year out of range is the one named. In 206412206501 the from year 2064 still fits,
  // so the to year 2065 is reported; in 209901210012 both are out and 2099 is named.
  const std::pair<std::string, std::string> cases[] = {
      {"196501206412", ""},
      {"199211199303", ""},
      {"190001190012", "year 1900 is outside 1965 to 2064"},
      {"196412196501", "year 1964 is outside 1965 to 2064"},
      {"206412206501", "year 2065 is outside 1965 to 2064"},
      {"209901210012", "year 2099 is outside 1965 to 2064"},
      {"000101000112", "year 0001 is outside 1965 to 2064"},
  };
  for (const auto& [dates, why] : cases) {
    const DecodedLoanFile file = DecodeLoanFile(header + "\"" + dates + "\",\"1.00\"\r\n");
    if (why.empty()) {
      EXPECT_EQ(file.periods, (std::vector<ExtraPaymentPeriod>{{dates, "1.00"}})) << dates;
      EXPECT_EQ(file.skipped_lines, 0) << dates;
    } else {
      EXPECT_TRUE(file.periods.empty()) << dates;
      EXPECT_EQ(file.skipped_lines, 1) << dates;
      EXPECT_EQ(file.dropped, (std::vector<DroppedLine>{{2, 2, why}})) << dates;
    }
  }
}

// Without a second argument the decoder stops keeping periods at the capacity of PeriodList, so
// the result fits the list it is meant for. The surplus lines are counted, not lost without a
// trace.
TEST(LoanFileTest, ReadsAtMostTheListsWorthOfPeriods) {
  std::string bytes = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  for (int i = 0; i < 5000; ++i) bytes += "\"199210199303\",\"    25.00\"\r\n";
  const DecodedLoanFile file = DecodeLoanFile(bytes);
  EXPECT_EQ(file.periods.size(), static_cast<std::size_t>(PeriodList::kMaxPeriods));
  EXPECT_EQ(file.skipped_lines, 5000 - PeriodList::kMaxPeriods);
}

// One line has an amount of about a million digits, the other about a million empty items. Each
// has to count as a single dropped line, with reading resumed at the next line end, so that the
// good period after them is found.
TEST(LoanFileTest, VeryLongLineIsSkippedWhole) {
  std::string bytes = "\"1\",\"2\",\"3\",\"199211\",\"D\",\"1\",\"4\"\r\n";
  bytes += "\"199210199303\",\"" + std::string(1 << 20, '9') + "\"\r\n";
  bytes += std::string(1 << 20, ',') + "\r\n";
  bytes += "\"199306199306\",\"2.00\"\r\n";
  const DecodedLoanFile file = DecodeLoanFile(bytes);
  ASSERT_TRUE(file.header);
  EXPECT_EQ(file.periods, (std::vector<ExtraPaymentPeriod>{{"199306199306", "2.00"}}));
  EXPECT_EQ(file.skipped_lines, 2);
}

}  // namespace
}  // namespace morvale
