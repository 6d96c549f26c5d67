#include "app/error_handler.h"

#include <string>
#include <string_view>

#include "app/navigation.h"
#include "app/prompt.h"
#include "console/keys.h"
#include "console/picture.h"

namespace morvale {
namespace {

constexpr int kPromptRow = 23;
constexpr int kPromptCol = 5;
constexpr int kReasonRow = 7;
constexpr std::size_t kReasonWidth = 79;

// The routines blank these prompts by literal widths equal to their lengths: 76 for the printer,
// 65 for the disk not ready and 69 for the I/O error. A longer text needs its width raised too.
constexpr std::string_view kPrinterPrompt =
    "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";
constexpr std::string_view kDiskFullPrompt = "DISK FULL  Load new formatted disk and press Enter ";
constexpr std::string_view kEndOfFilePrompt = " Press any key to return to the Main Menu ";
constexpr std::string_view kDiskNotReadyPrompt =
    "DISK NOT READY  Press Enter when ready  R  Return to Entry Screen";
constexpr std::string_view kIoErrorPrompt =
    "File I/O error - Press ENTER to Re-try or R to return to entry screen";

enum class Reply { kRetry, kGiveUp, kOther };

// The prompt of a failure that may be tried again: Enter erases it (`blank` columns)
// and retries, R gives up; any other key is neither.
Reply AskRetry(Console& console, std::string_view prompt, int blank) {
  Screen& screen = console.screen();
  WriteAt(screen, kPromptRow, kPromptCol, prompt);
  const std::string key = WaitForKey(console);
  if (KeyCodeOf(key) == kEnter) {
    // Shown before the retry, which may take a while (a printer that is still not ready).
    BlankAt(screen, kPromptRow, kPromptCol, blank);
    console.Present();
    return Reply::kRetry;
  }
  return AnswerOf(key) == 'R' ? Reply::kGiveUp : Reply::kOther;
}

}  // namespace

ErrorHandler::Outcome ShellErrorHandler::Handle(ErrorCode code, ErrorPlace place) {
  switch (code) {
    case kDeviceTimeout:
    case kDeviceFault:
    case kOutOfPaper:
    case kDeviceUnavailable:
      return PrinterNotReady();
    case kDiskFull:
      return DiskFull();
    case kFileNotFound:
      return FileNotFound();
    case kFileAlreadyOpen:
      // The file has to be closed first, or the retried open would meet the same open file again.
      schedule_.CloseFile();
      return Outcome::kRetry;
    case kInputPastEnd:
      return EndOfFile();
    case kDiskNotReady:
    case kDiskMediaError:
      return DiskNotReady();
    case kDeviceIoError:
      return DeviceIoError();
    default:
      GeneralError(code, place);
  }
}

ErrorHandler::Outcome ShellErrorHandler::PrinterNotReady() {
  for (;;) {
    const Reply reply = AskRetry(console_, kPrinterPrompt, 76);
    if (reply == Reply::kRetry) return Outcome::kRetry;
    if (reply == Reply::kGiveUp) {
      state_.table_reply.assign(1, '1');  // "1": back with the same values
      NavigateTo(Leave::ReturnToScreen());
    }
  }
}

ErrorHandler::Outcome ShellErrorHandler::DiskFull() {
  // Closed before the prompt, because the save is not resumed: every path from here leaves through
  // NavigateTo.
  schedule_.CloseFile();
  Screen& screen = console_.screen();
  WriteAt(screen, kPromptRow, kPromptCol, kDiskFullPrompt);
  WaitForKey(console_);
  // Columns 5-79: column 80 is the right side of the extra payment screen's frame.
  BlankAt(screen, kPromptRow, kPromptCol, 75);
  NavigateTo(Leave::ResumeEditing());
}

ErrorHandler::Outcome ShellErrorHandler::FileNotFound() {
  if (schedule_.file_state() == ScheduleFileState::kDocumentationRequested) {
    // The request is withdrawn before leaving; otherwise the next missing loan file would be taken
    // for missing documentation.
    schedule_.set_file_state(ScheduleFileState::kUntried);
    NavigateTo({Destination::kMissingDocumentation});
  }
  // A loan without its file: the caller leaves the period list empty.
  schedule_.set_file_state(ScheduleFileState::kNotFound);
  return Outcome::kAbandon;
}

ErrorHandler::Outcome ShellErrorHandler::EndOfFile() {
  schedule_.CloseFile();
  WriteAt(console_.screen(), kPromptRow, kPromptCol, kEndOfFilePrompt);
  WaitForKey(console_);
  NavigateTo(Leave::ReturnToScreen());
}

ErrorHandler::Outcome ShellErrorHandler::DiskNotReady() {
  for (;;) {
    const Reply reply = AskRetry(console_, kDiskNotReadyPrompt, 65);
    if (reply == Reply::kRetry) return Outcome::kRetry;
    if (reply == Reply::kGiveUp) {
      BlankAt(console_.screen(), kPromptRow, kPromptCol, 65);
      NavigateTo(Leave::ResumeEditing());
    }
  }
}

ErrorHandler::Outcome ShellErrorHandler::DeviceIoError() {
  const Reply reply = AskRetry(console_, kIoErrorPrompt, 69);
  if (reply == Reply::kRetry) return Outcome::kRetry;
  if (reply == Reply::kGiveUp) {
    state_.form_index = state_.loan_screen;
    state_.table_reply.assign(1, '1');  // "1": back with the same values
    NavigateTo(Leave::ReturnToScreen());
  }
  // The prompt would otherwise stay on the entry screen, offering a retry that is no
  // longer pending.
  BlankAt(console_.screen(), kPromptRow, kPromptCol, 69);
  NavigateTo(Leave::ResumeEditing(1));
}

void ShellErrorHandler::GeneralError(ErrorCode code, ErrorPlace place) {
  Screen& screen = console_.screen();
  screen.Clear();
  // Kept in a named string because lines only holds a view of it, which must stay valid until
  // WriteLines is done.
  const std::string first =
      FormatReport(" ERROR ### AT LINE NUMBER ##### HAS OCCURRED", {code, place});
  const std::string_view lines[] = {
      first,
      " Take note of these numbers, the inputs you entered and the ",
      " outputs to this point and send this information to:",
      " MORVALE PROJECT - REPORT IT IN THE PROJECT'S ISSUE TRACKER",
      " Press any key to return to the Main Menu ",
  };
  WriteLines(screen, lines, std::size(lines), true);
  // The system's words for the failure, when it gave them, one row below the texts;
  // the cursor stays where the prompt left it.
  if (!reason().empty()) {
    const CursorState prompt_end = screen.Cursor();
    std::string cause = " " + reason();
    if (cause.size() > kReasonWidth) cause.resize(kReasonWidth);
    // The screen holds code page 437: a translated system text shows as '?' where it
    // leaves ASCII, and no control byte reaches the cells.
    for (char& c : cause) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte >= 0x7f) c = '?';
    }
    WriteAt(screen, kReasonRow, 1, cause);
    screen.SetCursor(prompt_end.row, prompt_end.col);
  }
  WaitForKey(console_);
  NavigateTo(Leave::ReturnToScreen());
}

}  // namespace morvale
