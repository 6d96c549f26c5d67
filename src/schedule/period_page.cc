/*
 * Carries periods between the rows of an edit page and the slots of a PeriodList. StorePage turns
 * months and years into dates, checks them against the loan's limits and writes them from a given
 * slot on, moving the end marker as the list grows; ShowPage goes the other way. FindOverlap
 * compares only neighbouring slots, so it needs a sorted list.
 */
#include "schedule/period_page.h"

#include <cstdio>

#include "forms/field_text.h"
#include "schedule/text_number.h"

namespace morvale {

using schedule_text::FourDigitYear;

namespace {

int DateOf(const std::string& month_text, const std::string& year_text) {
  const int month = WholeNumber(month_text);
  const int year = WholeNumber(year_text);
  // A year without a month is not expanded: 24 alone gives 2400, while a row with neither gives 0,
  // which the checks take as no date.
  return (month > 0 ? FourDigitYear(year) : year) * 100 + month;
}

double AmountOf(const PeriodRow& row) {
  // The value of the first ten characters with the thousands separators left out.
  return LeadingNumber(WithoutCommas(row.amount.substr(0, 10)));
}

std::string SixDigits(int date) {
  char text[16];
  // The zero padding keeps each date at six characters at least, as the list finds the to-date by
  // its position, 6.
  std::snprintf(text, sizeof text, "%06d", date);
  return text;
}

std::string Part(const std::string& dates, std::size_t from) {
  return schedule_text::FitToWidth(dates.size() > from ? dates.substr(from, 2) : "", 2);
}

}  // namespace

int RowFromDate(const PeriodRow& row) { return DateOf(row.from_month, row.from_year); }
int RowToDate(const PeriodRow& row) { return DateOf(row.to_month, row.to_year); }

int CheckPeriodRow(const PeriodRow& row, const PeriodLimits& limits) {
  return CheckPeriod(RowFromDate(row), RowToDate(row), static_cast<float>(AmountOf(row)), limits);
}

int CheckPeriod(int from, int to, float amount, const PeriodLimits& limits) {
  // The tests run from weakest to strongest and a later one overwrites the message. From 202405 to
  // 202403 with amount 0 is first a from-after-to error, but is reported as a date without an
  // amount.
  int message = 0;
  if (amount > limits.loan_amount) message = kAboveLoanAmountMessage;
  if (from > 0 && to > 0 && (from < limits.start_date || to > limits.end_date)) {
    message = kOutsideLoanMessage;
  }
  if (from > to) message = kFromAfterToMessage;
  if (amount == 0 && from > 0) message = kDateWithoutAmountMessage;
  if (amount > 0 && (from == 0 || to == 0)) message = kAmountWithoutDateMessage;
  return message;
}

StoreResult StorePage(PeriodList& list, int first_slot, const PeriodPage& page,
                      const PeriodLimits& limits) {
  StoreResult result;
  result.next_slot = first_slot;
  for (int r = 1; r <= kPeriodRowsPerPage; ++r) {
    const PeriodRow& row = page[static_cast<std::size_t>(r - 1)];
    if (const int message = CheckPeriodRow(row, limits); message != 0) {
      // The rows above are already in the list by now, and next_slot is the slot this row would
      // have taken.
      result.failed_row = r;
      result.message = message;
      return result;
    }
    const int from = RowFromDate(row);
    int& next = result.next_slot;
    if (next > PeriodList::kLastSlot) break;  // pages end before the last slot
    if (list.IsEndMarker(next) && from > 0) {
      // A full list has no room for one more: the marker stays in the last slot.
      if (next == PeriodList::kLastSlot) break;
      // The marker moves up first, then the period overwrites its old slot, so the list has an end
      // throughout.
      list.PlaceEndMarker(next + 1);
    }
    if (from > 0) {
      list.slot(next) = ExtraPaymentPeriod{SixDigits(from) + SixDigits(RowToDate(row)), row.amount};
      ++next;
    } else if (!list.IsEndMarker(next)) {
      // A blank row over an existing period leaves a gap for Sort to close. On the marker it
      // stores nothing and takes no slot, so a filled row below it still goes right behind the
      // last period.
      list.ClearEntry(next);
      ++next;
    }
  }
  return result;
}

int FindOverlap(const PeriodList& list) {
  for (int k = 2; k <= PeriodList::kLastSlot && !list.IsEndMarker(k); ++k) {
    const int from = FromDate(list.slot(k));
    // Both months are inclusive, so a period starting in 202406 overlaps one ending in 202406.
    // Cleared entries have from-date 0 and are passed over.
    if (from > 0 && from <= ToDate(list.slot(k - 1))) return k;
  }
  return 0;
}

PeriodPage ShowPage(const PeriodList& list, int first_slot) {
  PeriodPage page;
  bool ended = false;
  for (int r = 0; r < kPeriodRowsPerPage; ++r) {
    const int s = first_slot + r;
    PeriodRow& row = page[static_cast<std::size_t>(r)];
    // The range is tested first because slot throws outside it. Once set, `ended` blanks the
    // remaining rows too, so leftovers behind the marker are not shown.
    if (!ended &&
        (s < 1 || s > PeriodList::kLastSlot || list.IsEndMarker(s) || list.slot(s).dates.empty())) {
      ended = true;
    }
    if (ended) {
      row = PeriodRow{"  ", "  ", "  ", "  ", std::string(9, ' ')};
      continue;
    }
    const std::string& dates = list.slot(s).dates;
    // For 202403202411 the row shows 03 24 and 11 24; the century is left out, and DateOf puts it
    // back through FourDigitYear.
    row = PeriodRow{Part(dates, 4), Part(dates, 2), Part(dates, 10), Part(dates, 8),
                    list.slot(s).amount};
  }
  return page;
}

}  // namespace morvale
