/*
 * Shows numbered messages and the return-to-menu question for the entry screens; message_shown
 * carries the state from ShowMessage to a later ClearMessage.
 */
#include "app/entry_screen.h"

#include "app/prompt.h"
#include "console/keys.h"

namespace morvale {
namespace {

constexpr std::string_view kMenuQuestion = "Do you want to Return to Menu Y/N";

}  // namespace

std::string& EntryText(ShellContext& ctx, int field) {
  return ctx.forms.Form().strings[static_cast<size_t>(field)].text;
}

void ShowMessage(ShellContext& ctx, int number, int row) {
  ctx.console.screen().SetCursor(row, 1);
  // The old box is redrawn with empty text before the new text is set, because MessageBox works
  // from the current text.
  if (!ctx.editor.MessageText().empty()) {
    ctx.editor.MessageText().clear();
    ctx.editor.MessageBox();
  }
  ctx.editor.MessageText() = ctx.state.messages.Text(number);
  ctx.editor.MessageBox();
  ctx.state.message_shown = true;
}

void ClearMessage(ShellContext& ctx) {
  // On another key the flag stays set, so a later Enter can still clear the message.
  if (!ctx.state.message_shown || ctx.form_state.key != kEnter) return;
  ctx.state.message_shown = false;
  ctx.state.message_number = 0;
  ctx.editor.MessageText().clear();
  ctx.editor.MessageBox();
}

std::optional<Leave> AskReturnToMenu(ShellContext& ctx) {
  Screen& screen = ctx.console.screen();
  WriteAt(screen, kPromptRow, kMenuQuestionCol, kMenuQuestion);
  const char answer = AnswerOf(WaitForKey(ctx.console));
  // Emptied whatever the answer, so no earlier reply is carried along.
  ctx.state.table_reply.clear();
  if (answer == 'Y') {
    ctx.state.form_index = kMainMenu;
    return Leave::ReturnToScreen();
  }
  BlankAt(screen, kPromptRow, kMenuQuestionCol, kMenuQuestionBlank);
  return std::nullopt;
}

}  // namespace morvale
