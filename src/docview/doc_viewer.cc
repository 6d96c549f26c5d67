#include "docview/doc_viewer.h"

#include <cstdio>
#include <utility>

#include "console/keys.h"
#include "version.h"

namespace morvale {
namespace {

constexpr std::string_view kFirstScreen[] = {
    "  This module will show the instructions on how to use the",
    "  Morvale program.  It can be viewed screen ",
    "  by-screen using the numeric up and down arrow keys and can",
    "  also be printed to a printer.",
    "        ",
    "  Press enter to continue or M to return to Menu _",
    "",
};

constexpr std::string_view kMissingScreen[] = {
    "  You do not have the MORVAL.DOC on this disk.  If you have it on",
    "  another disk, copy it to this disk and try running again. If you",
    "  do not have it, check with the distributor of this program for it",
    "  or report it in the Morvale project's issue tracker, giving the program name",
    "  (MORVALE) and version number(" MORVALE_VERSION ").",
    "",
    "  Press any key to return to Menu....",
};

constexpr std::string_view kLastPagePrompt =
    "** Press 1 to view from Page 1  -   M to return to Menu **";
constexpr std::string_view kPagePrompt =
    "** Press numeric up arrow for prev page -  Enter for next page  **";
constexpr std::string_view kSheetPrompt =
    "  Load single sheet in printer and press enter to continue";
constexpr int kMarkerCol = 76;  // "TOP" and "END" beside the page prompt

}  // namespace

struct DocViewer::Viewing {
  Document doc;
  bool print = false;
  bool single_sheet = false;
  int page_top = 1;
  // Every document line is printed once, in order, the first time it is displayed:
  // the number of the last line printed so far in this viewing.
  int printed_through = 0;
  int printed_lines = 0;  // PrintedLines of the current sheet
};

DocViewer::DocViewer(Console& console, FileStore& files, PrinterChannel& printer,
                     ErrorHandler& errors, std::string installed_dir)
    : console_(console),
      files_(files),
      printer_(printer),
      errors_(errors),
      installed_dir_(std::move(installed_dir)) {}

void DocViewer::WriteLine(std::string_view text) {
  console_.screen().Write(text);
  console_.screen().NewLine();
}

ErrorCode DocViewer::LoadDocument(Document& doc) {
  std::string contents;
  ErrorCode code = files_.Read(kDocFileName, contents);
  if (code == kFileNotFound && !installed_dir_.empty()) {
    std::string path = installed_dir_;
    if (path.back() != '/') path += '/';
    path += kDocFileName;
    code = files_.Read(path, contents);
  }
  if (code != kNoError) return code;
  doc = ReadDocument(contents);
  return doc.status == DocStatus::kNoEndLine ? kInputPastEnd : kNoError;
}

DocViewResult DocViewer::ViewDocumentation() {
  Screen& screen = console_.screen();
  for (;;) {
    screen.Clear();
    for (std::string_view line : kFirstScreen) WriteLine(line);
    const std::string first = WaitForKey(console_);
    if (first == "M" || first == "m" || KeyCodeOf(first) == kEsc) {
      return {DocViewExit::kLeft, KeyString(kEsc)};
    }

    Viewing v;
    WriteLine("  Press Enter to view documentation on screen only");
    WriteLine("");
    WriteLine("  1 to print it to a printer _");
    std::string reply = WaitForKey(console_);
    v.print = reply == "1";
    if (v.print) {
      WriteLine("  Press Enter for continuous forms");
      WriteLine("");
      screen.Write(" 1 to print 1 sheet at a time ");
      v.single_sheet = WaitForKey(console_) == "1";
    }

    // The document is read before the printout begins, so that a missing or broken
    // file costs no sheet of paper.
    screen.Clear();
    ErrorCode code = kNoError;
    const bool read = WithErrorHandler(errors_, kPlaceReadDocument, [&] {
      code = LoadDocument(v.doc);
      // A missing file has its own screen rather than an error prompt.
      return code == kFileNotFound ? kNoError : code;
    });
    if (!read) {
      return {code == kInputPastEnd ? DocViewExit::kNoEndLine : DocViewExit::kAbandoned,
              std::move(reply)};
    }
    if (code == kFileNotFound) {
      ShowMissingDocumentation(console_);
      return {DocViewExit::kMissingFile, std::move(reply)};
    }
    screen.Clear();

    // An error or trap handler that leaves for another screen ends the printout too.
    const PrintoutGuard printout_guard(printer_, v.print);
    const PagingEnd end = v.print && !BeginSheet(v) ? PagingEnd::kAbandoned : PageThrough(v);
    if (v.print && !EndPrintout(end)) return {DocViewExit::kAbandoned, std::move(reply)};
    switch (end) {
      case PagingEnd::kLeave:
        return {DocViewExit::kLeft, std::move(reply)};
      case PagingEnd::kAbandoned:
        return {DocViewExit::kAbandoned, std::move(reply)};
      case PagingEnd::kFirstScreen:
        break;
    }
  }
}

DocViewer::PagingEnd DocViewer::PageThrough(Viewing& v) {
  Screen& screen = console_.screen();
  const int length = v.doc.length;
  for (;;) {
    if (!ShowPage(v)) return PagingEnd::kAbandoned;
    const int page_bottom = v.page_top + kDocPageLines - 1;
    screen.SetCursor(25, 2);
    screen.Write(page_bottom == length ? kLastPagePrompt : kPagePrompt);
    const std::string key = WaitForKey(console_);
    screen.Clear();
    if (key == "1") {
      v.page_top = 1;
    } else if (key == "M" || key == "m") {
      return PagingEnd::kLeave;
    } else if (KeyCodeOf(key) == kEsc) {
      return PagingEnd::kFirstScreen;
    } else if (key == "8") {
      if (v.page_top - kDocPageLines < 1) {
        screen.SetCursor(25, kMarkerCol);
        screen.Write("TOP");
        v.page_top = 1;
      } else {
        v.page_top -= kDocPageLines;
      }
    } else if (page_bottom + kDocPageLines > length) {
      screen.SetCursor(25, kMarkerCol);
      screen.Write("END");
    } else {
      v.page_top += kDocPageLines;
    }
  }
}

bool DocViewer::ShowPage(Viewing& v) {
  Screen& screen = console_.screen();
  for (int k = v.page_top; k < v.page_top + kDocPageLines; ++k) {
    // A long line is cut at the right edge: written on, it would run into the next
    // row, or on the last row scroll the page away.
    const std::string text = ExpandTabs(v.doc.Line(k));
    screen.SetCursor(k - v.page_top + 1, 1);
    screen.Write(std::string_view(text).substr(0, kScreenCols));
    if (!PrintStep(v, k)) return false;
  }
  return true;
}

bool DocViewer::PrintStep(Viewing& v, int k) {
  if (!v.print || k != v.printed_through + 1) return true;
  // The filler lines after the END line are screen only.
  if (k > static_cast<int>(v.doc.lines.size())) return true;
  // A full sheet is closed only when another line is due, so that a document ending at
  // the foot of a sheet leaves no sheet holding nothing but a header.
  if (v.printed_lines >= kDocSheetLines && !(EndSheet() && BeginSheet(v))) return false;
  if (!PrintLine(ExpandTabs(v.doc.Line(k)))) return false;
  v.printed_through = k;
  ++v.printed_lines;
  return true;
}

bool DocViewer::BeginSheet(Viewing& v) {
  if (v.single_sheet) {
    Screen& screen = console_.screen();
    screen.SetCursor(25, 1);
    screen.Write(kSheetPrompt);
    WaitForKey(console_);
  }
  for (int i = 0; i < 3; ++i) {
    if (!PrintLine(" ")) return false;
  }
  ++printed_page_;
  if (!PrintLine(DocPageHeader(printed_page_)) || !PrintLine(" ")) return false;
  v.printed_lines = 2;
  return true;
}

bool DocViewer::EndSheet() {
  for (int i = 0; i < 3; ++i) {
    if (!PrintLine(" ")) return false;
  }
  return true;
}

bool DocViewer::EndPrintout(PagingEnd end) {
  // One job a printout: leaving the pages hands it over, and a failed hand-over is
  // told (and retried) like a failed line.
  if (end == PagingEnd::kAbandoned) {
    printer_.Abandon();
    return false;
  }
  return FinishPrintout(printer_, errors_, kPlacePrintDocument);
}

bool DocViewer::PrintLine(std::string_view text) {
  // The channel sends nothing of a failed call, so each retry repeats exactly the part
  // that failed: the text, or the line end after it.
  return WithErrorHandler(errors_, kPlacePrintDocument, [&] { return printer_.Print(text); }) &&
         WithErrorHandler(errors_, kPlacePrintDocument, [&] { return printer_.EndLine(); });
}

void ShowMissingDocumentation(Console& console) {
  Screen& screen = console.screen();
  screen.Clear();
  screen.SetCursor(5, 1);
  for (std::string_view line : kMissingScreen) {
    screen.Write(line);
    screen.NewLine();
  }
  WaitForKey(console);
}

std::string DocPageHeader(int page) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page);
  return std::string(21, ' ') + " THE MORVALE    PAGE " + number;
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace morvale
