/*
 * Types scripted keys into the documentation viewer and checks the screen rows, file reads,
 * printer lines and exit result that follow. The first group of tests builds the viewer directly
 * on an in-memory file store, a recording printer and a scripted error handler; a run ends either
 * when the viewer returns or when it asks for a key after the script has run out. The second group
 * reaches the viewer through the whole program and also checks the menu and the printer prompt.
 * Document pages are 24 lines on rows 1 to 24, with the prompt and the TOP or END marker on row
 * 25. Within a test the viewer and printer keep their state from run to run, so page numbers and
 * printed lines carry over.
 */
#include "docview/doc_viewer.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "support/console_fixture.h"
#include "support/memory_files.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

namespace morvale {
namespace {

// The directory searched after the current one; the expected second read is this path plus
// "/MORVAL.DOC".
constexpr char kInstalledDir[] = "/usr/share/morvale";
// The row 25 prompts are compared after trimming on the right only, so the leading spaces belong
// to the expected text.
const std::string kLastPrompt = " ** Press 1 to view from Page 1  -   M to return to Menu **";
const std::string kMorePrompt =
    " ** Press numeric up arrow for prev page -  Enter for next page  **";
const std::string kSheetPrompt = "  Load single sheet in printer and press enter to continue";

// Answers each failure with the next scripted outcome (abandon once they run out) and
// keeps a record of what it was asked.
class ScriptedErrorHandler : public ErrorHandler {
 public:
  // Records the failure before choosing an answer, so one that arrives after the script has run
  // out still appears in `calls`. The empty test must precede front(), which is undefined on an
  // empty deque.
  Outcome Handle(ErrorCode code, ErrorPlace place) override {
    calls.emplace_back(code, place);
    if (outcomes.empty()) return Outcome::kAbandon;
    const Outcome next = outcomes.front();
    outcomes.pop_front();
    return next;
  }
  std::deque<Outcome> outcomes;
  std::vector<std::pair<ErrorCode, ErrorPlace>> calls;
};

class CountingFileStore : public MemoryFileStore {
 public:
  // Notes the name before delegating, so lookups that fail are listed too and a test can check the
  // order in which places were tried.
  ErrorCode Read(std::string_view name, std::string& contents) override {
    reads.emplace_back(name);
    return MemoryFileStore::Read(name, contents);
  }
  std::vector<std::string> reads;
};

// Screen rows come back padded to the full width, so expected texts can be written without their
// trailing blanks.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> NumberedLines(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "Line %03d", i);
    lines.emplace_back(line);
  }
  return lines;
}

// The viewer is declared last because members are constructed in declaration order and it is given
// the store, printer and handler declared above it.
class DocViewerTest : public ConsoleFixture {
 protected:
  void SetDoc(std::string text) { files_.files()["MORVAL.DOC"] = std::move(text); }

  // Runs the viewer on the keys until it waits for more; the screen then shows where
  // it waited.
  void RunUntilWaiting(std::string_view keys) {
    vt_.Type(keys);
    // The exception unwinds out of the viewer, so the next call begins again at the first screen
    // and its keys must repeat the whole path. A viewer that returns by itself fails the
    // expectation.
    EXPECT_THROW(viewer_.ViewDocumentation(), ScriptExhausted) << keys;
  }
  // For keys that leave the viewer. If they don't, ScriptExhausted escapes from here and fails the
  // test.
  DocViewResult Run(std::string_view keys) {
    vt_.Type(keys);
    return viewer_.ViewDocumentation();
  }
  std::string Row(int row) const { return TrimRight(console_.screen().RowText(row)); }
  // Columns 76 to 78 of the prompt row hold "TOP", "END" or three spaces.
  std::string Marker() const { return console_.screen().RowText(25).substr(75, 3); }

  CountingFileStore files_;
  RecordingPrinter printer_;
  ScriptedErrorHandler errors_;
  DocViewer viewer_{console_, files_, printer_, errors_, kInstalledDir};
};

TEST_F(DocViewerTest, FirstScreenAndQuestions) {
  SetDoc(NumberedDoc(30));
  RunUntilWaiting("");
  EXPECT_EQ(Row(1), "  This module will show the instructions on how to use the");
  EXPECT_EQ(Row(2), "  Morvale program.  It can be viewed screen");
  EXPECT_EQ(Row(3), "  by-screen using the numeric up and down arrow keys and can");
  EXPECT_EQ(Row(4), "  also be printed to a printer.");
  EXPECT_EQ(Row(6), "  Press enter to continue or M to return to Menu _");
  // The second question starts on row 8, so a blank row shows that it waits for the first answer.
  EXPECT_EQ(Row(8), "");

  RunUntilWaiting("{Enter}");
  EXPECT_EQ(Row(8), "  Press Enter to view documentation on screen only");
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(Row(10), "  1 to print it to a printer _");

  RunUntilWaiting("{Enter}1");
  EXPECT_EQ(Row(11), "  Press Enter for continuous forms");
  EXPECT_EQ(Row(13), " 1 to print 1 sheet at a time");
  // The question has 29 characters up to its last letter, so column 31 leaves one blank column
  // before the cursor.
  EXPECT_EQ(console_.screen().Cursor().col, 31);
  EXPECT_TRUE(files_.reads.empty());  // nothing is read before the questions are answered
}

// All three keys give the same reply: M and m are reported as Esc, not as the letter typed.
TEST_F(DocViewerTest, MOrEscOnTheFirstScreenLeavesWithEscReply) {
  SetDoc(NumberedDoc(30));
  for (std::string_view key : {"M", "m", "{Esc}"}) {
    const DocViewResult result = Run(key);
    EXPECT_EQ(result.exit, DocViewExit::kLeft) << key;
    EXPECT_EQ(result.table_reply, "\x1b") << key;
  }
  EXPECT_TRUE(files_.reads.empty());
}

TEST_F(DocViewerTest, MOnAPagePromptLeavesWithThePrintAnswer) {
  SetDoc(NumberedDoc(60));
  // Enter passes the first screen, Enter answers the print question, Enter moves to page 2 and m
  // leaves. The reply is the answer to the print question, not the key that left; in the second
  // run that answer is x, which views without printing.
  DocViewResult result = Run("{Enter}{Enter}{Enter}m");
  EXPECT_EQ(result.exit, DocViewExit::kLeft);
  EXPECT_EQ(result.table_reply, "\r");
  result = Run("{Enter}x{Enter}M");
  EXPECT_EQ(result.table_reply, "x");
}

// One path through the pages and the screen it must end on. `end_line` is also the document's
// length, because NumberedDoc puts its END line there.
struct PagingCase {
  int end_line;
  const char* keys;  // after the first screen and the print question
  int top;           // line shown on row 1
  const char* marker;
  bool last_page;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case; without it the parameter would be shown as raw bytes.
void PrintTo(const PagingCase& c, std::ostream* os) {
  *os << "END on " << c.end_line << ", keys \"" << c.keys << "\"";
}

class DocPagingTest : public DocViewerTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(DocPagingTest, ShowsThePageTheKeysLeadTo) {
  const PagingCase& c = GetParam();
  SetDoc(NumberedDoc(c.end_line));
  RunUntilWaiting(std::string("{Enter}{Enter}") + c.keys);
  const std::string top_text =
      c.top == c.end_line ? "END of the guide" : NumberedLines(c.top, c.top)[0];
  EXPECT_EQ(Row(1), top_text);
  EXPECT_EQ(Marker(), c.marker);
  // Cuts the row before column 76 so that the marker doesn't take part in the prompt comparison.
  EXPECT_EQ(TrimRight(console_.screen().RowText(25).substr(0, 75)),
            c.last_page ? kLastPrompt : kMorePrompt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocPagingTest,
    ::testing::Values(
        // END on line 24: one page, the first prompt is already the last one.
        PagingCase{24, "", 1, "   ", true}, PagingCase{24, "8", 1, "TOP", true},
        PagingCase{24, "{Enter}", 1, "END", true},
        // END on line 25: two pages, the second holding only the END line.
        PagingCase{25, "", 1, "   ", false}, PagingCase{25, "{Enter}", 25, "   ", true},
        PagingCase{25, "{Enter}{Enter}", 25, "END", true},
        // END on line 30.
        PagingCase{30, "{Enter}", 25, "   ", true},
        PagingCase{30, "{Enter}{Enter}", 25, "END", true},
        PagingCase{30, "{Enter}8", 1, "   ", false}, PagingCase{30, "8", 1, "TOP", false},
        PagingCase{30, "{Enter}88", 1, "TOP", false},
        // Only the character 8 pages back: the grey arrow keys and others go forward.
        PagingCase{30, "{Up}", 25, "   ", true}, PagingCase{30, "2", 25, "   ", true},
        PagingCase{30, "{F1}", 25, "   ", true},
        // "1" shows page 1 from anywhere.
        PagingCase{60, "{Enter}{Enter}1", 1, "   ", false},
        PagingCase{60, "{Enter}{Enter}", 49, "   ", true},
        PagingCase{60, "{Enter}{Enter}{Enter}", 49, "END", true},
        PagingCase{60, "{Enter}{Enter}8", 25, "   ", false}));

TEST_F(DocViewerTest, FillerLinesAfterTheEndLineAreBlank) {
  SetDoc(NumberedDoc(30) + "after the end\r\n");
  RunUntilWaiting("{Enter}{Enter}{Enter}");
  EXPECT_EQ(Row(5), "Line 029");
  EXPECT_EQ(Row(6), "END of the guide");
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(DocViewerTest, LongLinesAreCutAtTheRightEdgeAndTabsExpanded) {
  SetDoc("first\r\n\tindented\r\n" + std::string(21, '\n') + std::string(200, 'x') + "\r\nEND\r\n");
  RunUntilWaiting("{Enter}{Enter}");
  EXPECT_EQ(Row(1), "first");
  EXPECT_EQ(Row(2), "        indented");
  EXPECT_EQ(Row(24), std::string(80, 'x'));
  EXPECT_EQ(TrimRight(console_.screen().RowText(25).substr(0, 75)), kMorePrompt);
}

TEST_F(DocViewerTest, EscOnAPagePromptGoesBackToTheFirstScreenAndReadsAgain) {
  SetDoc(NumberedDoc(60));
  RunUntilWaiting("{Enter}{Enter}{Enter}{Esc}");
  EXPECT_EQ(Row(1), "  This module will show the instructions on how to use the");
  EXPECT_EQ(Row(7), "");
  // Two pages were shown from a single read: the document is loaded once per pass, not once per
  // page.
  EXPECT_EQ(files_.reads.size(), 1u);
  // A second pass reads the file anew and starts at page 1.
  files_.reads.clear();
  RunUntilWaiting("{Enter}{Enter}{Enter}{Esc}{Enter}{Enter}");
  // One read before Esc and one after it; a document kept over the first screen would give 1.
  EXPECT_EQ(files_.reads.size(), 2u);
  EXPECT_EQ(Row(1), "Line 001");
}

TEST_F(DocViewerTest, InstalledCopyIsReadWhenTheCurrentDirectoryHasNone) {
  files_.files()[std::string(kInstalledDir) + "/MORVAL.DOC"] = "installed\nEND\n";
  RunUntilWaiting("{Enter}{Enter}");
  EXPECT_EQ(Row(1), "installed");
  // The current directory is tried first and the installed copy only after that failed.
  EXPECT_EQ(files_.reads,
            (std::vector<std::string>{"MORVAL.DOC", "/usr/share/morvale/MORVAL.DOC"}));

  // The installed copy is still in the store, so this shows that the local one wins when both
  // exist.
  SetDoc("local\nEND\n");
  RunUntilWaiting("{Enter}{Enter}");
  EXPECT_EQ(Row(1), "local");
}

TEST_F(DocViewerTest, MissingFileShowsItsOwnScreenNotAnErrorPrompt) {
  RunUntilWaiting("{Enter}{Enter}");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "  You do not have the MORVAL.DOC on this disk.  If you have it on");
  EXPECT_EQ(Row(6), "  another disk, copy it to this disk and try running again. If you");
  EXPECT_EQ(Row(7), "  do not have it, check with the distributor of this program for it");
  EXPECT_EQ(Row(9), "  (MORVALE) and version number(1.0).");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(11), "  Press any key to return to Menu....");

  // Enter, 1 and Enter choose printing on continuous forms; the x is the "any key" that closes the
  // missing-file screen. Printing was asked for, yet no header goes out and the page count stays
  // 0.
  const DocViewResult result = Run("{Enter}1{Enter}x");
  EXPECT_EQ(result.exit, DocViewExit::kMissingFile);
  EXPECT_EQ(result.table_reply, "1");
  EXPECT_TRUE(errors_.calls.empty());
  // A printer that has received nothing still reports one entry, its empty current line.
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{""});  // no sheet spent on it
  EXPECT_EQ(viewer_.PrintedPage(), 0);
}

TEST_F(DocViewerTest, FileWithoutEndLineGoesToTheEndOfFileHandling) {
  SetDoc("one\r\ntwo\r\n");
  const DocViewResult result = Run("{Enter}{Enter}");
  // The handler has no scripted answer and so abandons, but the exit is kNoEndLine and not the
  // kAbandoned that a failed read gives. Callers can tell a document without an END line from one
  // that couldn't be read.
  EXPECT_EQ(result.exit, DocViewExit::kNoEndLine);
  EXPECT_EQ(errors_.calls,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kInputPastEnd, kPlaceReadDocument}}));
  EXPECT_EQ(Row(1), "");  // the viewer has cleared the screen for the handler's prompt
}

TEST_F(DocViewerTest, ReadFailureIsRetriedOrAbandonedByTheHandler) {
  SetDoc(NumberedDoc(30));
  files_.FailNext(kDeviceIoError);
  // One answer for two failures: the first read is retried and succeeds, while the later one finds
  // the queue empty and is abandoned. `calls` runs through both viewings.
  errors_.outcomes = {ErrorHandler::Outcome::kRetry};
  RunUntilWaiting("{Enter}{Enter}");
  EXPECT_EQ(Row(1), "Line 001");

  files_.FailNext(kPermissionDenied);
  const DocViewResult result = Run("{Enter}{Enter}");
  EXPECT_EQ(result.exit, DocViewExit::kAbandoned);
  EXPECT_EQ(errors_.calls,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{
                {kDeviceIoError, kPlaceReadDocument}, {kPermissionDenied, kPlaceReadDocument}}));
}

// The printout of a 60-line document on continuous forms: two sheets.
std::vector<std::string> SixtyLinePrintout(int first_page) {
  std::vector<std::string> out = {" ", " ", " ", DocPageHeader(first_page), " "};
  for (const std::string& line : NumberedLines(1, 56)) out.push_back(line);
  for (int i = 0; i < 6; ++i) out.emplace_back(" ");
  out.push_back(DocPageHeader(first_page + 1));
  out.emplace_back(" ");
  for (const std::string& line : NumberedLines(57, 59)) out.push_back(line);
  out.emplace_back("END of the guide");
  out.emplace_back("");  // the printer's current, unfinished line
  return out;
}

TEST_F(DocViewerTest, PrintsEachLineOnceInOrderWithPageHeaders) {
  // The number is right-aligned in three places after one space, so the header keeps its width
  // from page 1 to page 999.
  EXPECT_EQ(DocPageHeader(7), std::string(21, ' ') + " THE MORVALE    PAGE   7");
  EXPECT_EQ(DocPageHeader(123), std::string(21, ' ') + " THE MORVALE    PAGE 123");
  SetDoc(NumberedDoc(60));
  // Straight through, and with detours back and to page 1: the printout is the same.
  for (std::string_view keys :
       {"{Enter}{Enter}M", "{Enter}8{Enter}1{Enter}{Enter}{Enter}{Enter}8M"}) {
    // A fresh printer and viewer for each path, since the page number would otherwise go on from
    // the first one and the headers would differ.
    RecordingPrinter printer;
    DocViewer viewer(console_, files_, printer, errors_);
    vt_.Type(std::string("{Enter}1{Enter}") + std::string(keys));
    const DocViewResult result = viewer.ViewDocumentation();
    EXPECT_EQ(result.exit, DocViewExit::kLeft);
    EXPECT_EQ(result.table_reply, "1");
    EXPECT_EQ(printer.Lines(), SixtyLinePrintout(1)) << keys;
    EXPECT_EQ(viewer.PrintedPage(), 2);
  }
}

TEST_F(DocViewerTest, PrintsOnlyWhatWasDisplayed) {
  SetDoc(NumberedDoc(60));
  Run("{Enter}1{Enter}M");
  const std::vector<std::string> lines = printer_.Lines();
  ASSERT_EQ(lines.size(), 5u + 24u + 1u);
  EXPECT_EQ(lines[4 + 24], "Line 024");
}

TEST_F(DocViewerTest, SecondPrintoutContinuesThePageNumbers) {
  SetDoc(NumberedDoc(60));
  Run("{Enter}1{Enter}{Enter}{Enter}M");
  Run("{Enter}1{Enter}{Enter}{Enter}M");
  std::vector<std::string> expected = SixtyLinePrintout(1);
  // The unfinished line at the end of the first printout is where the second one starts, so it
  // must not count as a line of its own between them. The headers go on at 3 because the viewer
  // keeps its page count between viewings.
  expected.pop_back();
  for (const std::string& line : SixtyLinePrintout(3)) expected.push_back(line);
  EXPECT_EQ(printer_.Lines(), expected);
  EXPECT_EQ(viewer_.PrintedPage(), 4);
}

TEST_F(DocViewerTest, SingleSheetPromptComesBeforeEverySheet) {
  SetDoc(NumberedDoc(60));
  // Enter passes the first screen, the first 1 chooses printing and the second 1 single sheets.
  // The prompt then comes before anything is printed.
  RunUntilWaiting("{Enter}11");
  EXPECT_EQ(Row(25), kSheetPrompt);
  EXPECT_EQ(printer_.Lines(), std::vector<std::string>{""});  // before the first header

  // Replacing the printer drops the recorded lines but not the viewer's page count. That count is
  // still 0 here, as the run above stopped before its first header, so this run prints page 1.
  printer_ = RecordingPrinter();
  // Pages 1 and 2 and the start of page 3 fill the first sheet with lines 1-56.
  RunUntilWaiting("{Enter}11{Enter}{Enter}{Enter}");
  EXPECT_EQ(Row(25), kSheetPrompt);
  EXPECT_EQ(Row(8), "Line 056");
  std::vector<std::string> lines = printer_.Lines();
  ASSERT_EQ(lines.size(), 5u + 56u + 3u + 1u);
  EXPECT_EQ(lines[3], DocPageHeader(1));
  EXPECT_EQ(lines[60], "Line 056");
  EXPECT_EQ(lines[63], " ");

  printer_ = RecordingPrinter();
  // The run above stopped at the prompt before the second sheet: page numbers go on at 2.
  const DocViewResult result = Run("{Enter}11{Enter}{Enter}{Enter}{Enter}M");
  EXPECT_EQ(result.exit, DocViewExit::kLeft);
  EXPECT_EQ(printer_.Lines(), SixtyLinePrintout(2));
}

TEST_F(DocViewerTest, FailingPrinterLineIsRetriedUntilItWorks) {
  SetDoc(NumberedDoc(60));
  printer_.FailNext(kDeviceUnavailable, 3);
  // As many retries as failures: each retry uses up one failure and the fourth attempt goes
  // through. Fewer answers would let the handler abandon. The printout must neither lose nor
  // repeat the line.
  errors_.outcomes.assign(3, ErrorHandler::Outcome::kRetry);
  Run("{Enter}1{Enter}{Enter}{Enter}M");
  EXPECT_EQ(printer_.Lines(), SixtyLinePrintout(1));
  EXPECT_EQ(errors_.calls, (std::vector<std::pair<ErrorCode, ErrorPlace>>(
                               3, {kDeviceUnavailable, kPlacePrintDocument})));
}

// Fails the write of one text.
class PrinterFailingAt : public RecordingPrinter {
 public:
  PrinterFailingAt(std::string text, ErrorCode code) : text_(std::move(text)), code_(code) {}
  ErrorCode Write(std::string_view bytes) override {
    // Matches a whole write, so it relies on the line's text being sent apart from its line end.
    // The match isn't used up, so a retry of the same text fails again.
    if (bytes == text_) return code_;
    return RecordingPrinter::Write(bytes);
  }

 private:
  std::string text_;
  ErrorCode code_;
};

TEST_F(DocViewerTest, AbandonedPrinterLineEndsTheViewing) {
  SetDoc(NumberedDoc(60));
  PrinterFailingAt printer("Line 025", kOutOfPaper);
  DocViewer viewer(console_, files_, printer, errors_);
  // The last Enter asks for page 2, whose first line is 025. The handler has no scripted answer,
  // so the viewing is abandoned there.
  vt_.Type("{Enter}1{Enter}{Enter}");
  const DocViewResult result = viewer.ViewDocumentation();
  EXPECT_EQ(result.exit, DocViewExit::kAbandoned);
  EXPECT_EQ(result.table_reply, "1");
  EXPECT_EQ(errors_.calls,
            (std::vector<std::pair<ErrorCode, ErrorPlace>>{{kOutOfPaper, kPlacePrintDocument}}));
  const std::vector<std::string> lines = printer.Lines();
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[28], "Line 024");
  EXPECT_EQ(lines[29], "");
  // The viewer used up its keys and returned without waiting for another one.
  EXPECT_TRUE(vt_.ScriptDone());
}

}  // namespace
}  // namespace morvale

// The documentation viewer reached through the program description: paging keys, the
// TOP and END markers, the last-page prompt and the ways out.

namespace morvale {
namespace {

// These have no leading space, unlike the prompts above, because Prompt() starts at column 2; the
// blank in column 1 is checked separately.
const std::string kMore = "** Press numeric up arrow for prev page -  Enter for next page  **";
const std::string kLast = "** Press 1 to view from Page 1  -   M to return to Menu **";

class DocViewerInTheProgramTest : public ShellTest {
 protected:
  std::string Line(int row) const {
    std::string text = Row(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string Prompt() const {
    // Columns 2 to 75, which stops just before the marker.
    std::string text = Row(25).substr(1, 74);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  std::string Marker() const { return Row(25).substr(75, 3); }
};

TEST_F(DocViewerInTheProgramTest, PagingAThirtyLineDocument) {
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
    const std::string label =
        std::to_string(c.keys.size()) + " keys, first " + std::to_string(c.first_line);
    char first[16];
    std::snprintf(first, sizeof first, "Line %03d", c.first_line);
    EXPECT_EQ(Line(1), first) << label << "\n" << Text();
    EXPECT_EQ(Prompt(), c.prompt) << label;
    EXPECT_EQ(Marker(), c.marker) << label;
    EXPECT_EQ(Row(25).substr(0, 1), " ") << label;
    if (c.first_line == 25) {
      EXPECT_EQ(Line(6), "END of the guide") << label;
      for (int row = 7; row <= 24; ++row) EXPECT_EQ(Line(row), "") << label << " row " << row;
    } else {
      EXPECT_EQ(Line(24), "Line 024") << label;
    }
  }
}

TEST_F(DocViewerInTheProgramTest, OnePageDocument) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(24);
  // END is on row 24 of the first page, so the last-page prompt appears at once, and 8 and Enter
  // both stay on the page with their markers.
  Reach(kToViewerPage);
  EXPECT_EQ(Prompt(), kLast) << Text();
  EXPECT_EQ(Line(24), "END of the guide");
  Reach(Join(kToViewerPage, {"8"}));
  EXPECT_EQ(Marker(), "TOP") << Text();
  EXPECT_EQ(Line(1), "Line 001");
  Reach(Join(kToViewerPage, {"{Enter}"}));
  EXPECT_EQ(Marker(), "END") << Text();
}

TEST_F(DocViewerInTheProgramTest, WaysOut) {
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
  // The keys start at the viewer's first screen, so two Enters are needed to reach page 1. Esc
  // depends on the place: on the first screen it leads to the menu, on a page back to the first
  // screen.
  for (const Case& c : cases) {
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
TEST_F(DocViewerInTheProgramTest, APrintedViewingIsOneJobHandedOverWhenItEnds) {
  files_.files()["MORVAL.DOC"] = NumberedDoc(30);
  // The last four keys are the viewer's: pass the first screen, print, continuous forms, and leave
  // from page 1.
  const std::vector<std::string> print_and_leave = {"x",       "4", "a",       "d",
                                                    "{Enter}", "1", "{Enter}", "M"};
  const std::string prompt =
      "**  PRINTER NOT READY **  Press Enter when ready   R to Return to Entry Scrn";
  Reach(print_and_leave);
  EXPECT_TRUE(Text().find("SELECT 1 - 4 ==>") != std::string::npos) << Text();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  // The one job holds all the bytes sent, so nothing was split off or left behind.
  EXPECT_EQ(printer_.Jobs()[0], printer_.Bytes());
  EXPECT_EQ(printer_.Lines()[3], DocPageHeader(1));

  printer_ = RecordingPrinter();
  printer_.FailJobs(kDeviceFault, 1);
  Reach(print_and_leave);
  EXPECT_EQ(Cols(23, 5, 80), prompt) << Text();
  EXPECT_TRUE(printer_.Jobs().empty());

  printer_ = RecordingPrinter();
  printer_.FailJobs(kDeviceFault, 1);
  // Enter hands over the same job again without printing its lines twice; a repeat would show in
  // the recorded bytes.
  Reach(Join(print_and_leave, {"{Enter}"}));
  EXPECT_TRUE(Text().find("SELECT 1 - 4 ==>") != std::string::npos) << Text();
  ASSERT_EQ(printer_.Jobs().size(), 1u);
  EXPECT_EQ(printer_.Jobs()[0], printer_.Bytes());

  printer_ = RecordingPrinter();
  // With this many failures the hand-over tried again by Enter fails as well, so r has to give it
  // up: one job dropped and none delivered.
  printer_.FailJobs(kDeviceFault, 100);
  Reach(Join(print_and_leave, {"{Enter}", "r"}));
  EXPECT_NE(Cols(23, 5, 80), prompt) << Text();
  EXPECT_TRUE(printer_.Jobs().empty());
  EXPECT_EQ(printer_.JobsDropped(), 1);
}

}  // namespace
}  // namespace morvale
