#include "app/error_handler.h"

#include "app/app_fixture.h"
#include "support/recording_printer.h"

namespace morvale {
namespace {

class ErrorHandlerTest : public AppTest {
 protected:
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
    console_.screen().Clear();
    EXPECT_THROW(handler_.Handle(c.code, 50001), ScriptExhausted) << c.code;
    EXPECT_EQ(Cols(23, 5, 4 + static_cast<int>(c.prompt.size())), c.prompt) << c.code;
    EXPECT_ROW_STARTS(23, "    ");
  }
}

TEST_F(ErrorHandlerTest, PrinterEnterRetriesTheSameLineAndOtherKeysAreIgnored) {
  printer_.FailNext(kDeviceUnavailable, 2);
  vt_.Type("x{F2}").Type("{Enter}").Type("{Enter}");
  EXPECT_TRUE(WithErrorHandler(handler_, 50001, [&] { return printer_.Print("ROW 1"); }));
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{"ROW 1"});
  EXPECT_EQ(Cols(23, 5, 80), std::string(76, ' '));
  EXPECT_TRUE(vt_.ScriptDone());
}

TEST_F(ErrorHandlerTest, PrinterReturnToEntryScreenKeepsTheValues) {
  for (const char* key : {"r", "R"}) {
    state_.table_reply.clear();
    vt_.Type(key);
    const Leave leave = Thrown([&] { handler_.Handle(kOutOfPaper, 50002); });
    EXPECT_EQ(leave.to, Destination::kReturnToScreen);
    EXPECT_EQ(state_.table_reply, "1");
  }
}

TEST_F(ErrorHandlerTest, DiskFullAbandonsTheSaveAndGoesBackToEditing) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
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
  EXPECT_EQ(handler_.Handle(kFileNotFound, 40002), ErrorHandler::Outcome::kAbandon);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kNotFound);
  EXPECT_EQ(console_.screen(), before);

  schedule_.set_file_state(ScheduleFileState::kDocumentationRequested);
  const Leave leave = Thrown([&] { handler_.Handle(kFileNotFound, 60001); });
  EXPECT_EQ(leave.to, Destination::kMissingDocumentation);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kUntried);
}

TEST_F(ErrorHandlerTest, FileAlreadyOpenClosesAndRetries) {
  schedule_.set_file_state(ScheduleFileState::kOpen);
  EXPECT_EQ(handler_.Handle(kFileAlreadyOpen, 40003), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(schedule_.file_state(), ScheduleFileState::kClosed);
}

TEST_F(ErrorHandlerTest, EndOfFileReturnsToTheMenu) {
  vt_.Type("{Esc}");
  EXPECT_EQ(Thrown([&] { handler_.Handle(kInputPastEnd, 60002); }).to,
            Destination::kReturnToScreen);
}

TEST_F(ErrorHandlerTest, DiskNotReadyRetriesOrReturnsToEditing) {
  vt_.Type("a").Type("{Enter}");
  EXPECT_EQ(handler_.Handle(kDiskNotReady, 40004), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
  vt_.Type("r");
  EXPECT_EQ(Thrown([&] { handler_.Handle(kDiskMediaError, 40004); }).to,
            Destination::kResumeEditing);
  EXPECT_EQ(Cols(23, 5, 69), std::string(65, ' '));
}

TEST_F(ErrorHandlerTest, DeviceIoErrorPaths) {
  vt_.Type("{Enter}");
  EXPECT_EQ(handler_.Handle(kDeviceIoError, 40005), ErrorHandler::Outcome::kRetry);
  EXPECT_EQ(Cols(23, 5, 73), std::string(69, ' '));

  state_.form_index = kExtraPaymentEntry;
  state_.loan_screen = kAmortizationEntry;
  vt_.Type("R");
  EXPECT_EQ(Thrown([&] { handler_.Handle(kDeviceIoError, 40005); }).to,
            Destination::kReturnToScreen);
  EXPECT_EQ(state_.form_index, kAmortizationEntry);
  EXPECT_EQ(state_.table_reply, "1");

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
  Thrown([&] { handler_.Handle(kIllegalFunctionCall, 7); });
  EXPECT_ROW_STARTS(1, " ERROR   5 AT LINE NUMBER     7 HAS OCCURRED");
}

// The system's reason is one more line; every text of the screen stays where it was
// and the cursor waits where the prompt left it.
TEST_F(ErrorHandlerTest, GeneralErrorScreenAddsTheSystemsReason) {
  vt_.Type("z");
  Thrown([&] { handler_.Handle(kPermissionDenied, 40006); });
  const Screen without = console_.screen();

  console_.screen().Clear();
  vt_.Type("z");
  Thrown([&] {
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
    const ReasonScope reason(handler_, "X\x1b[2J" + std::string(100, 'y'));
    handler_.Handle(kBadFileName, 1);
  });
  EXPECT_EQ(Row(7), " X?[2J" + std::string(73, 'y') + " ");
  EXPECT_EQ(Row(8), std::string(80, ' '));
}

}  // namespace
}  // namespace morvale
