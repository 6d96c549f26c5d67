// Navigation as data. A screen runs until it hands over and then returns a Leave; a
// step deep inside a screen (a table prompt, the error handler, a trap) throws a
// NavigationRequest carrying the same value. The dispatcher (shell.h) is the only
// place that turns a Leave into the next screen.
#pragma once

namespace morvale {

enum class Destination {
  // ReturnToScreen: the next screen follows from TableReply and FormIndex.
  kReturnToScreen,
  // Start the screen that FormIndex names from its definition: 0-3 through LoadForm,
  // 4 the program description, above 4 the end of the program.
  kEnterByFormIndex,
  // The documentation viewer (FormIndex 4, after "D" on the description).
  kDocumentation,
  // The screen explaining that the documentation file is missing.
  kMissingDocumentation,
  // Back into the editing loop of the entry screen in use; its form stays loaded and
  // the cursor goes to `field` (0 keeps it where it was).
  kResumeEditing,
  // RequestTable: FormIndex = LoanScreen, ProduceTable with the loan terms, then
  // ReturnToScreen with the reply.
  kRequestTable,
};

struct Leave {
  Destination to = Destination::kReturnToScreen;
  int field = 0;                   // kResumeEditing: cursor field, 0 = unchanged
  bool variable_schedule = false;  // kRequestTable: extras from the period list

  static Leave ReturnToScreen() { return {Destination::kReturnToScreen}; }
  static Leave EnterByFormIndex() { return {Destination::kEnterByFormIndex}; }
  static Leave ResumeEditing(int field = 0) { return {Destination::kResumeEditing, field}; }
  static Leave RequestTable(bool variable) { return {Destination::kRequestTable, 0, variable}; }
};

// Thrown to leave the current screen from anywhere below it. Deliberately not a
// std::exception: nothing but the dispatcher may catch it.
struct NavigationRequest {
  Leave leave;
};

[[noreturn]] inline void NavigateTo(Leave leave) { throw NavigationRequest{leave}; }

}  // namespace morvale
