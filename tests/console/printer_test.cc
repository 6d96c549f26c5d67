#include "console/printer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/recording_printer.h"

namespace morvale {
namespace {

// The 80-column rule, as every printer output receives it.
TEST(PrinterChannelTest, BreaksBeforeColumn81SendsEmptyLinesAsASpaceAndEndsTheLastLine) {
  RecordingPrinter printer;
  const std::string row(80, 'x');
  struct Step {
    std::string text;  // printed, then the line ended when `end` is set
    bool end;
    int column;  // after the step
  } steps[] = {
      {"", true, 1},                     // an empty line: one space
      {row, false, 81},                  // fills the line, no break of its own
      {"ab", true, 1},                   // lands on the next line
      {row, true, 1},                    // exactly one break after 80 columns
      {std::string(83, 'y'), false, 4},  // runs on to the next line
  };
  for (const Step& step : steps) {
    ASSERT_EQ(printer.Print(step.text), kNoError);
    if (step.end) {
      ASSERT_EQ(printer.EndLine(), kNoError);
    }
    EXPECT_EQ(printer.Column(), step.column) << step.text.size();
  }
  ASSERT_EQ(printer.Finish(), kNoError);  // ends the unfinished line
  EXPECT_EQ(printer.Bytes(),
            " \n" + row + "\nab\n" + row + "\n" + std::string(80, 'y') + "\nyyy\n");
  EXPECT_EQ(printer.Jobs(), std::vector<std::string>{printer.Bytes()});
  ASSERT_EQ(printer.Finish(), kNoError);  // nothing more printed: no empty job
  EXPECT_EQ(printer.Jobs().size(), 1u);
}

TEST(PrinterChannelTest, AFailedCallKeepsTheColumnAndIsRetriedOrGivenUp) {
  RecordingPrinter printer;
  ASSERT_EQ(printer.Print("abc"), kNoError);
  printer.FailNext(kOutOfPaper);
  EXPECT_EQ(printer.Print("def"), kOutOfPaper);
  EXPECT_TRUE(printer.Failed());
  EXPECT_EQ(printer.Column(), 4);
  ASSERT_EQ(printer.Print("def"), kNoError);
  EXPECT_FALSE(printer.Failed());
  EXPECT_EQ(printer.Column(), 7);

  printer.FailJobs(kDeviceFault);
  EXPECT_EQ(printer.Finish(), kDeviceFault);
  EXPECT_TRUE(printer.Failed());
  ASSERT_EQ(printer.Finish(), kNoError);  // the retry hands the job over
  EXPECT_EQ(printer.Jobs(), std::vector<std::string>{"abcdef\n"});

  ASSERT_EQ(printer.Print("lost"), kNoError);
  printer.FailJobs(kDeviceFault);
  EXPECT_EQ(printer.Finish(), kDeviceFault);
  printer.Abandon();
  EXPECT_FALSE(printer.Failed());
  EXPECT_EQ(printer.Column(), 1);
  EXPECT_EQ(printer.JobsDropped(), 1);
  EXPECT_EQ(printer.Jobs().size(), 1u);
}

// A navigation exception through a printout: handed over when it was going well,
// given up when its last operation failed.
TEST(PrinterChannelTest, PrintoutGuardEndsThePrintoutOnlyWhenAnExceptionLeaves) {
  const auto leave_with = [](RecordingPrinter& printer, bool fail) {
    try {
      const PrintoutGuard guard(printer, true);
      printer.Print("row");
      if (fail) {
        printer.FailNext(kDeviceFault);
        printer.EndLine();
      }
      throw std::runtime_error("navigation");
    } catch (const std::runtime_error&) {
    }
  };
  RecordingPrinter handed;
  leave_with(handed, false);
  EXPECT_EQ(handed.Jobs(), std::vector<std::string>{"row\n"});
  RecordingPrinter given_up;
  leave_with(given_up, true);
  EXPECT_TRUE(given_up.Jobs().empty());
  EXPECT_EQ(given_up.JobsDropped(), 1);

  RecordingPrinter failing_hand_over;
  failing_hand_over.FailJobs(kDeviceFault);
  leave_with(failing_hand_over, false);
  EXPECT_TRUE(failing_hand_over.Jobs().empty());
  EXPECT_EQ(failing_hand_over.JobsDropped(), 1);
  EXPECT_FALSE(failing_hand_over.Failed());

  RecordingPrinter untouched;
  {
    const PrintoutGuard guard(untouched, true);
    untouched.Print("row");
  }
  EXPECT_TRUE(untouched.Jobs().empty());  // no exception: the printout goes on
}

}  // namespace
}  // namespace morvale
