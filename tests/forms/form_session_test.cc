/*
 * Checks what loading a form by index leaves behind: the field definitions and their texts, the
 * painted screen, the current field and the texts kept between forms. Indexes 0 to 3 select the
 * menu, two loan entry forms that share kept texts, and the extra payment form. The first tests
 * compare definitions with literal values. The later ones write texts into the loaded form and
 * load again, because what is kept or put back depends on which form was loaded before and which
 * comes next.
 */
#include "forms/form_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "support/console_fixture.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

class FormSessionTest : public ConsoleFixture {
 protected:
  // The result refers to the form inside session_, not to a snapshot, so finish reading through it
  // before the next Load.
  const FormDef& Load(int index) {
    session_.LoadForm(index, console_, 0, state_);
    return session_.Form();
  }
  std::string Text(int field) const {
    return session_.Form().strings[static_cast<size_t>(field)].text;
  }
  // Writes straight into the loaded form, without keystrokes or range checks. Nothing is kept at
  // this point; the session picks the text up when a later Load leaves the loan form.
  void SetText(int field, std::string text) {
    session_.Form().strings[static_cast<size_t>(field)].text = std::move(text);
  }

  // GoogleTest builds a new fixture for each test, so the kept texts start out empty every time.
  FormSession session_;
  FormState state_;
};

TEST_F(FormSessionTest, LoanEntryFormHasItsHeaderChoicesAndKeyButtons) {
  const FormDef& form = Load(1);
  // ASSERT rather than EXPECT: the code below indexes up to 17, which would run past the end of a
  // shorter vector.
  ASSERT_EQ(form.fields.size(), 18u);
  ASSERT_EQ(form.strings.size(), 18u);
  // In entry 0, start equals the number of fields that follow it and row equals the record length
  // in bytes, here 17 and 45.
  EXPECT_EQ(form.fields[0].start, 17);
  EXPECT_EQ(form.fields[0].row, 45);
  EXPECT_EQ(form.fields[0].left, 38);
  EXPECT_TRUE(form.fields[0].IsHeader());
  EXPECT_EQ(form.fields[10].choices.View(), "N Y     ");
  EXPECT_EQ(form.fields[10].name.Trimmed(), "PRINT");
  EXPECT_EQ(form.fields[13].keyCode, -62);
  EXPECT_EQ(form.fields[13].Type(), FieldType::kKeyButton);
  EXPECT_EQ(form.fields[16].keyCode, 27);
  // An exact comparison: a bound that had been rounded through float would not equal the double
  // .001.
  EXPECT_EQ(form.fields[4].minValue, .001);
  EXPECT_EQ(form.fields[3].maxValue, 9999999.99);
  EXPECT_EQ(form.fields[7].Type(), FieldType::kPick);
  EXPECT_EQ(form.strings[0].text, "");
  EXPECT_EQ(state_.currentField, 1);
  EXPECT_EQ(console_.screen().RowText(7).substr(0, 1), " ");
  EXPECT_NE(console_.screen().RowText(7).find("Loan Description"), std::string::npos);
}

TEST_F(FormSessionTest, LoanEntryValuesLieInTheBufferInFieldOrder) {
  const FormDef& form = Load(2);
  // start and length of each value field, as the 45-byte record lays them out.
  const std::vector<std::pair<const char*, std::pair<int, int>>> layout = {
      {"LOANNBR", {1, 2}}, {"DESC", {3, 20}},   {"MORTAMT", {23, 4}}, {"INTRATE", {27, 4}},
      {"YEARS", {31, 2}},  {"MONTHS", {33, 2}}, {"SEL2", {35, 1}},    {"SMONTH", {36, 2}},
      {"SYEAR", {38, 2}},  {"PRINT", {40, 1}},  {"SSINGLE", {41, 1}}, {"AMTEXTRA", {42, 4}},
  };
  for (size_t i = 0; i < layout.size(); ++i) {
    // The layout table has no header entry, so its item i belongs to field i + 1.
    const FieldDef& f = form.fields[i + 1];
    EXPECT_EQ(f.name.Trimmed(), layout[i].first);
    EXPECT_EQ(f.start, layout[i].second.first) << layout[i].first;
    EXPECT_EQ(f.length, layout[i].second.second) << layout[i].first;
  }
  // These fields take no room in the record: their start is one past its last byte, since AMTEXTRA
  // begins at 42 and is 4 long, 42 + 4 = 46.
  for (int i = 13; i <= 17; ++i) {
    EXPECT_EQ(form.fields[static_cast<size_t>(i)].start, 46);
    EXPECT_EQ(form.fields[static_cast<size_t>(i)].length, 0);
  }
}

TEST_F(FormSessionTest, HelpTextsAreKeptLetterForLetter) {
  const FormDef& form = Load(1);
  EXPECT_EQ(form.strings[0].help, "");
  EXPECT_EQ(form.strings[3].help, "Enter your mortgage or loan amount up to  9,999,999.99 ");
  // Adjacent literals are joined with nothing between them, so the breaks in the source add no
  // characters to the expected text. Double spaces and trailing blanks do count.
  EXPECT_EQ(form.strings[6].help,
            "Enter Months of loan if years were not entered.  (i.e. if your loan is for 1 1/2 "
            "years, enter 18 "
            "for 18 months)..  Maximum months is 360.");
  EXPECT_EQ(form.strings[13].help,
            "Press F4 to bring up the variable extra payment entry screen. This screen will allow "
            "entry of "
            "amounts extra per month for for any range of months within the term of the loan.");
  EXPECT_EQ(form.strings[17].help,
            "Press F1 in any one of the entry fields for an explanation of the field.. ");
  const std::string& desc = form.strings[2].help;
  // Searching backwards from position 0 can match nowhere else, so a result of 0 means the text
  // starts with this prefix.
  EXPECT_EQ(desc.rfind("The description of your loan.  For example loan number 01 may be your 1st "
                       "mortgage for address ",
                       0),
            0u);
  EXPECT_NE(desc.find("Example Street"), std::string::npos);
  EXPECT_TRUE(desc.ends_with(".  This associates a loan number to a specific loan."));
  for (const FormStringRow& row : form.strings) EXPECT_EQ(row.spare, "");
}

TEST_F(FormSessionTest, MenuHasItsOneAnswerField) {
  const FormDef& form = Load(0);
  ASSERT_EQ(form.fields.size(), 2u);
  EXPECT_EQ(form.fields[0].row, 2);
  EXPECT_EQ(form.fields[0].left, 11);
  const FieldDef& option = form.fields[1];
  EXPECT_EQ(option.name.Trimmed(), "OPTION");
  EXPECT_EQ(option.row, 19);
  EXPECT_EQ(option.left, 40);
  EXPECT_EQ(option.Type(), FieldType::kInteger);
  EXPECT_EQ(option.minValue, 1);
  EXPECT_EQ(option.maxValue, 4);
  EXPECT_EQ(option.symbol.Trimmed(), "CHOICES");
  EXPECT_EQ(form.strings[1].help, "Select a number (1 - 4) or ESCape to exit this program. ");
}

TEST_F(FormSessionTest, ExtraPaymentFormHasNineLinesOfFiveFields) {
  const FormDef& form = Load(3);
  ASSERT_EQ(form.fields.size(), 46u);
  EXPECT_EQ(form.fields[0].row, 108);
  EXPECT_EQ(form.fields[0].left, 7);
  const char* names[] = {"MMFR", "YRFR", "MMTO", "YYTO", "AMT"};
  const int lefts[] = {10, 17, 27, 33, 43};
  const int rights[] = {11, 18, 28, 34, 51};
  for (int k = 1; k <= 9; ++k) {
    for (int j = 0; j < 5; ++j) {
      const FieldDef& f = form.fields[static_cast<size_t>(5 * k - 4 + j)];
      EXPECT_EQ(f.name.Trimmed(), names[j] + std::to_string(k));
      EXPECT_EQ(f.row, 4 + 2 * k);
      EXPECT_EQ(f.left, lefts[j]);
      EXPECT_EQ(f.right, rights[j]);
      // Each line takes 12 bytes, four 2-byte integers and a 4-byte amount. For AMT9, k = 9 and j
      // = 4 give 96 + 1 + 8 = 105, so the record ends at byte 108.
      EXPECT_EQ(f.start, 12 * (k - 1) + 1 + 2 * j);
      EXPECT_EQ(f.Type(), j == 4 ? FieldType::kSingle : FieldType::kInteger);
      EXPECT_EQ(form.strings[static_cast<size_t>(5 * k - 4 + j)].help,
                form.strings[static_cast<size_t>(1 + j)].help);
    }
  }
  const FieldDef& amt9 = form.fields[45];
  EXPECT_EQ(amt9.name.Trimmed(), "AMT9");
  EXPECT_EQ(amt9.start, 105);
  EXPECT_EQ(amt9.start + amt9.length - 1, 108);
  EXPECT_EQ(amt9.maxValue, 99999.99);
  EXPECT_EQ(amt9.decimals, 2);
  EXPECT_EQ(form.strings[5].help,
            "Amount extra to be added to the regular payment between the from and to dates ");
}

TEST_F(FormSessionTest, LoanTextsSurviveTheMenuAndComeBack) {
  Load(1);
  EXPECT_EQ(session_.KeepCount(), 0);
  // Fills all 17 fields, more than are kept, so that the cut after field 13 shows.
  for (int i = 1; i <= 17; ++i) SetText(i, "t" + std::to_string(i));
  Load(0);
  EXPECT_EQ(session_.KeepCount(), 13);
  // Kept texts count from 0 and fields from 1, so field i lies in slot i - 1.
  EXPECT_EQ(session_.SavedLoanTexts()[0], "t1");
  EXPECT_EQ(session_.SavedLoanTexts()[12], "t13");
  EXPECT_EQ(Text(1), "");  // the menu's own field starts empty
  // Form 2 receives what was typed in form 1: the two loan forms share one set of kept texts.
  Load(2);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(Text(i), "t" + std::to_string(i));
  for (int i = 14; i <= 17; ++i) EXPECT_EQ(Text(i), "");
}

TEST_F(FormSessionTest, ExtraPaymentScreenNeitherReceivesNorOverwritesTheKeptTexts) {
  Load(1);
  for (int i = 1; i <= 17; ++i) SetText(i, "loan" + std::to_string(i));
  Load(3);
  for (int i = 1; i <= 45; ++i) EXPECT_EQ(Text(i), "") << i;
  SetText(1, "01");
  Load(3);  // again over itself, as after its help screen
  EXPECT_EQ(Text(1), "");
  // Still the loan text, although field 1 of the form just replaced held "01".
  EXPECT_EQ(session_.SavedLoanTexts()[0], "loan1");
  Load(1);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(Text(i), "loan" + std::to_string(i));
  EXPECT_EQ(Text(14), "");
}

// Texts are kept on leaving for another form, not on loading the loan form over itself. The trip
// through the menu keeps "first"; the second Load(1) therefore drops "typed later" and puts
// "first" back.
TEST_F(FormSessionTest, ReloadingTheLoanFormOverItselfPutsBackOnlyWhatWasKept) {
  Load(1);
  SetText(2, "first");
  Load(0);
  Load(1);
  EXPECT_EQ(Text(2), "first");
  SetText(2, "typed later");
  Load(1);  // a reset answered Y: the form starts again from its definition
  EXPECT_EQ(Text(2), "first");
}

TEST_F(FormSessionTest, EachLoadPaintsItsScreenAndPutsTheCursorIntoFieldOne) {
  struct Case {
    int index;
    int row;
    const char* text;
  };
  for (const Case& c : {Case{0, 7, "M E N U"}, Case{1, 14, "Display Table By:"},
                        Case{2, 18, "Amount Extra"}, Case{3, 2, "EXTRA PAYMENT ENTRY"}}) {
    // Leaves a mark in the last cell and a wrong current field, so the checks below fail unless
    // the load itself repaints that corner and resets the field.
    console_.screen().Put(25, 80, '@', 0x4E);
    state_.currentField = 9;
    Load(c.index);
    EXPECT_NE(console_.screen().RowText(c.row).find(c.text), std::string::npos) << c.index;
    EXPECT_EQ(state_.currentField, 1);
    EXPECT_NE(console_.screen().At(25, 80).ch, '@');
  }
}

}  // namespace
}  // namespace morvale
