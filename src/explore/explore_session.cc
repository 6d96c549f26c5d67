/*
 * Runs the what-if view: a loop that draws the screen, waits for a key or the mouse, and applies
 * it to the ExploreModel. Step sends a key either to the extra being typed or to the action its
 * table row names; TakeMouse handles waits that end without a key. The questions wait inside an
 * action through KeyAfter, which repaints when the window changes size. What the user is told goes
 * into overlay_.message or refusal_ and appears at the next Draw. The break trap can interrupt a
 * wait with its own question and ends the loop by throwing LeaveExplore.
 */
#include "explore/explore_session.h"

#include <cctype>
#include <functional>

#include "amortization/goal_search.h"
#include "app/startup.h"
#include "cli/goal_values.h"
#include "console/keys.h"
#include "explore/entry_fields.h"
#include "explore/explore_files.h"
#include "explore/explore_keys.h"
#include "explore/explore_model.h"
#include "explore/explore_view.h"
#include "forms/message_box.h"

namespace morvale {
namespace {

constexpr std::int64_t kTen = 1000;  // cents
constexpr std::int64_t kHundred = 10000;
// The longest question passed to Ask has 50 characters; with 24 typed the cursor stands in column
// 75, still inside 80.
constexpr std::size_t kLongestAnswer = 24;

// Thrown out of a trap's question to leave the view.
struct LeaveExplore {};

bool IsExtraCharacter(KeyCode key) {
  return (key >= '0' && key <= '9') || key == '.' || key == ',';
}

class Session {
 public:
  // The model may throw RequestRefused while it is built. The trap handler, which holds this
  // object's address, is installed last, so a failed construction leaves none behind.
  Session(Console& console, const ExploreSetup& setup)
      : console_(console), setup_(setup), model_(setup.base, true, setup.first), box_(console) {
    overlay_.message = setup.first_message;
    const DisplayInfo display = console.terminal().Display();
    console.mouse().SetInstalled(display.mouse);
    console.mouse().ResetMouse();
    const DisplayClass display_class{console.QueryAdapter(), display.MonoController()};
    const bool mono = setup.mono || display.no_color;
    const Look look = ChooseLook(display_class, mono);
    look_ = ExploreLook::Of(look.scheme, mono || !look.color_flag);
    box_.SetMonochrome(mono || !look.color_flag);
    console.SetTrapHandler([this](Trap) { AskToLeave(); });
  }
  // The console's screen goes back to the size it had: whatever runs on it next draws
  // for 80x25.
  ~Session() {
    // The handler holds this object's address, so it goes before the object does.
    console_.SetTrapHandler(nullptr);
    FitScreen(first_size_);
  }

  int Run() {
    try {
      for (;;) {
        Draw();
        const std::string key = console_.PollKey();
        // An empty key means the wait ended for something else, such as the mouse or a resized
        // window; the next Draw then fits the new size.
        if (key.empty()) {
          TakeMouse();
          continue;
        }
        if (!Step(KeyCodeOf(key))) return 0;
      }
    } catch (const LeaveExplore&) {
      return 0;
    }
  }

 private:
  // The screen in the size the window gives it; the pointer may go anywhere on it.
  void FitScreen(ScreenSize size) {
    Screen& screen = console_.screen();
    if (screen.Size() == size) return;
    screen.Resize(size);
    console_.mouse().ConfineMouse(1, 1, size.rows, size.cols);
  }
  // Compares the sizes the view would use, not the raw window, so a window change that leaves the
  // view's size alone causes no repaint.
  bool WindowResized() const {
    return ExploreScreenSize(console_.terminal().WindowSize()) != console_.screen().Size();
  }

  // Lays the screen out for the window and draws it.
  void Draw() {
    FitScreen(ExploreScreenSize(console_.terminal().WindowSize()));
    Screen& screen = console_.screen();
    DrawExplore(screen, model_, look_, overlay_);
    box_.Forget();
    const int choice_row = LayoutOf(screen.Size(), model_).choice_row;
    if (!refusal_.empty()) {
      screen.SetCursor(choice_row, kExtraFieldLeft);
      box_.Show(refusal_);
    }
    if (overlay_.typed) {
      screen.SetCursor(choice_row, kExtraFieldLeft + static_cast<int>(overlay_.typed->size()));
      screen.Cursor().visible = true;
    } else {
      screen.Cursor().visible = false;
    }
  }

  // One key; false when it leaves.
  bool Step(KeyCode key) {
    // A refusal box stays up until the next key: this clears it and the following Draw leaves it
    // out. An open field then takes each key itself, so q does not leave while an amount is being
    // typed.
    refusal_.clear();
    if (overlay_.typed) {
      Type(key);
      return true;
    }
    if (IsExtraCharacter(key)) {
      overlay_.message.clear();
      // The first character opens the field with itself as the text: typing starts a new amount
      // rather than editing the present one.
      overlay_.typed = std::string(1, static_cast<char>(key));
      return true;
    }
    const ExploreKey* row = FindExploreKey(key);
    if (row == nullptr) return true;
    overlay_.message.clear();
    switch (row->action) {
      case ExploreAction::kExtraUp10:
        model_.StepExtra(kTen);
        break;
      case ExploreAction::kExtraDown10:
        model_.StepExtra(-kTen);
        break;
      case ExploreAction::kExtraUp100:
        model_.StepExtra(kHundred);
        break;
      case ExploreAction::kExtraDown100:
        model_.StepExtra(-kHundred);
        break;
      case ExploreAction::kLump:
        AskLump();
        break;
      case ExploreAction::kRecast:
        Toggle(&ExploreChoice::recast);
        break;
      case ExploreAction::kEveryTwoWeeks:
        Toggle(&ExploreChoice::every_two_weeks);
        break;
      case ExploreAction::kGoal:
        AskGoal();
        break;
      case ExploreAction::kPin:
        // A small window may show fewer than kMaxPins pins. With room for 2 and 2 pinned, this
        // message applies; with room for all 4 the second condition fails and Pin itself refuses
        // the fifth.
        if (const int room = LayoutOf(console_.screen().Size(), model_).pin_lines;
            model_.pins().size() >= static_cast<std::size_t>(room) &&
            room < static_cast<int>(ExploreModel::kMaxPins)) {
          overlay_.message = "This window has room for " + std::to_string(room) +
                             " pinned choices: Del drops one first.";
        } else if (!model_.Pin()) {
          overlay_.message = model_.pins().size() >= ExploreModel::kMaxPins
                                 ? "Four choices are pinned: Del drops one first."
                                 : "This choice is pinned already.";
        }
        break;
      case ExploreAction::kDrop:
        AskDrop();
        break;
      case ExploreAction::kSave:
        Save();
        break;
      case ExploreAction::kPdf:
        WritePdf();
        break;
      case ExploreAction::kKeys:
        ShowKeys();
        break;
      case ExploreAction::kLeave:
        return false;
    }
    return true;
  }

  // Turns a part of the choice on or off; what refuses the new choice is told.
  void Toggle(bool ExploreChoice::*part) {
    ExploreChoice next = model_.current().choice;
    next.*part = !(next.*part);
    if (std::optional<std::string> refused = model_.Choose(next)) overlay_.message = *refused;
  }

  // A key while the extra is being typed.
  void Type(KeyCode key) {
    std::string& typed = *overlay_.typed;
    if (key == kEsc) {
      overlay_.typed.reset();
    } else if (key == kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (key == kEnter) {
      // The text is checked before the reset, because reset destroys the string that typed refers
      // to.
      const TypedExtra extra = CheckTypedExtra(typed);
      overlay_.typed.reset();
      if (!extra.refusal.empty()) {
        refusal_ = extra.refusal;
        return;
      }
      ExploreChoice next = model_.current().choice;
      next.extra_cents = extra.cents;
      if (std::optional<std::string> refused = model_.Choose(next)) overlay_.message = *refused;
    } else if (IsExtraCharacter(key) && typed.size() < kExtraFieldWidth) {
      typed += static_cast<char>(key);
    }
  }

  void TakeMouse() {
    MouseDriver& mouse = console_.mouse();
    // Each wheel step counts like one press of Up or Down: 3 steps add 30.00 and -3 take it off,
    // as far as StepExtra's limits allow.
    if (const int steps = mouse.TakeWheelSteps(); steps != 0) {
      overlay_.message.clear();
      model_.StepExtra(steps * kTen);
    }
    int status = 0, count = 0, x = 0, y = 0;
    mouse.ReadMousePresses(1, status, count, x, y);
    if (count == 0) return;
    // Mouse positions count 8 units to a character cell from 0, while rows and columns count from
    // 1: x 79 falls in column 10.
    const int row = y / 8 + 1;
    const int col = x / 8 + 1;
    const ExploreLayout layout = LayoutOf(console_.screen().Size(), model_);
    const ChartData& chart = model_.chart();
    const int months = chart.regular.payoff_month;
    const int columns = layout.ChartColumns(months);
    if (row < layout.chart_top || row > layout.axis_row || col < kChartLeft ||
        col >= kChartLeft + columns) {
      return;
    }
    const int month = LastMonthOfColumn(col - kChartLeft + 1, months, columns);
    const auto balance = [month](const BalanceSeries& s) {
      const auto m = static_cast<std::size_t>(month);
      // A month past the end of a series counts as a balance of 0.00, which happens when the loan
      // with extras ends earlier than the other.
      return CentsText(MoneyToCents(m < s.balance.size() ? s.balance[m] : 0.0));
    };
    overlay_.message =
        chart.DateOf(month) + ": balance " + balance(chart.regular) + " without extras";
    if (chart.accelerated) overlay_.message += ", " + balance(*chart.accelerated) + " with them";
  }

  // The next key: `paint` draws the screen first, and again when the window changes
  // size while the key is awaited (the wait then ends without one).
  KeyCode KeyAfter(const std::function<void()>& paint) {
    // Waits nest when the break trap asks its question during another wait, so the outer painter
    // is put back on return. The pointer refers to the caller's function object, which lives until
    // KeyAfter returns.
    const std::function<void()>* outer = waiting_paint_;
    waiting_paint_ = &paint;
    for (bool painted = false;;) {
      if (!painted || WindowResized()) {
        paint();
        painted = true;
      }
      if (const std::string key = console_.PollKey(); !key.empty()) {
        waiting_paint_ = outer;
        return KeyCodeOf(key);
      }
    }
  }

  // The screen with the question on the message row and the cursor after it.
  void DrawQuestion() {
    Draw();
    Screen& screen = console_.screen();
    screen.SetCursor(LayoutOf(screen.Size(), model_).message_row,
                     static_cast<int>(overlay_.message.size()) + 1);
    screen.Cursor().visible = true;
  }

  // A one-line question on the message row: the answer typed, or nothing after Esc.
  std::optional<std::string> Ask(const std::string& question) {
    std::string answer;
    for (;;) {
      const KeyCode key = KeyAfter([&] {
        overlay_.message = question + answer;
        DrawQuestion();
      });
      if (key == kEsc) {
        overlay_.message.clear();
        return std::nullopt;
      }
      // Enter returns even an empty answer, which callers can tell from Esc: AskLump takes it as
      // no lump, AskGoal and Save as a cancel.
      if (key == kEnter) {
        overlay_.message.clear();
        return answer;
      }
      if (key == kBackspace && !answer.empty()) answer.pop_back();
      if (key >= ' ' && key < 127 && answer.size() < kLongestAnswer) {
        answer += static_cast<char>(key);
      }
    }
  }

  bool AskYesNo(const std::string& question) {
    overlay_.message = question + " (Y/N)";
    for (;;) {
      const KeyCode key = KeyAfter([this] { DrawQuestion(); });
      // Other keys ask again, and Esc counts as no.
      if (key == 'y' || key == 'Y' || key == 'n' || key == 'N' || key == kEsc) {
        overlay_.message.clear();
        return key == 'y' || key == 'Y';
      }
    }
  }

  // The break trap's question; answered no, the screen is painted again as the
  // interrupted wait painted it (its question, its cursor, the list of keys).
  void AskToLeave() {
    // AskYesNo overwrites and then clears the message, so the interrupted one is kept here.
    const std::string message = overlay_.message;
    const std::function<void()>* waiting = waiting_paint_;
    if (AskYesNo("Leave explore?")) throw LeaveExplore{};
    overlay_.message = message;
    // No painter is registered while Run itself waits, where a plain Draw restores the screen.
    if (waiting != nullptr) {
      (*waiting)();
    } else {
      Draw();
    }
  }

  // Reads a value with the command line's readers; their message on refusal.
  template <typename Reader>
  bool Read(Reader&& read) {
    // Only UsageError is handled here; the callers give up on false, before anything is changed.
    try {
      read();
      return true;
    } catch (const UsageError& refused) {
      overlay_.message = refused.what();
      return false;
    }
  }

  // Nothing reaches the model until both answers are in, so Esc at either question keeps the
  // present lump.
  void AskLump() {
    const std::optional<std::string> when = Ask("Lump in month (MM/YY, empty for none): ");
    if (!when) return;
    ExploreChoice next = model_.current().choice;
    if (when->empty()) {
      next.lump.reset();
      next.recast = false;  // it recast the payment after the lump
      model_.Choose(next);
      return;
    }
    const TableRequest& base = model_.base();
    Lump lump;
    if (!Read([&] {
          // The lump is stored by payment number, not by date; the base loan supplies the mapping
          // from the month typed.
          lump.payment = PaymentNumberOf(base, MonthInLoan(ReadMonthDate("month", *when), base));
        })) {
      return;
    }
    const std::optional<std::string> amount = Ask("Lump amount: ");
    if (!amount) return;
    if (!Read([&] { lump.cents = ReadCents("amount", *amount, kMaxExtraCents); })) return;
    next.lump = lump;
    if (std::optional<std::string> refused = model_.Choose(next)) overlay_.message = *refused;
  }

  void AskGoal() {
    const std::optional<std::string> answer =
        Ask("Goal: paid off by MM/YY, or the interest to save: ");
    if (!answer || answer->empty()) return;
    const TableRequest& base = model_.base();
    Goal goal;
    // A slash or hyphen marks a month: 06/40 is a payoff goal, 5000 an amount of interest.
    const bool month = answer->find_first_of("/-") != std::string::npos;
    if (!Read([&] {
          if (month) {
            goal.kind = GoalKind::kPayoffBy;
            goal.payoff_by = MonthInLoan(ReadMonthDate("paid off by", *answer), base);
          } else {
            goal.kind = GoalKind::kSave;
            goal.save_cents = ReadCents("interest to save", *answer, kMaxExtraCents * 1000);
          }
        })) {
      return;
    }
    // Plan searches without a lump (nor its recast), every two weeks when so paid.
    ExploreChoice next;
    next.every_two_weeks = model_.current().choice.every_two_weeks;
    const GoalResult result =
        FindSmallestExtra(RequestWithChoice(base, next), true, goal, std::nullopt, kMaxExtraCents);
    switch (result.outcome) {
      case GoalOutcome::kFound:
      case GoalOutcome::kAlreadyMet: {
        next.extra_cents = result.extra_cents;
        // The goal's result replaces the whole choice, not only the extra, so the lump goes;
        // whether there was one has to be read before Choose overwrites the current choice.
        const bool had_lump = model_.current().choice.lump.has_value();
        model_.Choose(next);
        overlay_.message =
            result.outcome == GoalOutcome::kAlreadyMet
                ? "The loan reaches that goal without any extra."
                : "The smallest extra that reaches the goal: " + CentsText(result.extra_cents) +
                      (next.every_two_weeks ? " a payment." : " a month.");
        if (had_lump) overlay_.message += " The lump is left out.";
        break;
      }
      case GoalOutcome::kBeforeFirstPayment:
      case GoalOutcome::kBeforeFrom:
        overlay_.message = "That month is before the first payment.";
        break;
      case GoalOutcome::kMoreThanInterest:
        overlay_.message = "That is more than the loan's whole interest.";
        break;
      case GoalOutcome::kBeyondLimit:
        overlay_.message = "No extra up to " + CentsText(kMaxExtraCents) + " reaches that goal.";
        break;
    }
  }

  void AskDrop() {
    const std::size_t count = model_.pins().size();
    if (count == 0) {
      overlay_.message = "No choice is pinned.";
      return;
    }
    std::size_t index = 0;
    // A single pin is dropped without asking. With 3 pinned, key 2 gives index 1, while 4, Esc or
    // another key outside 1 to 3 drops nothing.
    if (count > 1) {
      overlay_.message = "Drop which pinned choice? (1-" + std::to_string(count) + ")";
      const KeyCode key = KeyAfter([this] { DrawQuestion(); });
      overlay_.message.clear();
      if (key < '1' || key > static_cast<int>('0' + count)) return;
      index = static_cast<std::size_t>(key - '1');
    }
    model_.Drop(index);
  }

  void Save() {
    if (setup_.files == nullptr) return;
    // A loan file keeps monthly extra payments, and no recast.
    if (const ExploreChoice& choice = model_.current().choice;
        choice.every_two_weeks || choice.recast) {
      overlay_.message = "A loan file keeps monthly extras only: turn w and r off to save.";
      return;
    }
    int loan = 0;
    // A loan opened by number goes back to its own file after one confirmation. A typed number may
    // name any loan's file, so a readable file of other terms is refused first, and only then is
    // replacing offered.
    if (setup_.loan_number) {
      loan = *setup_.loan_number;
      const std::string name = LoanFileName(loan).value_or("");
      if (!AskYesNo("Save this extra into " + name + ", replacing its periods?")) return;
    } else {
      const std::optional<std::string> answer = Ask("Save into loan number (0-99): ");
      if (!answer || answer->empty()) return;
      if (!Read([&] { loan = ReadWholeNumber("loan number", *answer, kLoanNumberLimit); })) {
        return;
      }
      if (HoldsAnotherLoan(*setup_.files, loan, model_.base())) {
        overlay_.message = LoanFileName(loan).value_or("") +
                           " holds another loan: explore it with --loan to change its extra.";
        return;
      }
      if (LoanFileExists(*setup_.files, loan) &&
          !AskYesNo(LoanFileName(loan).value_or("") + " exists. Replace its periods?")) {
        return;
      }
    }
    overlay_.message = SaveChoice(*setup_.files, loan, model_.current()).message;
  }

  void WritePdf() {
    if (setup_.files == nullptr) return;
    // The name comes from the base loan, not the choice, so a second PDF of the same loan replaces
    // the first.
    const std::string name = ReportFileName(model_.base(), setup_.loan_number);
    overlay_.message =
        WriteChoiceReport(*setup_.files, name, setup_.folder, model_.current()).message;
  }

  void ShowKeys() {
    // The key that closes the list is used up here and not acted on. The painter draws the view
    // before the list, as the list lies on top of it.
    KeyAfter([this] {
      Draw();
      DrawExploreKeys(console_.screen(), look_);
    });
  }

  Console& console_;
  const ExploreSetup& setup_;
  ExploreModel model_;
  ExploreLook look_;
  // Its typed member holds a value just while the extra field is open, and Step routes keys by
  // that.
  ExploreOverlay overlay_;
  MessageBoxWindow box_;
  std::string refusal_;  // the typed extra's refusal, in the field's message box
  const std::function<void()>* waiting_paint_ = nullptr;  // of the key awaited, if any
  // Read during construction, before any Draw can resize the screen; the destructor gives this
  // size back.
  ScreenSize first_size_ = console_.screen().Size();
};

}  // namespace

// The session's destructor runs however Run ends, so the trap handler is removed and the screen
// size put back even when an exception passes through.
int RunExplore(Console& console, const ExploreSetup& setup) {
  Session session(console, setup);
  return session.Run();
}

}  // namespace morvale
