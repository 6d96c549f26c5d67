#include "app/menu.h"

namespace morvale {

Leave MenuLoop(ShellContext& ctx) {
  ctx.state.plain_marker.clear();
  ctx.edit_phase = kPhaseStart;
  for (;;) {
    ctx.editor.EditForm(ctx.forms.Form(), ctx.form_state, ctx.state.scheme, ctx.edit_phase);
    switch (ctx.form_state.key) {
      case '1':
        ctx.state.form_index = kComparisonEntry;
        return Leave::EnterByFormIndex();
      case '2':
        ctx.state.form_index = kAmortizationEntry;
        return Leave::EnterByFormIndex();
      case '3':
        ctx.state.form_index = kAmortizationEntry;
        ctx.state.plain_marker.assign(1, '2');
        return Leave::EnterByFormIndex();
      case '4':
        ctx.state.form_index = kProgramDescription;
        return Leave::EnterByFormIndex();
      case 27:
        ctx.state.form_index = kEndOfProgram;
        return Leave::EnterByFormIndex();
      default:
        break;
    }
  }
}

}  // namespace morvale
