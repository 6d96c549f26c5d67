// The nine period rows of one page of the extra payment screen and how they meet the
// period list: showing a page, checking and storing its rows, and the overlap check
// over the sorted list. No screen here: the rows are the field texts.
#pragma once

#include <array>
#include <string>

#include "schedule/period_list.h"

namespace morvale {

inline constexpr int kPeriodRowsPerPage = 9;

// Numbers of the extra payment screen's messages in the message table.
inline constexpr int kOverlapMessage = 5;             // FROM/TO DATE OVERLAPS ...
inline constexpr int kAboveLoanAmountMessage = 6;     // AMOUNT EXTRA GREATER THAN PRINCIPAL
inline constexpr int kFromAfterToMessage = 9;         // FROM DATE GREATER THAN TO DATE
inline constexpr int kOutsideLoanMessage = 11;        // FROM/DATE NOT WITHIN START DATE ...
inline constexpr int kAmountWithoutDateMessage = 12;  // AMOUNT EXTRA ENTERED WITHOUT A FROM DATE
inline constexpr int kDateWithoutAmountMessage = 13;  // FROM OR TO DATE ENTERED WITHOUT AN AMOUNT

// The texts of one row's five fields (MMFR, YRFR, MMTO, YYTO, AMT).
struct PeriodRow {
  std::string from_month;
  std::string from_year;
  std::string to_month;
  std::string to_year;
  std::string amount;

  bool operator==(const PeriodRow&) const = default;
};
using PeriodPage = std::array<PeriodRow, kPeriodRowsPerPage>;

// What every period must respect: the loan amount and the loan's start and end
// dates (yyyymm, from CaptureLoanHeader).
struct PeriodLimits {
  float loan_amount = 0;
  int start_date = 0;
  int end_date = 0;
};

// yyyy*100+mm of the row's from fields. The year gets its century only when the month
// is above 0, so a blank month with a year gives year*100 (which the range check
// refuses) and only a blank month and year give 0. RowToDate likewise.
int RowFromDate(const PeriodRow& row);
int RowToDate(const PeriodRow& row);

// The row checks, all evaluated in this order, the last failing one deciding:
// amount above the loan amount (6); both dates given and outside the loan (11); from
// after to (9); a from-date without an amount (13); an amount with a from-date or a
// to-date missing (12). 0 when the row passes.
int CheckPeriodRow(const PeriodRow& row, const PeriodLimits& limits);
// The same checks on a period's dates (yyyymm, 0 when not given) and amount.
int CheckPeriod(int from_date, int to_date, float amount, const PeriodLimits& limits);

struct StoreResult {
  int failed_row = 0;  // 1..9, 0 when every row was stored
  int message = 0;     // the failing row's message
  int next_slot = 0;   // the slot after the last one stored from this page
  bool ok() const { return failed_row == 0; }
};

// Stores the rows of a page showing slots first_slot.. into the list, row by row,
// until a row fails its checks (rows above it stay stored). A row with a from-date
// becomes the period of the next slot (the end marker moves on when it stood there); a
// blank row clears the next slot while that is inside the list and is skipped after
// its end, so the periods typed below a blank row close up.
StoreResult StorePage(PeriodList& list, int first_slot, const PeriodPage& page,
                      const PeriodLimits& limits);

// Over a sorted list: the first slot k >= 2 whose from-date is above 0 and not after
// the to-date of slot k - 1, or 0 when no two periods overlap.
int FindOverlap(const PeriodList& list);

// The rows showing slots first_slot..first_slot+8: month and two-digit year texts
// cut out of the dates text, the amount text as stored; the row of the end marker
// (or of an empty slot after it) and the rows below it are blank ("  " and nine
// spaces).
PeriodPage ShowPage(const PeriodList& list, int first_slot);

}  // namespace morvale
