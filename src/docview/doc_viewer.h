// The documentation viewer: shows MORVAL.DOC 24 lines to a screen page with paging
// forward and back, and can print it at the same time on continuous forms or single
// sheets with a page header and page numbers.
//
// It writes at the cursor in the current text colours on cleared screens and reads keys
// from the Console; file and printer failures go to the ErrorHandler. It never decides
// where the program goes afterwards: ViewDocumentation returns, and the caller continues
// with its ReturnToScreen (which shows the main menu) using the returned table reply.
// A navigation exception thrown by the error handler or a key trap passes through.
//
// Printing: each line of the document (up to its END line) is printed once, in order,
// the first time it is displayed in a viewing; pages shown again print nothing. A sheet
// holds three margin lines, the page header and its blank line, 56 document lines and
// three margin lines; a full sheet is closed only when another line is due. A viewing
// that prints is one printout: it is handed over to the printer when the viewing ends.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/printer.h"
#include "docview/doc_reader.h"

namespace morvale {

// Places reported with the viewer's failures (shown on the general error screen).
inline constexpr ErrorPlace kPlaceReadDocument = 6001;
inline constexpr ErrorPlace kPlacePrintDocument = 6002;

// Printed lines counted on a sheet before the next sheet is begun: the header line and
// its blank line, then 56 document lines.
inline constexpr int kDocSheetLines = 58;

enum class DocViewExit {
  kLeft,         // "M" (or ESC on the first screen)
  kMissingFile,  // the missing documentation screen was shown and a key pressed
  kNoEndLine,    // the file has no END line; the error handler has told the user
  kAbandoned,    // the error handler gave up reading the file or printing a line
};

struct DocViewResult {
  DocViewExit exit = DocViewExit::kLeft;
  // The TableReply to continue with: ESC when the user left from the first screen,
  // otherwise the key that answered the print question.
  std::string table_reply;
};

class DocViewer {
 public:
  // installed_dir: the directory of the copy of MORVAL.DOC installed with the program,
  // read when the current directory has none; empty for none. The FileStore is asked
  // for "MORVAL.DOC" and then for installed_dir + "/MORVAL.DOC".
  DocViewer(Console& console, FileStore& files, PrinterChannel& printer, ErrorHandler& errors,
            std::string installed_dir = {});

  // One visit: the first screen, the print questions and the paging, until the user
  // leaves or a failure ends it. The viewer object lives for the whole run so that
  // printed page numbers continue from one printout to the next.
  DocViewResult ViewDocumentation();

  // The number in the last printed page header; 0 before the first printout.
  int PrintedPage() const { return printed_page_; }

 private:
  struct Viewing;
  enum class PagingEnd { kLeave, kFirstScreen, kAbandoned };

  // Reads the document, current directory first; kInputPastEnd for a file without an
  // END line.
  ErrorCode LoadDocument(Document& doc);
  PagingEnd PageThrough(Viewing& v);
  bool ShowPage(Viewing& v);
  bool PrintStep(Viewing& v, int k);
  bool BeginSheet(Viewing& v);
  bool EndSheet();
  // Hands the printout of a viewing over when the viewing ends; false when it was
  // given up (then or before).
  bool EndPrintout(PagingEnd end);
  bool PrintLine(std::string_view text);
  void WriteLine(std::string_view text);

  Console& console_;
  FileStore& files_;
  PrinterChannel& printer_;
  ErrorHandler& errors_;
  std::string installed_dir_;
  int printed_page_ = 0;
};

// The screen for a missing MORVAL.DOC: an explanation, then a wait for any key.
void ShowMissingDocumentation(Console& console);

// The printed page header line for a page number: 21 spaces and " THE MORVALE    PAGE "
// followed by the number right-aligned in three places.
std::string DocPageHeader(int page);

// A document line as it is shown and printed: tabs expanded to stops of eight columns.
std::string ExpandTabs(std::string_view line);

}  // namespace morvale
