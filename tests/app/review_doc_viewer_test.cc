// The documentation viewer reached through the program description: paging keys, the
// TOP and END markers, the last-page prompt and the ways out.
#include "app/review_fixture.h"

namespace morvale {
namespace {

const std::string kMore = "** Press numeric up arrow for prev page -  Enter for next page  **";
const std::string kLast = "** Press 1 to view from Page 1  -   M to return to Menu **";

// Row 25 is read in three parts: column 1 must stay blank, Prompt() takes columns 2 to 75 and
// Marker() columns 76 to 78. Line() and Prompt() drop trailing blanks; Marker() keeps them, so no
// marker compares as three spaces.
class ReviewDocViewerTest : public ReviewTest {
 protected:
  // Keys are queued before a new Shell starts, so a route begins at the welcome screen. -1 means
  // the keys ran out with the program still running. files_ and printer_ carry over from one call
  // to the next.
  void Reach(const std::vector<std::string>& keys) {
    Route(keys);
    vt_.Type("{Wait:10}");
    EXPECT_EQ(RunShell(), -1);
  }
  std::string Line(int row) const {
    std::string text = Row(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string Prompt() const {
    std::string text = Row(25).substr(1, 74);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string Marker() const { return Row(25).substr(75, 3); }
};

TEST_F(ReviewDocViewerTest, PagingAThirtyLineDocument) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);  // END on line 30: two pages
  struct Case {
    std::vector<std::string> keys;  // after page 1 is shown
    int first_line;                 // shown on row 1
    std::string prompt, marker;
  } cases[] = {
      {{}, 1, kMore, "   "},
      {{"{Enter}"}, 25, kLast, "   "},
      {{"{Enter}", "{Enter}"}, 25, kLast, "END"},
      {{"{Enter}", "x"}, 25, kLast, "END"},
      {{"{Enter}", "8"}, 1, kMore, "   "},
      {{"8"}, 1, kMore, "TOP"},
      {{"{Enter}", "8", "8"}, 1, kMore, "TOP"},
      {{"{Up}"}, 25, kLast, "   "},  // the grey cursor-up key moves forward
      {{"{PgUp}"}, 25, kLast, "   "},
      {{"2"}, 25, kLast, "   "},
      {{"{Enter}", "1"}, 1, kMore, "   "},
      {{"1"}, 1, kMore, "   "},
  };
  for (const Case& c : cases) {
    Reach(Join(kToViewerPage, c.keys));
    // Cases can share a label ({Up}, {PgUp} and "2" all give "1 keys, first 25"); the screen dump
    // and the expected values help tell them apart.
    const std::string label = std::to_string(c.keys.size()) + " keys, first " +
                              std::to_string(c.first_line);
    char first[16];
    std::snprintf(first, sizeof first, "Line %03d", c.first_line);
    EXPECT_EQ(Line(1), first) << label << "\n" << Text();
    EXPECT_EQ(Prompt(), c.prompt) << label;
    // A marker appears when a key asks for a page beyond either end. Reaching the last page with
    // Enter shows none; a second Enter there shows END.
    EXPECT_EQ(Marker(), c.marker) << label;
    EXPECT_EQ(Row(25).substr(0, 1), " ") << label;
    if (c.first_line == 25) {
      EXPECT_EQ(Line(6), "END of the guide") << label;
      // Page 1 filled these rows, so text left here would mean the shorter page was drawn without
      // clearing it.
      for (int row = 7; row <= 24; ++row) EXPECT_EQ(Line(row), "") << label << " row " << row;
    } else {
      EXPECT_EQ(Line(24), "Line 024") << label;
    }
  }
}

TEST_F(ReviewDocViewerTest, OnePageDocument) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(24);
  Reach(kToViewerPage);
  EXPECT_EQ(Prompt(), kLast) << Text();
  EXPECT_EQ(Line(24), "END of the guide");
  Reach(Join(kToViewerPage, {"8"}));
  EXPECT_EQ(Marker(), "TOP") << Text();
  EXPECT_EQ(Line(1), "Line 001");
  Reach(Join(kToViewerPage, {"{Enter}"}));
  EXPECT_EQ(Marker(), "END") << Text();
}

TEST_F(ReviewDocViewerTest, WaysOut) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);
  struct Case {
    std::vector<std::string> keys;
    bool menu;  // else the viewer's first screen
  } cases[] = {
      {{"M"}, true},
      {{"m"}, true},
      {{"{Esc}"}, true},
      {{"{Enter}", "{Enter}", "m"}, true},
      {{"{Enter}", "{Enter}", "{Enter}", "M"}, true},
      {{"{Enter}", "x", "{Enter}", "m"}, true},
      {{"{Enter}", "{Enter}", "{Esc}"}, false},
      {{"{Enter}", "{Enter}", "{Enter}", "{Esc}"}, false},
  };
  for (const Case& c : cases) {
    // These keys start at the viewer's first screen, so two Enters reach page 1 and a third page
    // 2. M leads to the menu from either place, while Esc does so from the first screen but steps
    // back to it from a page.
    Reach(Join(kToViewerFirst, c.keys));
    if (c.menu) {
      EXPECT_TRUE(Shows("SELECT 1 - 4 ==>")) << c.keys.size() << "\n" << Text();
      EXPECT_EQ(ctx_->state.form_index, 0);
    } else {
      EXPECT_EQ(Line(1), "  This module will show the instructions on how to use the") << Text();
      EXPECT_EQ(Line(6), "  Press enter to continue or M to return to Menu _");
    }
  }
}

// A viewing that prints is one printout: leaving the pages hands it over (a table
// printed next is a job of its own), and a hand-over that fails gets the printer
// prompt like a table's: Enter hands it over again, R gives it up.
TEST_F(ReviewDocViewerTest, APrintedViewingIsOneJobHandedOverWhenItEnds) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);
  // Unlike kToViewerPage, this route types "1" between the two Enters, which makes the viewing
  // print; M then leaves from page 1.
  const std::vector<std::string> print_and_leave = {"x", "4", "a", "d", "{Enter}", "1", "{Enter}",
                                                    "M"};
  const std::string prompt =
      "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";
  Reach(print_and_leave);
  EXPECT_TRUE(Text().find("SELECT 1 - 4 ==>") != std::string::npos) << Text();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  // Equality with all the bytes sent shows that nothing was printed outside the job.
  EXPECT_EQ(printer_.Jobs()[0], printer_.Bytes());
  EXPECT_EQ(printer_.Lines()[3], DocPageHeader(1));

  // A fresh recorder is needed because RunShell() does not reset printer_, and the earlier job
  // would still be counted.
  printer_ = RecordingPrinter();
  printer_.FailJobs(kDeviceFault, 1);
  Reach(print_and_leave);
  EXPECT_EQ(Cols(23, 5, 80), prompt) << Text();
  EXPECT_TRUE(printer_.Jobs().empty());

  printer_ = RecordingPrinter();
  printer_.FailJobs(kDeviceFault, 1);
  // The one failure is spent when M leaves the page, so Enter's second try succeeds and must leave
  // one job, not two.
  Reach(Join(print_and_leave, {"{Enter}"}));
  EXPECT_TRUE(Text().find("SELECT 1 - 4 ==>") != std::string::npos) << Text();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  EXPECT_EQ(printer_.Jobs()[0], printer_.Bytes());

  printer_ = RecordingPrinter();
  // Enough failures that Enter's retry fails too and the prompt returns to take "r". The two
  // failed tries still count as one dropped job.
  printer_.FailJobs(kDeviceFault, 100);
  Reach(Join(print_and_leave, {"{Enter}", "r"}));
  EXPECT_NE(Cols(23, 5, 80), prompt) << Text();
  EXPECT_TRUE(printer_.Jobs().empty());
  EXPECT_EQ(printer_.JobsDropped(), 1);
}

}  // namespace
}  // namespace morvale
