/*
 * Checks what happens after a file or printer failure, first on the error handler alone and then
 * inside the running program. The handler can answer in two ways: it returns an outcome, retry or
 * abandon, or it throws a Leave that names the screen to go to. Keys are scripted before the call,
 * and a script that runs out while a key is awaited ends the run with ScriptExhausted, which
 * leaves the prompt on the screen to be read. The program tests arm failures in the file store or
 * the printer, replay a route of keys, and compare the screen, the state and the stored files or
 * printed lines.
 */
#include "app/error_handler.h"

#include "app/app_fixture.h"
#include "app/shell_fixture.h"
#include "support/recording_printer.h"

namespace morvale {
namespace {

class ErrorHandlerTest : public AppTest {
 protected:
  // Keeps the lines that were printed; FailNext(code, n) makes the next n attempts fail with that
  // code before printing works again.
  RecordingPrinter printer_;
};

TEST_F(ErrorHandlerTest, PromptsStandAtRowTwentyThreeColumnFive) {
  struct Case {
    ErrorCode code;
    std::string prompt;
  } cases[] = {
      {kDeviceTimeout,
       "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn"},
      {kDeviceFault,
       "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn"},
      {kOutOfPaper, "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn"},
      {kDeviceUnavailable,
       "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn"},
      {kDiskFull, "DISK FULL  Load new formatted disk and press Enter "},
      {kInputPastEnd, " Press any key to return to the Main Menu "},
      {kDiskNotReady, "DISK NOT READY  Press Enter when ready  R  Return to Entry Screen"},
      {kDiskMediaError, "DISK NOT READY  Press Enter when ready  R  Return to Entry Screen"},
      {kDeviceIoError, "File I/O error - Press ENTER to Re-try or R to return to entry screen"},
  };
  for (const auto& c : cases) {
    // The first four cases share one text, so without clearing, a prompt left by the case before
    // could satisfy the check.
    console_.screen().Clear();
    // No key is scripted, so the handler draws its prompt, waits for an answer and throws; the
    // prompt is still there to be compared.
    EXPECT_THROW(handler_.Handle(c.code, 50001), ScriptExhausted) << c.code;
    // Both column bounds are inclusive, hence 4 plus the length: the disk full text has 51
    // characters and fills columns 5 to 55.
    EXPECT_EQ(Cols(23, 5, 4 + static_cast<int>(c.prompt.size())), c.prompt) << c.code;
    EXPECT_ROW_STARTS(23, "    ");
  }
}

TEST_F(ErrorHandlerTest, PrinterEnterRetriesTheSameLineAndOtherKeysAreIgnored) {
  printer_.FailNext(kDeviceUnavailable, 2);
  // The first attempt fails, x and F2 are passed over, Enter makes the second attempt, which fails
  // too, and the last Enter prints the line.
  vt_.Type("x{F2}").Type("{Enter}").Type("{Enter}");
  EXPECT_TRUE(WithErrorHandler(handler_, 50001, [&] { return printer_.Print("ROW 1"); }));
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{"ROW 1"});
  // The printer prompt is 76 characters wide, so blanking it takes columns 5 to 80, up to the edge
  // of the screen.
  EXPECT_EQ(Cols(23, 5, 80), std::string(76, ' '));
  // An empty script shows that the ignored keys were really read and that no further key was
  // waiting for a third prompt.
  EXPECT_TRUE(vt_.ScriptDone());
}

// Enter takes the prompt off the terminal before the retry, which may take a while (a
// printer still not ready): what the terminal shows while the retry runs has no prompt.
TEST_F(ErrorHandlerTest, EnterClearsTheRetryPromptBeforeTheRetryRuns) {
  // One code for each of the three prompts that Enter answers with a retry: printer, disk not
  // ready and file I/O.
  for (const ErrorCode code : {kDeviceTimeout, kDiskNotReady, kDeviceIoError}) {
    console_.screen().Clear();
    vt_.Type("{Enter}");
    int attempts = 0;
    std::string shown_during_retry;
    EXPECT_TRUE(WithErrorHandler(handler_, 50001, [&] {
      // The counter is 0 on the first call, which fails and brings up the prompt; the second call
      // records row 23 and succeeds, which ends the loop.
      if (attempts++ == 0) return code;
      shown_during_retry = vt_.Shown().RowText(23);
      return kNoError;
    })) << code;
    EXPECT_EQ(shown_during_retry, std::string(80, ' ')) << code;
  }
}

TEST_F(ErrorHandlerTest, PrinterReturnToEntryScreenKeepsTheValues) {
  for (const char* key : {"r", "R"}) {
    // Emptied for each key, since the "1" set by the first round would otherwise pass for the
    // second.
    state_.table_reply.clear();
    vt_.Type(key);
    const Leave leave = Thrown([&] { handler_.Handle(kOutOfPaper, 50002); });
    EXPECT_EQ(leave.to, Destination::kReturnToScreen);
    EXPECT_EQ(state_.table_reply, "1");
  }
}

TEST_F(ErrorHandlerTest, DiskFullAbandonsTheSaveAndGoesBackToEditing) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
  // The disk full prompt is cleared only up to column 79: 75 blanks from column 5, then this frame
  // character must still be in column 80.
  console_.screen().At(23, 80).ch = 0xBA;  // the right side of the screen's frame
  vt_.Type("q");
  const Leave leave = Thrown([&] { handler_.Handle(kDiskFull, 40001); });
  EXPECT_EQ(leave.to, Destination::kResumeEditing);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
  EXPECT_EQ(Cols(23, 5, 80), std::string(75, ' ') + "\xBA");
}

TEST_F(ErrorHandlerTest, MissingLoanFileIsSilentAndMissingDocumentationHasItsScreen) {
  console_.screen().Write("untouched");
  const Screen before = console_.screen();
  // A missing loan file is an ordinary case: the handler returns kAbandon without throwing,
  // records kNotFound and leaves every cell as it was.
  EXPECT_EQ(handler_.Handle(kFileNotFound, 40002), ErrorHandler::Outcome::kAbandon);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kNotFound);
  EXPECT_EQ(console_.screen(), before);

  // With documentation requested, the same error code leaves by a throw instead, and the state
  // falls back to kUntried so that the request does not linger.
  schedule_.set_file_state(ScheduleFileState::kDocumentationRequested);
  const Leave leave = Thrown([&] { handler_.Handle(kFileNotFound, 60001); });
  EXPECT_EQ(leave.to, Destination::kMissingDocumentation);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kUntried);
}

TEST_F(ErrorHandlerTest, FileAlreadyOpenClosesAndRetries) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
  // No key is scripted here, so a handler that stopped to ask would throw ScriptExhausted; the
  // retry has to come without a prompt.
  EXPECT_EQ(handler_.Handle(kFileAlreadyOpen, 40003), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
}

TEST_F(ErrorHandlerTest, EndOfFileReturnsToTheMenu) {
  vt_.Type("{Esc}");
  // The prompt speaks of the main menu, but the destination is the general kReturnToScreen; which
  // screen that means depends on the program's state.
  EXPECT_EQ(Thrown([&] { handler_.Handle(kInputPastEnd, 60002); }).to,
            Destination::kReturnToScreen);
}

TEST_F(ErrorHandlerTest, DiskNotReadyRetriesOrReturnsToEditing) {
  // Only Enter and R count at this prompt: "a" is read and dropped, then Enter gives the retry.
  vt_.Type("a").Type("{Enter}");
  EXPECT_EQ(handler_.Handle(kDiskNotReady, 40004), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
  vt_.Type("r");
  // R leads back to editing here, while R at the printer prompt gives kReturnToScreen.
  EXPECT_EQ(Thrown([&] { handler_.Handle(kDiskMediaError, 40004); }).to,
            Destination::kResumeEditing);
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
}

TEST_F(ErrorHandlerTest, DeviceIoErrorPaths) {
  vt_.Type("{Enter}");
  EXPECT_EQ(handler_.Handle(kDeviceIoError, 40005), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(Cols(23, 5, 73), std::string(69, ' '));

  // The two indexes differ on purpose: R must take form_index from loan_screen, so an error on the
  // extra payment screen ends on the loan screen it was opened from.
  state_.form_index = kExtraPaymentEntry;
  state_.loan_screen = kAmortizationEntry;
  vt_.Type("R");
  EXPECT_EQ(Thrown([&] { handler_.Handle(kDeviceIoError, 40005); }).to,
            Destination::kReturnToScreen);
  EXPECT_EQ(state_.form_index, kAmortizationEntry);
  EXPECT_EQ(state_.table_reply, "1");

  // Unlike the disk not ready prompt, this one does not ignore other keys: they resume editing
  // with the cursor on field 1.
  vt_.Type("x");
  const Leave leave = Thrown([&] { handler_.Handle(kDeviceIoError, 40005); });
  EXPECT_EQ(leave.to, Destination::kResumeEditing);
  EXPECT_EQ(leave.field, 1);
  EXPECT_EQ(Cols(23, 5, 73), std::string(69, ' '));
}

TEST_F(ErrorHandlerTest, GeneralErrorScreenShowsCodeAndPlace) {
  vt_.Type("z");
  const Leave leave = Thrown([&] { handler_.Handle(kPermissionDenied, 40006); });
  EXPECT_EQ(leave.to, Destination::kReturnToScreen);
  EXPECT_ROW_STARTS(1, " ERROR  70 AT LINE NUMBER 40006 HAS OCCURRED ");
  EXPECT_ROW_STARTS(2, " Take note of these numbers, the inputs you entered and the  ");
  EXPECT_ROW_STARTS(3, " outputs to this point and send this information to: ");
  EXPECT_ROW_STARTS(4, " MORVALE");
  EXPECT_ROW_STARTS(5, " Press any key to return to the Main Menu  ");

  vt_.Type("z");
  // Small numbers show the padding: the code is right-aligned in three columns and the line number
  // in five, so 7 is preceded by four blanks and the separating space.
  Thrown([&] { handler_.Handle(kIllegalFunctionCall, 7); });
  EXPECT_ROW_STARTS(1, " ERROR   5 AT LINE NUMBER     7 HAS OCCURRED");
}

// The system's reason is one more line; every text of the screen stays where it was
// and the cursor waits where the prompt left it.
TEST_F(ErrorHandlerTest, GeneralErrorScreenAddsTheSystemsReason) {
  vt_.Type("z");
  Thrown([&] { handler_.Handle(kPermissionDenied, 40006); });
  // A copy of the screen without a reason, taken before the clear below, as the reference for rows
  // 1 to 6 and the cursor.
  const Screen without = console_.screen();

  console_.screen().Clear();
  vt_.Type("z");
  Thrown([&] {
    // The scope object must live across the Handle call; the throw unwinds it, which is why the
    // reason is empty again afterwards.
    const ReasonScope reason(handler_, "LOAN07.DAT: Permission denied");
    handler_.Handle(kPermissionDenied, 40006);
  });
  for (int row = 1; row <= 6; ++row) EXPECT_EQ(Row(row), without.RowText(row)) << row;
  EXPECT_EQ(Row(7), " LOAN07.DAT: Permission denied" + std::string(50, ' '));
  EXPECT_EQ(console_.screen().Cursor(), without.Cursor());
  EXPECT_TRUE(handler_.reason().empty());  // only while the failure is handled

  // A reason too long for a row is cut; control bytes never reach the cells.
  console_.screen().Clear();
  vt_.Type("z");
  Thrown([&] {
    // The reason has 105 characters, one of them an escape byte. The row takes a leading blank and
    // 78 characters: X, a "?" in place of the escape, "[2J" and 73 of the y's. Column 80 stays
    // blank and nothing runs over into row 8.
    const ReasonScope reason(handler_, "X\x1b[2J" + std::string(100, 'y'));
    handler_.Handle(kBadFileName, 1);
  });
  EXPECT_EQ(Row(7), " X?[2J" + std::string(73, 'y') + " ");
  EXPECT_EQ(Row(8), std::string(80, ' '));
}

}  // namespace
}  // namespace morvale

// Failures of files and the printer met on the way through the program: the prompt on
// row 23, which keys it takes, and the screen each answer leads to.

namespace morvale {
namespace {

const std::string kMenu = "SELECT 1 - 4 ==>";
const std::string kComparison = "ACCELERATED LOAN COMPARISON TABLE";
const std::string kExtra = "EXTRA PAYMENT ENTRY";
// Stands below a listed table, so seeing it means that the save went through and the listing
// began.
const std::string kTable = "Press ENTER to continue";
const std::string kPrinterPrompt =
    "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";

using ErrorPromptsInTheProgramTest = ShellTest;

// The extra payment screen of loan 5 with one period on row 1.
std::vector<std::string> WithOnePeriod() {
  // From 01/92 to 06/92 with an amount of 25. Until a save or page key is pressed, the row exists
  // only on the screen.
  return Join(ToEmptyExtraPayment(), {"0192", "0692", "25", "{Enter}"});
}

TEST_F(ErrorPromptsInTheProgramTest, FailedSavesOfTheExtraPaymentScreen) {
  struct Case {
    const char* name;
    ErrorCode code;
    // F2 saves and goes on to list the table; F3 saves and returns to the loan screen. A
    // successful retry therefore ends on different screens.
    const char* save_key;
    std::vector<std::string> answer;
    std::string prompt;  // on row 23 from column 5 before the answer
    std::string shown;   // after the answer
    // The screen the program is on afterwards: 3 is the extra payment screen, 1 the comparison
    // loan screen, which is also the value while its table is listed.
    int form_index;
    bool saved;
  } cases[] = {
      {"disk full, any key",
       kDiskFull,
       "{F3}",
       {"q"},
       "DISK FULL  Load new formatted disk and press Enter ",
       kExtra,
       3,
       false},
      {"disk not ready, R",
       kDiskNotReady,
       "{F2}",
       {"R"},
       "DISK NOT READY  Press Enter when ready  R  Return to Entry Screen",
       kExtra,
       3,
       false},
      {"disk not ready, other key then Enter",
       kDiskMediaError,
       "{F3}",
       {"x", "{Enter}"},
       "DISK NOT READY  Press Enter when ready  R  Return to Entry Screen",
       kComparison,
       1,
       true},
      {"I/O error, Enter",
       kDeviceIoError,
       "{F2}",
       {"{Enter}"},
       "File I/O error - Press ENTER to Re-try or R to return to entry screen",
       kTable,
       1,
       true},
      {"I/O error, R",
       kDeviceIoError,
       "{F2}",
       {"r"},
       "File I/O error - Press ENTER to Re-try or R to return to entry screen",
       kComparison,
       1,
       false},
      {"I/O error, other key",
       kDeviceIoError,
       "{F3}",
       {"z"},
       "File I/O error - Press ENTER to Re-try or R to return to entry screen",
       kExtra,
       3,
       false},
  };
  // Each case runs twice from the start: once up to the prompt, to read it, and once more with the
  // answer typed.
  for (const Case& c : cases) {
    files_.files().clear();
    files_.FailWrites(c.code, 1);
    Reach(Join(WithOnePeriod(), {c.save_key}));
    EXPECT_EQ(Cols(23, 5, 4 + static_cast<int>(c.prompt.size())), c.prompt) << c.name << "\n"
                                                                            << Text();

    files_.files().clear();
    // Armed again because the first run used up the failure. With just one, the retry after Enter
    // succeeds and LOAN05.DAT appears.
    files_.FailWrites(c.code, 1);
    Reach(Join(Join(WithOnePeriod(), {c.save_key}), c.answer));
    EXPECT_TRUE(Shows(c.shown)) << c.name << "\n" << Text();
    EXPECT_EQ(ctx_->state.form_index, c.form_index) << c.name;
    EXPECT_EQ(files_.files().count("LOAN05.DAT"), c.saved ? 1u : 0u) << c.name;
    if (c.shown != kTable) {  // the table's rows cover the prompt line
      EXPECT_EQ(Cols(23, 5, 4 + static_cast<int>(c.prompt.size())),
                std::string(c.prompt.size(), ' '))
          << c.name << "\n"
          << Text();
    }
    // Nothing typed is lost: the period is still in memory.
    EXPECT_EQ(ctx_->loan_schedule.periods().Periods().size(), 1u) << c.name;
  }
}

TEST_F(ErrorPromptsInTheProgramTest, IoErrorReturnKeepsTheLoanValues) {
  files_.FailWrites(kDeviceIoError, 1);
  Reach(Join(Join(WithOnePeriod(), {"{F2}"}), {"R"}));
  EXPECT_EQ(Cols(7, 24, 25), " 5") << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  // The stored reply "1" goes together with a loan screen that comes back with its values filled
  // in.
  EXPECT_EQ(ctx_->state.table_reply, "1");
}

TEST_F(ErrorPromptsInTheProgramTest, UnexpectedSaveFailureShowsTheErrorScreen) {
  files_.FailWrites(kPermissionDenied, 1);
  Reach(Join(WithOnePeriod(), {"{F2}"}));
  // The line number, columns 27 to 31, is taken from the row itself, so this fixes only the text
  // around it; the next check makes sure that it is not blank.
  EXPECT_EQ(Row(1).substr(0, 45),
            " ERROR  70 AT LINE NUMBER " + Row(1).substr(26, 5) + " HAS OCCURRED ")
      << Text();
  EXPECT_NE(Row(1).substr(26, 5), "     ");
  EXPECT_EQ(Row(2).substr(0, 61), " Take note of these numbers, the inputs you entered and the  ");
  EXPECT_EQ(Row(3).substr(0, 54), " outputs to this point and send this information to:  ");
  EXPECT_EQ(Row(4).substr(0, 2), " M");
  EXPECT_EQ(Row(5).substr(0, 43), " Press any key to return to the Main Menu  ");

  // Any key: back by the return rules, from the extra payment screen to its loan.
  files_.FailWrites(kPermissionDenied, 1);
  // F5 has a function of its own on the extra payment screen, but here it merely dismisses the
  // error screen.
  Reach(Join(WithOnePeriod(), {"{F2}", "{F5}"}));
  EXPECT_TRUE(Shows(kComparison)) << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
}

TEST_F(ErrorPromptsInTheProgramTest, UnreadableLoanFileShowsTheErrorScreenAndKeepsTheTyping) {
  files_.files()["LOAN07.DAT"] = "\"  100,000.00\"\r\n";
  // Armed before each of the three runs, which go one step further each time: the error screen,
  // the menu after a key, and the loan screen with number 7 still in place.
  files_.FailNext(kPermissionDenied, 1);
  Reach({"x", "1", "7{Enter}"});
  EXPECT_EQ(Row(1).substr(0, 10), " ERROR  70") << Text();
  files_.FailNext(kPermissionDenied, 1);
  Reach({"x", "1", "7{Enter}", "a"});
  EXPECT_TRUE(Shows(kMenu)) << Text();
  files_.FailNext(kPermissionDenied, 1);
  Reach({"x", "1", "7{Enter}", "a", "1"});
  EXPECT_EQ(Cols(7, 24, 25), " 7") << Text();
}

// A printed accelerated amortization table, from menu option 2.
std::vector<std::string> PrintedTableOnScreen2() {
  // F2, the last key, starts the listing that goes to the printer; callers append their answer to
  // the prompt.
  return {"x",  "2",       "{Enter}", "100000{Enter}", "10.5{Enter}",
          "30", "{Enter}", "1",       "{Enter}",       "01",
          "92", "Y",       "N",       "100{Enter}",    "{F2}"};
}

TEST_F(ErrorPromptsInTheProgramTest, PrinterPromptOnTheSecondLoanScreen) {
  printer_.FailNext(kDeviceFault, 50);
  Reach(PrintedTableOnScreen2());
  EXPECT_EQ(Cols(23, 5, 80), kPrinterPrompt) << Text();
  for (const char* ignored : {"x", "{Esc}", "{F2}", "y", "1", " "}) {
    // A fresh printer drops the failures left over from the run before, so each key starts from
    // the same 50.
    printer_ = RecordingPrinter();
    printer_.FailNext(kDeviceFault, 50);
    Reach(Join(PrintedTableOnScreen2(), {ignored}));
    EXPECT_EQ(Cols(23, 5, 80), kPrinterPrompt) << ignored << "\n" << Text();
    EXPECT_EQ(ctx_->state.form_index, 2) << ignored;
  }
  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceFault, 50);
  Reach(Join(PrintedTableOnScreen2(), {"r"}));
  EXPECT_EQ(Cols(5, 25, 60), "  ACCELERATED AMORTIZATION TABLE    ") << Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(ctx_->state.form_index, 2);
}

TEST_F(ErrorPromptsInTheProgramTest, PrinterPromptOnATableFromTheExtraPaymentScreen) {
  printer_.FailNext(kOutOfPaper, 50);
  std::vector<std::string> keys = {"x",           "1",    "5{Enter}", "{Enter}", "100000{Enter}",
                                   "10.5{Enter}", "30",   "{Enter}",  "1",       "{Enter}",
                                   "01",          "92",   "Y",        "N",       "{F4}",
                                   "0192",        "0692", "25",       "{Enter}", "{F2}"};
  Reach(keys);
  // Stops the test if the prompt is missing, because the R typed next would then be answering
  // something else.
  ASSERT_EQ(Cols(23, 5, 80), kPrinterPrompt) << Text();
  printer_ = RecordingPrinter();
  printer_.FailNext(kOutOfPaper, 50);
  Reach(Join(keys, {"R"}));
  EXPECT_TRUE(Shows(kComparison)) << Text();
  EXPECT_EQ(Cols(7, 24, 25), " 5");
  // F2 was pressed on the extra payment screen, yet R returns to the loan screen, index 1, with
  // the period still in memory.
  EXPECT_EQ(ctx_->state.form_index, 1);
  EXPECT_EQ(ctx_->loan_schedule.periods().Periods().size(), 1u);
}

TEST_F(ErrorPromptsInTheProgramTest, DocumentationWithoutItsEndLine) {
  // The text simply stops after two lines, so paging on reads past the end of the file and brings
  // up the end-of-file prompt.
  files_.files()["MORVAL.DOC"] = "one\r\ntwo\r\n";
  Reach({"x", "4", "a", "d", "{Enter}", "{Enter}"});
  EXPECT_EQ(Cols(23, 5, 46), " Press any key to return to the Main Menu ") << Text();
  Reach({"x", "4", "a", "d", "{Enter}", "{Enter}", "{F9}"});
  EXPECT_TRUE(Shows(kMenu)) << Text();
  EXPECT_EQ(ctx_->state.form_index, 0);
}

TEST_F(ErrorPromptsInTheProgramTest, PrinterPromptInTheDocumentationViewer) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);
  const std::vector<std::string> printing = {"x", "4", "a", "d", "{Enter}", "1", "{Enter}"};
  // Without failures: the printout of the first page.
  Reach(printing);
  // Copied, since printer_ is replaced below; this failure-free printout is what the retried one
  // must equal.
  const std::vector<std::string> expected = printer_.Lines();
  ASSERT_GT(expected.size(), 5u);

  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 3);
  Reach(printing);
  EXPECT_EQ(Cols(23, 5, 80), kPrinterPrompt) << Text();

  // Other keys ask again; Enter retries until the printer works; nothing is lost.
  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 3);
  // Three failures take three Enters: the first attempt and the first two retries fail, and the
  // third retry prints. The x in between changes nothing.
  Reach(Join(printing, {"x", "{Enter}", "{Enter}", "{Enter}"}));
  EXPECT_EQ(printer_.Lines(), expected);
  EXPECT_EQ(Row(1).substr(0, 8), "Line 001") << Text();

  // "R" leaves the viewer for the main menu.
  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 3);
  Reach(Join(printing, {"R"}));
  EXPECT_TRUE(Shows(kMenu)) << Text();
  EXPECT_EQ(ctx_->state.form_index, 0);
}

TEST_F(ErrorPromptsInTheProgramTest, PrinterNotReadyThenEnterPrintsTheSameLine) {
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}");
  RunShell();
  const std::vector<std::string> expected = printer_.Lines();
  ASSERT_FALSE(expected.empty());

  printer_ = RecordingPrinter();
  // With no answer typed, this run ends at the prompt; the run after it repeats the same two
  // failures and answers them.
  printer_.FailNext(kDeviceUnavailable, 2);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}");
  RunShell();
  EXPECT_EQ(Cols(23, 5, 80),
            "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn");

  printer_ = RecordingPrinter();
  printer_.FailNext(kDeviceUnavailable, 2);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}").Type("q").Type("{Enter}").Type("{Enter}");
  RunShell();
  // Equality with the undisturbed printout shows that the line that failed was neither lost nor
  // printed twice.
  EXPECT_EQ(printer_.Lines(), expected);
}

TEST_F(ErrorPromptsInTheProgramTest, PrinterNotReadyThenRReturnsToTheLoanWithItsValues) {
  // Far more failures than this route uses up, so R is the only way off the prompt.
  printer_.FailNext(kOutOfPaper, 100);
  vt_.Type("x").Type("1");
  TypePrintedLoan(vt_);
  vt_.Type("{F2}").Type("r");
  RunShell();
  EXPECT_TRUE(ScreenShows(console_.screen(), "ACCELERATED LOAN COMPARISON TABLE"))
      << console_.screen().Text();
  EXPECT_EQ(Cols(9, 28, 39), "  100,000.00");
  EXPECT_EQ(ctx_->state.table_reply, "1");
}

}  // namespace
}  // namespace morvale
