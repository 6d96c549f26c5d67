/*
 * Drives ExtraPaymentSchedule through load, capture, save and delete sequences against an
 * in-memory file store, a scripted error handler and a map of field texts. A typical test puts
 * file bytes in the store, enters a loan number, which also sets the file state back to untried,
 * calls LoadSchedule and compares the field texts, the period list and the recorded failures. A
 * save writes the header last taken by CaptureLoanHeader together with the periods in memory, so
 * tests that compare whole saved files capture first. Steps within one test share the same
 * schedule object, and later steps often depend on the file state or loaded loan number left by
 * earlier ones.
 */
#include "schedule/extra_payment_schedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/memory_files.h"

namespace morvale {

// googletest finds this by argument-dependent lookup, so it has to stand in DroppedLine's own
// namespace and not in the unnamed one below. It is inline because the other test file defines the
// same function, and both may be linked into one program.
inline void PrintTo(const DroppedLine& d, std::ostream* out) {
  *out << "{" << d.line << ", " << d.last_line << ", \"" << d.why << "\"}";
}

namespace {

// The loan entry form's texts, as the shell's adapter would hold them.
class FakeLoanFields : public LoanEntryFields {
 public:
  // Gives fields 1 to 9 a blank text of their full width, as an untouched form would show. Text()
  // relies on this, since it looks up with at(), which throws for a field that has no entry.
  FakeLoanFields() {
    for (int f = 1; f <= 9; ++f) {
      const auto field = static_cast<LoanField>(f);
      texts[field] = std::string(static_cast<std::size_t>(LoanFieldWidth(field)), ' ');
    }
  }
  std::string Text(LoanField field) const override { return texts.at(field); }
  // The width check makes a test fail if the schedule hands over a text that is not padded or cut
  // to its field; a short text would otherwise pass unnoticed into the map.
  void SetText(LoanField field, std::string_view text) override {
    EXPECT_EQ(text.size(), static_cast<std::size_t>(LoanFieldWidth(field)));
    texts[field] = std::string(text);
  }
  // A load is expected to redraw the range from description to start year in one call, leaving the
  // loan number out. The counter lets tests tell a load that filled or blanked the fields from one
  // that left them alone.
  void Redraw(LoanField first, LoanField last) override {
    EXPECT_EQ(first, LoanField::kDescription);
    EXPECT_EQ(last, LoanField::kStartYear);
    ++redraws;
  }

  std::map<LoanField, std::string> texts;
  int redraws = 0;
};

// Records every failure it is handed and answers from a script (abandon when empty).
class ScriptedErrorHandler : public ErrorHandler {
 public:
  // Records the failure first, then takes the next answer from the front of the queue. With no
  // answers left it abandons, so a retry loop in the code under test ends even if a test scripts
  // too few answers. A failure without a reason adds nothing to reasons, so the indexes of seen
  // and reasons need not match.
  Outcome Handle(ErrorCode code, ErrorPlace place) override {
    seen.push_back({code, place});
    if (!reason().empty()) reasons.push_back(reason());
    if (answers.empty()) return Outcome::kAbandon;
    const Outcome answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<std::pair<ErrorCode, ErrorPlace>> seen;
  std::vector<std::string> reasons;  // those given with a failure
  std::deque<Outcome> answers;
};

// Reads a reference file from the source tree named by MORVALE_SOURCE_DIR, or from the current
// directory when that is unset. An unreadable file records a test failure and yields an empty
// string; EXPECT is used because ASSERT cannot stand in a function that returns a value.
std::string Golden(const std::string& name) {
  const char* root = std::getenv("MORVALE_SOURCE_DIR");
  const std::string path =
      std::string(root != nullptr ? root : ".") + "/tests/schedule/golden/" + name;
  // Binary mode keeps the CR LF pairs as they are on disk; text mode could turn them into LF on
  // Windows and break the byte comparisons.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A loan line with no period lines after it. The seven texts are amount, rate, years, start as
// yyyymm, description, display choice and months; here the loan starts in January 1995, runs 15
// years and has blank months.
const std::string kHeaderOnly =
    "\"   50,000.00\",\" 8.000\",\"15\",\"199501\",\"BOAT                \",\"2\",\"   \"\r\n";

class ScheduleTest : public ::testing::Test {
 protected:
  // Acts as the user typing a number and leaving the field. Without the reset to untried, a later
  // LoadSchedule for the same number can return without looking at the file again.
  void EnterLoanNumber(const std::string& number) {
    fields_.texts[LoanField::kLoanNumber] = number;
    schedule_.set_file_state(ScheduleFileState::kUntried);
  }

  MemoryFileStore files_;
  ScriptedErrorHandler errors_;
  FakeLoanFields fields_;
  // Declared after the store and the handler because members are built in declaration order and
  // destroyed in reverse, so both exist for as long as the schedule does.
  ExtraPaymentSchedule schedule_{files_, errors_};
};

// The start date 199211 is shown as two fields, month 11 and year 92, and is also kept as a number
// in start_date(). The months typed beforehand are there to be overwritten.
TEST_F(ScheduleTest, LoadFillsTheLoanEntryFieldsAndTheList) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  fields_.texts[LoanField::kMonths] = "  6";
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);

  EXPECT_EQ(fields_.texts[LoanField::kDescription], "MAIN STREET HOUSE   ");
  EXPECT_EQ(fields_.texts[LoanField::kAmount], "  100,000.00");
  EXPECT_EQ(fields_.texts[LoanField::kRate], "10.500");
  EXPECT_EQ(fields_.texts[LoanField::kYears], "30");
  // Both terms come from the file: its blank months blank the months typed before.
  EXPECT_EQ(fields_.texts[LoanField::kMonths], "   ");
  EXPECT_EQ(fields_.texts[LoanField::kDisplayBy], "1");
  EXPECT_EQ(fields_.texts[LoanField::kStartMonth], "11");
  EXPECT_EQ(fields_.texts[LoanField::kStartYear], "92");
  EXPECT_EQ(fields_.redraws, 1);

  const PeriodList& list = schedule_.periods();
  EXPECT_EQ(list.slot(1), (ExtraPaymentPeriod{"199211199303", "    25.00"}));
  EXPECT_EQ(list.slot(2), (ExtraPaymentPeriod{"199306199312", " 1,500.00"}));
  EXPECT_EQ(list.slot(3), (ExtraPaymentPeriod{"200101200412", "   100.00"}));
  EXPECT_TRUE(list.IsEndMarker(4));
  // Slots count from 1 and the end marker sits right after the last period, so an end index of 4
  // means three periods.
  EXPECT_EQ(list.end_index(), 4);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
  EXPECT_EQ(schedule_.loaded_loan_number(), 7);
  EXPECT_EQ(schedule_.file_name(), "LOAN07.DAT");
  EXPECT_EQ(schedule_.start_date(), 199211);
  EXPECT_TRUE(errors_.seen.empty());
}

// This loan states its term in months alone. The 25 typed earlier has to go, or the form would
// show 25 years beside the file's 120 months.
TEST_F(ScheduleTest, BlankYearsInTheFileBlankTheYearsField) {
  files_.files()["LOAN12.DAT"] = Golden("LOAN12.DAT");
  fields_.texts[LoanField::kYears] = "25";
  EnterLoanNumber("12");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(fields_.texts[LoanField::kYears], "  ");
  EXPECT_EQ(fields_.texts[LoanField::kMonths], "120");
  EXPECT_EQ(fields_.texts[LoanField::kStartMonth], "03");
  EXPECT_EQ(fields_.texts[LoanField::kStartYear], "24");
  EXPECT_TRUE(schedule_.periods().empty());
}

// Load a golden file, capture the header from the fields it filled and save: the
// bytes written are the golden bytes again.
TEST_F(ScheduleTest, GoldenFilesRoundTripByteForByte) {
  struct Case {
    const char* name;
    const char* loan_number;
    int term_months;
    const char* typed_description;  // nullptr: as loaded
  };
  const Case cases[] = {
      {"LOAN07.DAT", " 7", 360, nullptr},
      // A double quote typed into the description is written as an apostrophe.
      {"LOAN12.DAT", "12", 120, "CAR, 2ND \"LOAN\"     "},
  };
  for (const Case& c : cases) {
    MemoryFileStore files;
    // A new schedule for each case starts with nothing loaded, so the load below reads the file
    // without a call to set_file_state first.
    ExtraPaymentSchedule schedule(files, errors_);
    FakeLoanFields fields;
    const std::string golden = Golden(c.name);
    files.files()[c.name] = golden;
    fields.texts[LoanField::kLoanNumber] = c.loan_number;
    schedule.LoadSchedule(fields);
    // Has to come before the capture: SaveSchedule writes the header as captured and does not look
    // at the fields again.
    if (c.typed_description != nullptr) fields.texts[LoanField::kDescription] = c.typed_description;
    std::string information, range;
    schedule.CaptureLoanHeader(fields, c.term_months, information, range);
    // Overwrites the stored file so that a save which wrote nothing could not pass the comparison
    // with the golden bytes.
    files.files()[c.name] = "old";
    ASSERT_TRUE(schedule.SaveSchedule());
    EXPECT_EQ(files.files()[c.name], golden) << c.name;
    // A save sets the loaded number to 0, which makes the next load read the file back even for
    // the same loan.
    EXPECT_EQ(schedule.loaded_loan_number(), 0);
    EXPECT_EQ(schedule.file_state(), ScheduleFileState::kClosed);
  }
  EXPECT_TRUE(errors_.seen.empty());
}

// A loan without a file can be saved for the first time: the missing file is no error, and the
// save creates LOAN03.DAT. With no periods in memory the file ends after the loan line, with no
// end marker written.
TEST_F(ScheduleTest, EmptyListSavesTheHeaderLineOnlyAndLoadsBackEmpty) {
  EnterLoanNumber(" 3");
  schedule_.LoadSchedule(fields_);  // no file yet
  fields_.texts[LoanField::kDescription] = "BOAT                ";
  fields_.texts[LoanField::kAmount] = "   50,000.00";
  fields_.texts[LoanField::kRate] = " 8.000";
  fields_.texts[LoanField::kYears] = "15";
  fields_.texts[LoanField::kDisplayBy] = "2";
  // Typed with a blank, but written as two digits inside 199501, so it comes back from the file as
  // 01.
  fields_.texts[LoanField::kStartMonth] = " 1";
  fields_.texts[LoanField::kStartYear] = "95";
  std::string information, range;
  // The term is passed as a number of months, here 15 years times 12, beside the texts of the
  // years and months fields.
  schedule_.CaptureLoanHeader(fields_, 180, information, range);
  ASSERT_TRUE(schedule_.SaveSchedule());
  EXPECT_EQ(files_.files()["LOAN03.DAT"], kHeaderOnly);

  EnterLoanNumber(" 3");
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.periods().empty());
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
  EXPECT_EQ(fields_.texts[LoanField::kStartMonth], "01");
}

TEST_F(ScheduleTest, MissingFileGivesAnEmptyListWithoutAMessageAndIsNotLookedForAgain) {
  EnterLoanNumber(" 5");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kNotFound);
  EXPECT_TRUE(schedule_.periods().empty());
  EXPECT_TRUE(errors_.seen.empty());
  // No redraw, because a missing file leaves the fields as the user typed them, unlike a damaged
  // one, which blanks them.
  EXPECT_EQ(fields_.redraws, 0);

  // The file appears while the cursor stays on the description: not looked for.
  files_.files()["LOAN05.DAT"] = Golden("LOAN07.DAT");
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.periods().empty());
  // Back on the loan number and on to the description: looked for again.
  schedule_.set_file_state(ScheduleFileState::kUntried);
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.periods().end_index(), 4);
}

// An empty list must not be taken as a sign that nothing was read yet. If it were, each repeated
// call would load the file again and overwrite the description being typed.
TEST_F(ScheduleTest, FileWithoutPeriodsIsReadOncePerArrival) {
  files_.files()["LOAN04.DAT"] = kHeaderOnly;
  EnterLoanNumber(" 4");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(fields_.texts[LoanField::kDescription], "BOAT                ");

  // The user types a new description; the screen keeps calling while the cursor is there.
  fields_.texts[LoanField::kDescription] = "SAILING BOAT        ";
  for (int i = 0; i < 3; ++i) schedule_.LoadSchedule(fields_);
  EXPECT_EQ(fields_.texts[LoanField::kDescription], "SAILING BOAT        ");
  EXPECT_EQ(fields_.redraws, 1);

  // Entering the number again makes the file untried, and with no periods in memory it is read
  // afresh, so the typed description is replaced. The next test shows that a list holding periods
  // is kept in the same situation.
  EnterLoanNumber(" 4");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(fields_.texts[LoanField::kDescription], "BOAT                ");
}

// Going back over the loan number must not cost the user unsaved periods, so a list that belongs
// to the number entered is not replaced by the one on disk.
TEST_F(ScheduleTest, PeriodsInMemoryStayWhenTheSameLoanNumberIsLeftAgain) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  schedule_.periods().slot(1).amount = "    99.00";  // an unsaved edit
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.periods().slot(1).amount, "    99.00");

  // A different loan replaces the list.
  EnterLoanNumber(" 8");
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.periods().empty());
  // Loan 8 counts as loaded although it has no file: an empty list is the right list for it, and
  // loan 7's periods must not appear under its number.
  EXPECT_EQ(schedule_.loaded_loan_number(), 8);
}

TEST_F(ScheduleTest, AfterASaveTheFileIsReadBack) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  std::string information, range;
  schedule_.CaptureLoanHeader(fields_, 360, information, range);
  ASSERT_TRUE(schedule_.SaveSchedule());
  // Different bytes under the same name show where the list comes from afterwards: an empty list
  // can only have been read from this file, as the one in memory still had three periods.
  files_.files()["LOAN07.DAT"] = kHeaderOnly;
  schedule_.LoadSchedule(fields_);  // same number, but nothing is loaded after a save
  EXPECT_TRUE(schedule_.periods().empty());
  EXPECT_EQ(fields_.texts[LoanField::kDescription], "BOAT                ");
}

// A save that fails must lose neither side: the old file stays byte for byte, and the edited list
// and its loan number stay in memory so that the user can try again.
TEST_F(ScheduleTest, FailedSaveGoesToTheHandlerAndLeavesTheOldFile) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  schedule_.periods().slot(1).amount = "    99.00";

  // Arms a single failure. The handler has no scripted answer, so it abandons and SaveSchedule
  // returns false.
  files_.FailNext(kDiskFull);
  EXPECT_FALSE(schedule_.SaveSchedule());
  EXPECT_EQ(errors_.seen,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kDiskFull, kSaveSchedulePlace}}));
  EXPECT_EQ(files_.files()["LOAN07.DAT"], Golden("LOAN07.DAT"));
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
  EXPECT_EQ(schedule_.loaded_loan_number(), 7);
  EXPECT_EQ(schedule_.periods().slot(1).amount, "    99.00");

  // Retried after an I/O error: the second attempt writes.
  errors_.answers.push_back(ErrorHandler::Outcome::kRetry);
  files_.FailNext(kDeviceIoError);
  EXPECT_TRUE(schedule_.SaveSchedule());
  EXPECT_EQ(errors_.seen.back().first, kDeviceIoError);
  EXPECT_NE(files_.files()["LOAN07.DAT"].find("\"    99.00\""), std::string::npos);
}

// After an abandoned read the list is empty and the fields are not redrawn, so the form keeps what
// it showed. The state is closed rather than not found, because the file does exist.
TEST_F(ScheduleTest, ReadFailureGoesToTheHandlerAndLeavesAnEmptyList) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  files_.FailNext(kDeviceIoError);
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(errors_.seen,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kDeviceIoError, kLoadSchedulePlace}}));
  EXPECT_TRUE(schedule_.periods().empty());
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
  EXPECT_EQ(fields_.redraws, 0);

  // Retry reads the file.
  errors_.answers.push_back(ErrorHandler::Outcome::kRetry);
  files_.FailNext(kDiskNotReady);
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.periods().end_index(), 4);
}

// Which loan the list and file name belong to: the last read that ended with the file
// taken or found missing, kept by a save; none while a read failed or was refused.
TEST_F(ScheduleTest, HoldsTheLoanWhoseFileWasLastReadWhole) {
  // A new schedule holds no loan, not even number 0, although 0 is a loan number with a file of
  // its own, LOAN00.DAT.
  EXPECT_FALSE(schedule_.HoldsLoan(0));
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.HoldsLoan(7));
  EXPECT_FALSE(schedule_.HoldsLoan(8));

  std::string information, range;
  schedule_.CaptureLoanHeader(fields_, 360, information, range);
  ASSERT_TRUE(schedule_.SaveSchedule());
  // Two separate records: the loaded number drops to 0 so that the file is read back, while
  // HoldsLoan still answers for loan 7, whose periods and file name are unchanged by the save.
  EXPECT_EQ(schedule_.loaded_loan_number(), 0);
  EXPECT_TRUE(schedule_.HoldsLoan(7));

  EnterLoanNumber(" 8");  // no file
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.HoldsLoan(8));
  EXPECT_FALSE(schedule_.HoldsLoan(7));

  files_.FailNext(kDeviceIoError);
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  // The failed read of loan 7 also ends the hold on loan 8. Otherwise the emptied list could be
  // taken for loan 8's and saved over its file.
  EXPECT_FALSE(schedule_.HoldsLoan(7));
  EXPECT_FALSE(schedule_.HoldsLoan(8));
  EnterLoanNumber(" 7");  // read again, whole
  schedule_.LoadSchedule(fields_);
  EXPECT_TRUE(schedule_.HoldsLoan(7));

  // A loan line with one text of the seven is refused, and a refused file leaves no loan held,
  // neither this one nor the one before.
  files_.files()["LOAN09.DAT"] = "\"abc\"\r\n";
  EnterLoanNumber(" 9");
  schedule_.LoadSchedule(fields_);
  EXPECT_FALSE(schedule_.HoldsLoan(9));
  EXPECT_FALSE(schedule_.HoldsLoan(7));
}

TEST_F(ScheduleTest, DeleteSchedule) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  // Whatever the state (the cursor back on the loan number makes it untried), the
  // loan's file goes.
  for (ScheduleFileState state : {ScheduleFileState::kUntried, ScheduleFileState::kClosed,
                                  ScheduleFileState::kOpen, ScheduleFileState::kNotFound}) {
    files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
    schedule_.set_file_state(state);
    schedule_.DeleteSchedule();
    // count() is used because operator[] would add an empty entry for a name that is absent.
    EXPECT_EQ(files_.files().count("LOAN07.DAT"), 0u) << static_cast<int>(state);
  }
  schedule_.DeleteSchedule();  // already gone: nothing visible
  EXPECT_TRUE(errors_.seen.empty());

  EnterLoanNumber(" 9");  // never found
  schedule_.LoadSchedule(fields_);
  schedule_.DeleteSchedule();
  EXPECT_TRUE(errors_.seen.empty());

  // A file that is already gone passes in silence, but a refused permission leaves the file on
  // disk, so it goes to the handler with the delete place.
  files_.FailNext(kPermissionDenied);
  schedule_.DeleteSchedule();
  EXPECT_EQ(
      errors_.seen,
      (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kPermissionDenied, kDeleteSchedulePlace}}));
}

// A blank loan number reads as 0. Number 123 does not fit the two digits of a file name, so the
// load ends as not found with an empty file name and no file is tried.
TEST_F(ScheduleTest, LoanNumberZeroUsesLoan00AndOutOfRangeNumbersNoFile) {
  files_.files()["LOAN00.DAT"] = kHeaderOnly;
  EnterLoanNumber("  ");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.file_name(), "LOAN00.DAT");
  EXPECT_EQ(fields_.texts[LoanField::kDescription], "BOAT                ");

  EnterLoanNumber("123");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.file_name(), "");
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kNotFound);
}

// The fields start with a plausible previous loan, so a field that the load forgot to blank would
// show its old value.
TEST_F(ScheduleTest, DamagedLoanLineBlanksTheFieldsAndIsAnEndOfFile) {
  FakeLoanFields before;
  before.texts[LoanField::kAmount] = "   10,000.00";
  before.texts[LoanField::kRate] = " 7.000";
  before.texts[LoanField::kYears] = "10";
  before.texts[LoanField::kMonths] = "  6";
  before.texts[LoanField::kDisplayBy] = "2";
  before.texts[LoanField::kStartMonth] = " 4";
  before.texts[LoanField::kStartYear] = "99";
  fields_.texts = before.texts;
  // Several texts here are wrong in their own right, such as the amount abc, but the NUL is the
  // fault reported. It is appended as a separate string because a plain literal would be cut off
  // at it.
  files_.files()["LOAN07.DAT"] = std::string("\"abc\",\"99\",\"45\",\"19921x\",\"A\x01\x1b[2J") +
                                 std::string(1, '\0') + "B" + std::string(40, 'x') +
                                 "\",\"7\",\"999\"\r\n";
  // A good period line, yet the list stays empty: once the loan line is refused, the periods after
  // it are not taken either.
  files_.files()["LOAN07.DAT"] += "\"199211199303\",\"    25.00\"\r\n";
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  // Nothing of the previous loan and nothing of the file: every field blank.
  for (int f = 2; f <= 9; ++f) {
    const auto field = static_cast<LoanField>(f);
    EXPECT_EQ(fields_.texts[field], std::string(static_cast<size_t>(LoanFieldWidth(field)), ' '))
        << f;
  }
  EXPECT_EQ(fields_.redraws, 1);
  EXPECT_TRUE(schedule_.periods().empty());
  EXPECT_EQ(errors_.seen,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kInputPastEnd, kLoadSchedulePlace}}));
  // The NUL in the description makes the line one that cannot be read at all.
  EXPECT_EQ(errors_.reasons,
            std::vector<std::string>{"LOAN07.DAT: the loan line holds a NUL byte"});
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
}

// Each way a loan line cannot be read whole, and how the refusal names it.
TEST_F(ScheduleTest, LoanLineRefusalsNameTheTextAndItsLimit) {
  // Builds a loan line with a fixed description, so a case can differ from an acceptable line in
  // the one text it is about.
  const auto line = [](std::string amount, std::string rate, std::string years, std::string start,
                       std::string by, std::string months) {
    return "\"" + amount + "\",\"" + rate + "\",\"" + years + "\",\"" + start + "\",\"D\",\"" + by +
           "\",\"" + months + "\"\r\n";
  };
  // The cases also fix the order of the checks. The amount -100,000.00 has 11 characters and fits
  // its 12, so its range is named; 99999999999999 has 14 and is refused for its width before its
  // value is looked at. 1e400 is too large for a double and counts as no number.
  struct Case {
    std::string bytes;
    std::string fault;
  } const cases[] = {
      {"", "the file is empty"},
      {"\r\n", "the loan line is empty"},
      {"\"  100,000.00\",\"10.500\",\"30\"\r\n", "the loan line has 3 of its 7 texts"},
      {"\"  100,000.00\",\"10.500\",\"30\",\"199211\",\"D\",\"1\",\"   \r\n",
       "the loan line leaves a quote open"},
      {line("-100,000.00", "10.500", "30", "199211", "1", ""),
       "amount '-100,000.00' is outside 1 to 9999999.99"},
      {line("nan", "10.500", "30", "199211", "1", ""), "amount 'nan' is not a number"},
      {line("1e400", "10.500", "30", "199211", "1", ""), "amount '1e400' is not a number"},
      {line("99999999999999", "10.500", "30", "199211", "1", ""),
       "amount '99999999999999' is wider than its 12 characters"},
      {line("  100,000.00", "1000", "30", "199211", "1", ""), "rate '1000' is outside .001 to 35"},
      {line("  100,000.00", "10.500", "45", "199211", "1", ""), "years '45' is outside 1 to 30"},
      {line("  100,000.00", "10.500", "", "199211", "1", "999"),
       "months '999' is outside 1 to 360"},
      {line("  100,000.00", "10.500", "30", "199213", "1", ""),
       "start month '13' is outside 01 to 12"},
      {line("  100,000.00", "10.500", "30", "19921", "1", ""),
       "start date '19921' is not six digits yyyymm"},
      // SYEAR shows two digits: 2100 would come back as 2000, 1964 as 2064.
      {line("  100,000.00", "10.500", "30", "210001", "1", ""),
       "start year 2100 is outside 1965 to 2064"},
      {line("  100,000.00", "10.500", "30", "196412", "1", ""),
       "start year 1964 is outside 1965 to 2064"},
      {line("  100,000.00", "10.500", "30", "000000", "1", ""),
       "start year 0000 is outside 1965 to 2064"},
      {line("  100,000.00", "10.500", "30", "199211", "7", ""),
       "display choice '7' is not 1, 2 or 3"},
  };
  for (const Case& c : cases) {
    // Cleared for each case because the comparison below expects exactly one reason, the file name
    // followed by the fault.
    errors_.reasons.clear();
    files_.files()["LOAN07.DAT"] = c.bytes;
    EnterLoanNumber(" 7");
    schedule_.LoadSchedule(fields_);
    EXPECT_EQ(schedule_.load_fault(), c.fault) << c.bytes;
    EXPECT_EQ(errors_.reasons, std::vector<std::string>{"LOAN07.DAT: " + c.fault}) << c.bytes;
    // The amount is blank even where it was good and a later text was at fault, so no field is
    // filled from a line that fails further on.
    EXPECT_EQ(fields_.texts[LoanField::kAmount], std::string(12, ' ')) << c.bytes;
  }
  // What the program writes is always whole, blank terms and start included.
  files_.files()["LOAN07.DAT"] = line("  100,000.00", "10.500", "  ", "200000", " ", "  6");
  EnterLoanNumber(" 7");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.load_fault(), "");
  EXPECT_EQ(fields_.texts[LoanField::kMonths], "  6");
  EXPECT_EQ(fields_.texts[LoanField::kStartMonth], "  ");
}

// Period lines that are dropped are counted for the extra payment screen (once) and
// named for the command line.
TEST_F(ScheduleTest, DroppedPeriodLinesAreCountedAndNamed) {
  files_.files()["LOAN08.DAT"] = kHeaderOnly +
                                 "\"199513199603\",\"    25.00\"\r\n"  // month 13
                                 "\"199501199600\",\"    25.00\"\r\n"  // month 00
                                 "\"199501199512\",\"   -25.00\"\r\n"
                                 "   \r\n"  // blank: nothing lost
                                 "\"199501199512\",\"200,000.00\"\r\n"
                                 "\"199601199612\",\"    50.00\"\r\n";
  EnterLoanNumber(" 8");
  schedule_.LoadSchedule(fields_);
  EXPECT_EQ(schedule_.periods().end_index(), 2);
  EXPECT_EQ(schedule_.dropped_lines(), 4);
  const std::vector<DroppedLine> expected = {
      {2, 2, "month 13 is outside 01 to 12"},
      {3, 3, "month 00 is outside 01 to 12"},
      {4, 4, "amount '-25.00' is outside 0 to 99999.99"},
      {6, 6, "amount '200,000.00' is wider than its 9 characters"},
  };
  EXPECT_EQ(schedule_.dropped(), expected);
  // Taking the count also clears it, so the screen tells the user once; the second call gives 0.
  EXPECT_EQ(schedule_.TakeUnshownDrops(), 4);
  EXPECT_EQ(schedule_.TakeUnshownDrops(), 0);
  EXPECT_TRUE(errors_.seen.empty());
}

TEST_F(ScheduleTest, ExtraPaymentScreenLoadReadsOnlyThePeriods) {
  files_.files()["LOAN07.DAT"] = Golden("LOAN07.DAT");
  fields_.texts[LoanField::kLoanNumber] = " 7";
  fields_.texts[LoanField::kStartMonth] = " 1";
  fields_.texts[LoanField::kStartYear] = "93";
  std::string information, range;
  schedule_.CaptureLoanHeader(fields_, 360, information, range);
  const FakeLoanFields untouched = fields_;
  // This overload takes the number alone and has no fields to fill. The start date therefore stays
  // at the captured 199301 instead of the 199211 in the file, which keeps a start the user has
  // changed but not yet saved.
  schedule_.LoadSchedule(schedule_.header_loan_number());
  EXPECT_EQ(schedule_.periods().end_index(), 4);
  EXPECT_EQ(schedule_.start_date(), 199301);
  EXPECT_EQ(fields_.texts, untouched.texts);
}

// The end date is the start plus the term in months. From 12/64 one month leads to January 2065,
// not 1965, because the century is settled when the typed start year is read and the end is
// counted on from there.
TEST(CaptureLoanHeaderTest, DatesAndMessages) {
  struct Case {
    const char* month;
    const char* year;
    int months;
    int start;
    int end;
    const char* date_range;
  };
  const Case cases[] = {
      {"11", "92", 360, 199211, 202211,
       "FROM/DATE NOT WITHIN START DATE 11/92 AND END DATE 11/22 "},
      {" 1", "99", 12, 199901, 200001, "FROM/DATE NOT WITHIN START DATE 01/99 AND END DATE 01/00 "},
      {"12", "64", 1, 206412, 206501, "FROM/DATE NOT WITHIN START DATE 12/64 AND END DATE 01/65 "},
      // Tables by payment number need no start: month 0 of 2000.
      {"  ", "  ", 12, 200000, 200012, "FROM/DATE NOT WITHIN START DATE 00/00 AND END DATE 12/00 "},
      // A loan running past 2064 ends in the 2000s, not in the 1900s.
      {" 1", "40", 360, 204001, 207001,
       "FROM/DATE NOT WITHIN START DATE 01/40 AND END DATE 01/70 "},
  };
  MemoryFileStore files;
  ScriptedErrorHandler errors;
  for (const Case& c : cases) {
    ExtraPaymentSchedule schedule(files, errors);
    FakeLoanFields fields;
    fields.texts[LoanField::kStartMonth] = c.month;
    fields.texts[LoanField::kStartYear] = c.year;
    std::string information, range;
    schedule.CaptureLoanHeader(fields, c.months, information, range);
    EXPECT_EQ(schedule.start_date(), c.start) << c.month << "/" << c.year;
    EXPECT_EQ(schedule.end_date(), c.end) << c.month << "/" << c.year;
    // The header written to the file carries the same six digits as the number, so month 1 must be
    // stored as 01.
    EXPECT_EQ(schedule.header().start_date, std::to_string(c.start));
    EXPECT_EQ(range, c.date_range);
  }
}

// The same two strings are passed to both captures, so the second call meets the text left by the
// first and has to replace it whole.
TEST(CaptureLoanHeaderTest, LoanInformationLineIsFilledFromTheTemplateEachTime) {
  MemoryFileStore files;
  ScriptedErrorHandler errors;
  ExtraPaymentSchedule schedule(files, errors);
  FakeLoanFields fields;
  fields.texts[LoanField::kLoanNumber] = " 7";
  fields.texts[LoanField::kAmount] = "  100,000.00";
  fields.texts[LoanField::kRate] = "10.500";
  fields.texts[LoanField::kYears] = "30";
  fields.texts[LoanField::kDescription] = "MAIN STREET HOUSE   ";
  fields.texts[LoanField::kDisplayBy] = "1";
  fields.texts[LoanField::kStartMonth] = "11";
  fields.texts[LoanField::kStartYear] = "92";
  std::string information, range;
  schedule.CaptureLoanHeader(fields, 360, information, range);
  EXPECT_EQ(information, "AMT=  100,000.00   RATE=10.500  MTHS= 360 FROM 11/92 TO 11/22");
  EXPECT_EQ(schedule.header(), (LoanFileHeader{"  100,000.00", "10.500", "30", "199211",
                                               "MAIN STREET HOUSE   ", "1", "   "}));
  EXPECT_EQ(schedule.header_loan_number(), 7);

  // A shorter term later leaves no digit of the longer one behind.
  fields.texts[LoanField::kYears] = "  ";
  fields.texts[LoanField::kMonths] = " 18";
  fields.texts[LoanField::kStartMonth] = " 3";
  // Month 3 plus 18 is 21, which is month 9 of the following year, hence 09/93. The information
  // line repeats the start month as typed, with its blank, while the message shows it as 03.
  schedule.CaptureLoanHeader(fields, 18, information, range);
  EXPECT_EQ(information, "AMT=  100,000.00   RATE=10.500  MTHS= 18  FROM  3/92 TO 09/93");
  EXPECT_EQ(range, "FROM/DATE NOT WITHIN START DATE 03/92 AND END DATE 09/93 ");
}

}  // namespace
}  // namespace morvale
