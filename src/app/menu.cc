#include "app/menu.h"

#include <algorithm>
#include <iterator>

#include "console/keys.h"

namespace morvale {
namespace {

// What each menu key starts. The plain table is the amortization screen with the
// marker "2", which hides its extra payments.
struct MenuChoice {
  int key;
  int form_index;
  bool plain = false;
};
constexpr MenuChoice kChoices[] = {
    {'1', kComparisonEntry},    {'2', kAmortizationEntry}, {'3', kAmortizationEntry, true},
    {'4', kProgramDescription}, {kEsc, kEndOfProgram},
};

}  // namespace

Leave MenuLoop(ShellContext& ctx) {
  ctx.state.plain_marker.clear();
  ctx.edit_phase = kPhaseStart;
  for (;;) {
    ctx.editor.EditForm(ctx.forms.Form(), ctx.form_state, ctx.state.scheme, ctx.edit_phase);
    const auto* choice =
        std::find_if(std::begin(kChoices), std::end(kChoices),
                     [&](const MenuChoice& c) { return c.key == ctx.form_state.key; });
    if (choice == std::end(kChoices)) continue;
    ctx.state.form_index = choice->form_index;
    if (choice->plain) ctx.state.plain_marker.assign(1, '2');
    return Leave::EnterByFormIndex();
  }
}

}  // namespace morvale
