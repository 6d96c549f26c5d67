#include "app/traps.h"

#include <array>
#include <string_view>

#include "app/navigation.h"
#include "app/prompt.h"

namespace morvale {
namespace {

constexpr int kPromptRow = 23;
constexpr int kPromptCol = 5;

constexpr std::string_view kBreakPrompt = "You've pressed CNTRL BREAK  - Some Data may be lost";
constexpr std::string_view kBreakQuestion = "Reset anyway  Y/N";
constexpr std::string_view kResetPrompt =
    "You've requested a system reset - Some Data may be lost ";
constexpr std::string_view kResetQuestion = "Reset anyway  Y/N ";

// The keys waiting in the queue, in the form PushKeys takes back.
std::string TakeQueuedKeys(Console& console) {
  std::string keys;
  for (int n = console.QueuedKeys(); n > 0; --n) keys += console.PollKey();
  return keys;
}

}  // namespace

void AnswerTrap(Console& console, ExtraPaymentSchedule& schedule, Trap trap) {
  Screen& screen = console.screen();
  const CursorState cursor = screen.Cursor();
  // The row is kept so that any answer but "Y" gives the screen back as it was: the
  // maker's notice of the menu, a table row, or the question of a prompt still waiting.
  std::array<ScreenCell, kScreenCols + 1> row{};
  for (int col = 1; col <= kScreenCols; ++col)
    row[static_cast<size_t>(col)] = screen.At(kPromptRow, col);

  if (trap == Trap::kBreak) {
    WriteAt(screen, kPromptRow, kPromptCol, kBreakPrompt);
    screen.Write(kBreakQuestion);
  } else {
    WriteAt(screen, kPromptRow, kPromptCol, kResetPrompt);
    screen.Write(kResetQuestion);
  }
  // Keys typed before the combination belong to the interrupted step: they are set
  // aside so that only a key pressed after the prompt answers it, and they go back
  // into the queue, in order, when the program resumes.
  const std::string typed_before = TakeQueuedKeys(console);
  if (AnswerOf(WaitForKey(console)) == 'Y') {
    schedule.CloseFile();
    NavigateTo(trap == Trap::kBreak ? Leave::ReturnToScreen() : Leave::EnterByFormIndex());
  }
  for (int col = 1; col <= kScreenCols; ++col)
    screen.At(kPromptRow, col) = row[static_cast<size_t>(col)];
  screen.Cursor() = cursor;
  console.PushKeys(typed_before + TakeQueuedKeys(console));
}

void InstallTraps(Console& console, ExtraPaymentSchedule& schedule) {
  console.SetTrapHandler([&console, &schedule](Trap trap) { AnswerTrap(console, schedule, trap); });
}

}  // namespace morvale
