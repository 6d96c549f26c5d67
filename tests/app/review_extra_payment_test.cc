// Edge cases of the extra payment screen driven through the whole program: the row
// checks at their boundaries, the century pivot, the confirmations, sorting, paging
// messages and the menu question.
#include "app/review_fixture.h"

namespace morvale {
namespace {

class ReviewExtraPaymentTest : public ReviewTest {
 protected:
  // Loan 5 of `amount`, 10.5 % for 30 years from 01/92 by month, then F4.
  std::vector<std::string> Open(const std::string& amount = "100000") {
    return {"x", "1", "5{Enter}", "{Enter}", amount + "{Enter}", "10.5{Enter}", "30", "{Enter}",
            "1", "{Enter}", "01", "92", "N", "{F4}"};
  }
  void Reach(const std::vector<std::string>& keys) {
    Route(keys);
    vt_.Type("{Wait:10}");
    EXPECT_EQ(RunShell(), -1);
  }
  // Period row r (1-9) as shown: "mm/yy-mm/yy amount".
  std::string Shown(int r) const {
    const int row = 4 + 2 * r;
    return Cols(row, 10, 11) + "/" + Cols(row, 17, 18) + "-" + Cols(row, 27, 28) + "/" +
           Cols(row, 33, 34) + " " + Cols(row, 43, 51);
  }
  std::vector<std::string> Periods() const {
    std::vector<std::string> out;
    for (const ExtraPaymentPeriod& p : ctx_->loan_schedule.periods().Periods())
      out.push_back(p.dates + " " + p.amount);
    return out;
  }
};

const std::string kBlankRow = "  /  -  /            ";

// Row 1 of each case, then F10. Keys are typed field by field from row 1's from month.
TEST_F(ReviewExtraPaymentTest, RowChecksAtTheirBoundaries) {
  struct Case {
    const char* name;
    std::string loan_amount;
    std::vector<std::string> row;
    std::string message;  // "" when the row is stored
    std::string stored;
  } cases[] = {
      {"an amount and no dates", "100000", {"{Tab}{Tab}{Tab}{Tab}", "25{Enter}"},
       "AMOUNT EXTRA ENTERED WITHOUT A FROM DATE", ""},
      {"the amount equal to the loan", "90000", {"0192", "0692", "90000{Enter}"}, "",
       "199201199206 90,000.00"},
      {"just above the loan", "90000", {"0192", "0692", "90000.01{Enter}"},
       "AMOUNT EXTRA GREATER THAN PRINCIPAL", ""},
      {"the first payment to the end date", "100000", {"0192", "0122", "25{Enter}"}, "",
       "199201202201     25.00"},
      {"one month past the end date", "100000", {"0192", "0222", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ", ""},
      {"one month before the start", "100000", {"1291", "0692", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ", ""},
      {"across the century", "100000", {"1299", "0100", "25{Enter}"}, "",
       "199912200001     25.00"},
      {"back across the century", "100000", {"0100", "1299", "25{Enter}"},
       "FROM DATE GREATER THAN TO DATE", ""},
      // a year without its month is taken as it stands, far before the start
      {"a from year without its month", "100000", {"{Tab}93", "0693", "25{Enter}"},
       "FROM/DATE NOT WITHIN START DATE 01/92 AND END DATE 01/22 ", ""},
      // a month without its year is in 2000
      {"a from month without its year", "100000", {"03{Tab}", "0693", "25{Enter}"},
       "FROM DATE GREATER THAN TO DATE", ""},
  };
  for (const Case& c : cases) {
    Reach(Join(Join(Open(c.loan_amount), c.row), {"{F10}"}));
    if (c.message.empty()) {
      EXPECT_EQ(Periods(), std::vector<std::string>{c.stored}) << c.name << "\n" << Text();
      EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2") << c.name;
    } else {
      EXPECT_NE(Row(11).find(c.message), std::string::npos) << c.name << "\n" << Text();
      EXPECT_TRUE(Periods().empty()) << c.name;
      EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1") << c.name;
      EXPECT_EQ(ctx_->form_state.currentField, 1) << c.name;
    }
  }
}

TEST_F(ReviewExtraPaymentTest, RefusedLastRowOfThePage) {
  std::vector<std::string> keys = Open();
  for (int r = 1; r <= 8; ++r) {
    const std::string mm = (r < 10 ? "0" : "") + std::to_string(r);
    keys = Join(keys, {mm + "92", mm + "92", "10{Enter}"});
  }
  keys = Join(keys, {"0993", "0993", "{Enter}", "{F10}"});
  Reach(keys);
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(ctx_->form_state.currentField, 41);
  EXPECT_EQ(Periods().size(), 8u);
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
}

TEST_F(ReviewExtraPaymentTest, F4AnsweredOtherThanYesKeepsEverything) {
  const std::string file =
      "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"HOME\",\"1\",\"   \"\r\n"
      "\"199201199206\",\"    25.00\"\r\n";
  for (const char* answer : {"n", "{Enter}", "{Esc}", "Q"}) {
    files_.files()["LOAN05.DAT"] = file;
    Reach({"x", "1", "5{Enter}", "{F4}", "{Tab}{Tab}{Tab}{Tab}{Tab}", "0792", "1292", "50",
           "{F4}", answer});
    EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' ')) << answer << "\n" << Text();
    EXPECT_EQ(Cols(24, 5, 69), std::string(65, ' ')) << answer;
    EXPECT_EQ(files_.files()["LOAN05.DAT"], file) << answer;
    EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00") << answer;
    // F4 first validated the amount being left; the row itself was not stored.
    EXPECT_EQ(Shown(2), " 7/92-12/92     50.00") << answer;
    EXPECT_EQ(Periods(), std::vector<std::string>{"199201199206     25.00"}) << answer;
    EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry) << answer;
  }
  files_.files()["LOAN05.DAT"] = file;
  Reach({"x", "1", "5{Enter}", "{F4}", "{F4}", "y"});
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
  EXPECT_TRUE(Shows("ACCELERATED LOAN COMPARISON TABLE")) << Text();
  EXPECT_TRUE(Periods().empty());
}

TEST_F(ReviewExtraPaymentTest, F6SortsThePageInDateOrder) {
  Reach(Join(Open(), {"0393", "0593", "30{Enter}", "0192", "0692", "20{Enter}", "1092", "1292",
                      "25{Enter}", "{F6}"}));
  EXPECT_EQ(Shown(1), "01/92-06/92     20.00") << Text();
  EXPECT_EQ(Shown(2), "10/92-12/92     25.00");
  EXPECT_EQ(Shown(3), "03/93-05/93     30.00");
  EXPECT_EQ(Shown(4), kBlankRow);
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
  EXPECT_EQ(ctx_->form_state.currentField, 1);
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);  // sorting does not save
}

TEST_F(ReviewExtraPaymentTest, PagingMessagesAreClearedByTheNextPageKey) {
  // "ALREADY AT SCREEN 1", then F10 with a period: the message goes, page 2 opens.
  Reach(Join(Open(), {"0192", "0692", "25{Enter}", "{F9}", "{F10}"}));
  EXPECT_EQ(Cols(24, 5, 28), std::string(24, ' ')) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2");

  // On page 2, F9 with a refused row: the message, and page 2 stays.
  Reach(Join(Open(), {"0192", "0692", "25{Enter}", "{F10}", "0792", "1292", "{Enter}", "{F9}"}));
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  2");
  EXPECT_EQ(Cols(4 + 2, 3, 7), " 2   ");
  EXPECT_EQ(Periods(), std::vector<std::string>{"199201199206     25.00"});

  // "AT MAXIMUM SCREEN NUMBER" stays off the screen before page 36; "NO VALUES
  // ENTERED" is written over the cleared area.
  Reach(Join(Open(), {"{F9}", "{F10}"}));
  EXPECT_EQ(Cols(24, 5, 28), "NO VALUES ENTERED       ") << Text();
}

TEST_F(ReviewExtraPaymentTest, F2OnAnEmptyListListsTheTableWithoutExtras) {
  Reach(Join(Open(), {"{F2}"}));
  EXPECT_TRUE(Shows("Accelerated Loan Comparison")) << Text();
  EXPECT_EQ(Cols(7, 38, 46), "     0.00");
  EXPECT_EQ(files_.files()["LOAN05.DAT"],
            "\"  100,000.00\",\"10.500\",\"30\",\"199201\",\"                    \",\"1\",\"   \"\r\n");
}

TEST_F(ReviewExtraPaymentTest, F3WithARefusedRowStaysAndSavesNothing) {
  Reach(Join(Open(), {"0192", "0692", "{Enter}", "{F3}"}));
  EXPECT_TRUE(Shows("FROM OR TO DATE ENTERED WITHOUT AN AMOUNT")) << Text();
  EXPECT_EQ(ctx_->state.form_index, kExtraPaymentEntry);
  EXPECT_EQ(files_.files().count("LOAN05.DAT"), 0u);
}

TEST_F(ReviewExtraPaymentTest, EscQuestionStandsOnRowTwentyThreeColumnEight) {
  Reach(Join(Open(), {"0192", "{Esc}"}));
  EXPECT_EQ(Cols(23, 8, 40), "Do you want to Return to Menu Y/N") << Text();
  EXPECT_EQ(console_.screen().Cursor().row, 23);
  EXPECT_EQ(console_.screen().Cursor().col, 41);
  for (const char* no : {"n", "{Enter}", "{Esc}"}) {
    Reach(Join(Open(), {"0192", "{Esc}", no, "0692", "25{Enter}"}));
    EXPECT_EQ(Cols(23, 8, 77), std::string(70, ' ')) << no;
    // (the editor formats the months it validated as numbers)
    EXPECT_EQ(Shown(1), " 1/92- 6/92     25.00") << no << "\n" << Text();
  }
}

TEST_F(ReviewExtraPaymentTest, LoanInformationMessageGoesOnEnter) {
  Reach(Join(Open(), {"{F8}"}));
  ASSERT_TRUE(Shows("AMT=  100,000.00   RATE=10.500  MTHS= 360 FROM  1/92 TO 01/22")) << Text();
  Reach(Join(Open(), {"{F8}", "{Enter}"}));
  EXPECT_FALSE(Shows("AMT=")) << Text();
  EXPECT_FALSE(ctx_->state.message_shown);
}

}  // namespace
}  // namespace morvale

namespace morvale {
namespace {

// After an overlap the page starts at the slot before it while the screen number
// stays 1: F9 then goes back to slot 1 instead of refusing.
TEST_F(ReviewExtraPaymentTest, PreviousPageFromAnOverlapShownOnScreenOne) {
  const std::vector<std::string> overlap =
      Join(Open(), {"0393", "0593", "30{Enter}", "0192", "0692", "20{Enter}", "1092", "0393",
                    "25{Enter}", "{F2}"});
  Reach(overlap);
  ASSERT_EQ(Cols(6, 3, 7), " 2   ") << Text();
  // Row 2 corrected so the periods no longer overlap, then F9.
  Reach(Join(overlap, {"0493", "0593", "30{Enter}", "{F9}"}));
  EXPECT_EQ(Cols(24, 5, 23), std::string(19, ' ')) << Text();
  EXPECT_EQ(Cols(2, 54, 66), "SCREEN NBR  1");
  EXPECT_EQ(Cols(6, 3, 7), " 1   ");
  EXPECT_EQ(Shown(1), "01/92-06/92     20.00");
  EXPECT_EQ(Shown(2), "10/92-03/93     25.00");
  EXPECT_EQ(Shown(3), "04/93-05/93     30.00");
}

// From menu option 2 the extra payment screen's F2 lists the accelerated amortization
// table, and "1" there returns to that loan entry screen.
TEST_F(ReviewExtraPaymentTest, AcceleratedTableFromTheSecondLoanScreen) {
  std::vector<std::string> keys = Open();
  keys[1] = "2";
  keys = Join(keys, {"0192", "0692", "25{Enter}", "{F2}"});
  Reach(keys);
  EXPECT_FALSE(Shows("Accelerated Loan Comparison")) << Text();
  EXPECT_TRUE(Shows("Press ENTER to continue")) << Text();
  EXPECT_EQ(ctx_->state.form_index, 2);
  Reach(Join(keys, {"1"}));
  EXPECT_EQ(Cols(5, 25, 60), "  ACCELERATED AMORTIZATION TABLE    ") << Text();
  EXPECT_EQ(Cols(7, 24, 25), " 5");
  Reach(Join(keys, {"M"}));
  EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << Text();
}

}  // namespace
}  // namespace morvale
