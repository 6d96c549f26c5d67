// The byte format of the per-loan file LOANnn.DAT.
//
// As written:
//   file        = header-line *period-line
//   header-line = item 6("," item) CRLF        ; the seven LoanFileHeader texts, in order
//   period-line = item "," item CRLF           ; dates text, amount text
//   item        = DQUOTE *(byte other than DQUOTE, CR, LF) DQUOTE
// There is no end line: the list's end marker is never written.
//
// As read (anything the program wrote, and damaged or hand-made files without harm):
//   a line ends at CR LF, LF or a lone CR; the last line needs no line end;
//   item = *SP ( DQUOTE *(byte other than DQUOTE, CR, LF) [DQUOTE] *(byte other than ",")
//              / *(byte other than ",") )
//   that is, leading spaces are skipped; a quoted item is taken unchanged between its
//   quotes (spaces and commas included), bytes after its closing quote up to the next
//   comma are dropped, and a quote left open runs to the line end; an unquoted item
//   ends at the next comma or the line end.
//   Line 1 is the header when it holds at least seven items; otherwise the file has no
//   header and line 1 is read like the lines after it. A header with a quote left open
//   is kept, but it is not whole (header_fault says why, as for a missing header).
//   A period line is kept only when its dates text is twelve digits with months 01-12
//   and years 1965-2064 (and not the end marker) and its amount is a money text of at
//   most nine characters (digits, spaces, "+-.,", value 0 to 99999.99); other lines
//   are dropped, except lines of nothing but spaces, which hold nothing. A line with a
//   NUL byte anywhere cannot be read: a period line is dropped, a header is not whole.
//   At most `max_periods` periods are read; further lines are dropped too.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/period_list.h"

namespace morvale {

// The loan's terms as the file keeps them: texts of the loan entry form.
struct LoanFileHeader {
  std::string amount;       // MORTAMT field text
  std::string rate;         // INTRATE field text
  std::string years;        // YEARS field text
  std::string start_date;   // six digits yyyymm, four-digit year
  std::string description;  // DESC field text
  std::string display_by;   // SEL2 field text
  std::string months;       // MONTHS field text

  bool operator==(const LoanFileHeader&) const = default;
};

// Why a four-digit year of the file cannot be kept ("year 2100 is outside 1965 to
// 2064"), or "" for a year of the two-digit window. `year` is four digits.
std::string FileYearFault(std::string_view year);

// "LOAN07.DAT" for 7; nullopt outside 0..99.
std::optional<std::string> LoanFileName(int loan_number);

// The file's bytes. A double quote in any text is written as an apostrophe and a CR,
// LF or NUL as a space, so that every text reads back as one item.
std::string EncodeLoanFile(const LoanFileHeader& header,
                           const std::vector<ExtraPaymentPeriod>& periods);

// A line of the file that was not read, and why ("month 13 is outside 01 to 12").
struct DroppedLine {
  int line = 0;       // 1 for the first line of the file
  int last_line = 0;  // the same, or the last of a run of lines past the list's end
  std::string why;

  bool operator==(const DroppedLine&) const = default;
};

struct DecodedLoanFile {
  std::optional<LoanFileHeader> header;
  // Why line 1 is not a whole loan line ("" when it is): the file is empty, the line
  // has fewer than seven texts, it leaves a quote open or it holds a NUL byte.
  std::string header_fault;
  std::vector<ExtraPaymentPeriod> periods;
  int skipped_lines = 0;  // period lines dropped, those beyond max_periods included
  // The dropped lines, in file order; the lines beyond max_periods as one entry. At
  // most kMaxNamedDrops entries are kept (skipped_lines counts them all).
  std::vector<DroppedLine> dropped;
  static constexpr std::size_t kMaxNamedDrops = 100;
};

// Never fails: what cannot be read as a header or a period is left out.
DecodedLoanFile DecodeLoanFile(std::string_view bytes, int max_periods = PeriodList::kMaxPeriods);

// A text of the file as a refusal quotes it: in apostrophes, without its leading and
// trailing blanks, at most 24 characters ("..." after them when cut). Control bytes
// are left for the one who shows it.
std::string QuotedFileText(std::string_view text);

// The items of one line (without its line end), by the reading rules above.
std::vector<std::string> SplitLoanFileLine(std::string_view line);

}  // namespace morvale
