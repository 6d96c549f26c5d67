// The world of a shell test: a virtual terminal with a fake clock, a console, the
// shell state, memory files, the error handler and the loan schedule.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/error_handler.h"
#include "app/navigation.h"
#include "app/shell_state.h"
#include "console/console.h"
#include "schedule/extra_payment_schedule.h"
#include "support/console_fixture.h"
#include "support/memory_files.h"
#include "support/virtual_terminal.h"

namespace morvale {

class AppTest : public ConsoleFixture {
 protected:
  std::string Row(int row) const { return console_.screen().RowText(row); }
  // Columns first..last of a row.
  std::string Cols(int row, int first, int last) const {
    return console_.screen().RowBytes(row).substr(static_cast<size_t>(first - 1),
                                                  static_cast<size_t>(last - first + 1));
  }
  // Runs f and returns the Leave it threw; fails the test when it returned.
  template <typename F>
  Leave Thrown(F&& f) {
    try {
      f();
    } catch (const NavigationRequest& request) {
      return request.leave;
    }
    ADD_FAILURE() << "no navigation";
    return {};
  }

  ShellState state_;
  MemoryFileStore files_;
  ShellErrorHandler handler_{console_, state_, schedule_};
  ExtraPaymentSchedule schedule_{files_, handler_};
};

// The row begins with the text (trailing blanks of the text included).
#define EXPECT_ROW_STARTS(row, text)                                      \
  do {                                                                    \
    const std::string expected_text_ = (text);                            \
    EXPECT_EQ(Row(row).substr(0, expected_text_.size()), expected_text_); \
  } while (0)

}  // namespace morvale
