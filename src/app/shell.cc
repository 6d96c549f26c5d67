/*
 * Runs the program as a loop over Leave values: Run hands the current one to Dispatch, which shows
 * a screen and gives back the next, until an empty optional ends the loop. A NavigationRequest
 * thrown inside a screen is caught in Run and joins the same path. The steps share ctx_.state,
 * where form_index names the screen and table_reply tells ReturnToScreen whether the loan values
 * are to be kept.
 */
#include "app/shell.h"

#include "app/extra_payment_screen.h"
#include "app/info_screens.h"
#include "app/loan_entry.h"
#include "app/menu.h"
#include "app/startup.h"
#include "app/traps.h"
#include "listing/screen_table.h"
#include "schedule/variable_schedule.h"

namespace morvale {

// docs_ is built from ctx_.errors, so ctx_ must stay declared before docs_ in the class: members
// are initialised in declaration order, whatever the order of this list.
Shell::Shell(const ShellWorld& world)
    : command_line_(world.command_line),
      ctx_(world.console, world.files, world.printer),
      docs_(world.console, world.files, world.printer, ctx_.errors, world.installed_dir) {
  ctx_.extra_payment_screen = ExtraPaymentEntry();
}

void Shell::StartUp() {
  Console& console = ctx_.console;
  ShellState& state = ctx_.state;
  const DisplayInfo display = console.terminal().Display();

  console.mouse().SetInstalled(display.mouse);
  state.mouse_present = console.mouse().ResetMouse() == -1;

  const DisplayClass display_class{console.QueryAdapter(), display.MonoController()};
  // NO_COLOR counts as "/B" from here on. This must be settled before ChooseLook and
  // SetForceMonochrome, which both take it.
  state.mono_switch = HasMonochromeSwitch(command_line_) || display.no_color;
  state.arithmetic = HasCentsSwitch(command_line_) ? Arithmetic::kCents : Arithmetic::kClassic;
  const Look look = ChooseLook(display_class, state.mono_switch);
  state.color_flag = look.color_flag;
  state.scheme = look.scheme;
  state.image_filter = look.image_filter;
  ctx_.editor.SetForceMonochrome(state.mono_switch);
  // The MessageTable is filled by its constructor; the error handler lives in the
  // context and is handed to every fallible operation.
  InstallTraps(console, ctx_.loan_schedule);
  // Comes last because a trap can already be answered here: the look and the handler are then in
  // place, and the request thrown by "Y" unwinds out of StartUp into Run.
  ShowWelcome(console, state.image_filter);
}

int Shell::Run() {
  // Set before StartUp, since a reset trap on the welcome screen leaves by form_index and a break
  // trap by form_index and table_reply.
  ctx_.state.form_index = kMainMenu;
  ctx_.state.table_reply.clear();
  std::optional<Leave> next = Leave::ReturnToScreen();
  try {
    StartUp();
  } catch (const NavigationRequest& request) {
    next = request.leave;  // a trap answered "Y" on the welcome screen
  }
  while (next) {
    try {
      // The catch sits inside the loop, so a request thrown deep in a screen only replaces the
      // next step and the loop goes on.
      next = Dispatch(*next);
    } catch (const NavigationRequest& request) {
      next = request.leave;
    }
  }
  return 0;
}

std::optional<Leave> Shell::Dispatch(Leave leave) {
  switch (leave.to) {
    case Destination::kReturnToScreen:
      return ReturnToScreen();
    case Destination::kEnterByFormIndex:
      return EnterByFormIndex();
    case Destination::kDocumentation:
      ctx_.state.table_reply = docs_.ViewDocumentation().table_reply;
      return Leave::ReturnToScreen();
    case Destination::kMissingDocumentation:
      ShowMissingDocumentation(ctx_.console);
      return Leave::ReturnToScreen();
    case Destination::kResumeEditing: {
      const int fields = ctx_.forms.Form().FieldCount();
      const bool loan_form =
          fields == kLoanEntryFieldCount && (ctx_.state.form_index == kComparisonEntry ||
                                             ctx_.state.form_index == kAmortizationEntry);
      const bool extra_form =
          fields > kLoanEntryFieldCount && ctx_.state.form_index == kExtraPaymentEntry;
      // Only an entry screen whose form is still loaded has an editing loop to go
      // back to; from anywhere else the safe screen is chosen as after a table.
      if (!loan_form && !extra_form) return ReturnToScreen();
      return EnterScreen(true, leave.field);
    }
    case Destination::kRequestTable:
      return RequestTable(leave.variable_schedule);
  }
  return ReturnToScreen();
}

std::optional<Leave> Shell::ReturnToScreen() {
  ShellState& state = ctx_.state;
  // With "1", forms 1 and 2 stay as they are; with any other reply they give way to the main menu.
  // Form 3 goes back to loan_screen whatever the reply.
  const bool same_values = state.table_reply == "1";
  if (same_values &&
      (state.form_index == kComparisonEntry || state.form_index == kAmortizationEntry)) {
    // the same loan entry screen comes next
  } else if (state.form_index == kExtraPaymentEntry) {
    state.form_index = state.loan_screen;
  } else {
    state.form_index = kMainMenu;
  }
  ctx_.console.screen().Clear();
  const int fields = ctx_.forms.Form().FieldCount();
  // The loaded form is only painted again when it is of the kind wanted: a loan form for a loan
  // screen, another one for the menu. If an extra payment form is loaded and screen 1 comes next,
  // the comparison is false == true, so the form is loaded afresh.
  if (same_values && fields > 0 && fields < 45 &&
      (fields == kLoanEntryFieldCount) == (state.form_index != kMainMenu)) {
    FormSession::ShowFormScreen(state.form_index, ctx_.console, state.image_filter,
                                ctx_.form_state);
  } else {
    ctx_.forms.LoadForm(state.form_index, ctx_.console, state.image_filter, ctx_.form_state);
  }
  return EnterScreen(false, 0);
}

std::optional<Leave> Shell::EnterByFormIndex() {
  ShellState& state = ctx_.state;
  // The only way out of the loop: the empty optional returned here makes Run stop.
  if (state.form_index > kProgramDescription) {
    Screen& screen = ctx_.console.screen();
    screen.SetColor(7, 0);
    screen.Clear();
    ctx_.console.Present();
    return std::nullopt;
  }
  if (state.form_index == kProgramDescription) {
    if (ShowDescription(ctx_.console)) {
      ctx_.loan_schedule.set_file_state(ScheduleFileState::kDocumentationRequested);
      return Leave{Destination::kDocumentation};
    }
    ctx_.loan_schedule.set_file_state(ScheduleFileState::kUntried);
    return Leave::ReturnToScreen();
  }
  // Unlike ReturnToScreen, this loads the form each time and pays no heed to table_reply.
  ctx_.forms.LoadForm(state.form_index, ctx_.console, state.image_filter, ctx_.form_state);
  return EnterScreen(false, 0);
}

Leave Shell::EnterScreen(bool resume, int field) {
  switch (ctx_.state.form_index) {
    case kMainMenu:
      return MenuLoop(ctx_);
    case kComparisonEntry:
    case kAmortizationEntry:
      return RunLoanEntry(ctx_, resume, field);
    default:
      // An empty std::function tests false, and calling it would throw std::bad_function_call.
      if (ctx_.extra_payment_screen) return ctx_.extra_payment_screen(ctx_, resume, field);
      // Without the extra payment screen the loan entry screen comes back with its
      // values, as that screen's F3 would bring it.
      ctx_.state.form_index = ctx_.state.loan_screen;
      ctx_.state.table_reply.assign(1, '1');  // "1": back with the same values
      return Leave::ReturnToScreen();
  }
}

std::optional<Leave> Shell::RequestTable(bool variable_schedule) {
  ShellState& state = ctx_.state;
  // A request can come from form 3, which ReturnToScreen would send to the loan screen whatever
  // the reply. Naming the loan screen first lets the reply decide: from form 3 with loan_screen 2,
  // "1" gives screen 2 and anything else the menu.
  state.form_index = state.loan_screen;
  TableRequest request = MakeTableRequest(ctx_.terms, KindOf(state.loan_screen, state.plain_marker),
                                          variable_schedule, state.arithmetic);
  if (variable_schedule) request.periods = VariableSchedule(ctx_.loan_schedule.periods());
  state.table_reply = ProduceTable(request, ctx_.console, ctx_.printer, ctx_.errors);
  return ReturnToScreen();
}

}  // namespace morvale
