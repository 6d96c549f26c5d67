// The extra payment periods of one loan, in the slots the extra payment screen edits
// and the calculation reads.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/entry_limits.h"

namespace morvale {

// One period of extra payments, kept as the texts the screen and the file hold.
struct ExtraPaymentPeriod {
  // Twelve digits: from yyyymm followed by to yyyymm, both months inclusive. The end
  // marker holds "999999", a cleared entry twelve spaces, a slot after the end "".
  std::string dates;
  // The AMT field text as the form holds it ("    25.00"); its value ignores commas.
  std::string amount;

  bool operator==(const ExtraPaymentPeriod&) const = default;
};

// yyyymm of the first six characters of the dates text (0 when they hold no number).
int FromDate(const ExtraPaymentPeriod& period);
// yyyymm of characters 7-12 of the dates text (0 when they hold no number).
int ToDate(const ExtraPaymentPeriod& period);
// The value of the amount text with its thousands separators ignored.
double AmountValue(const ExtraPaymentPeriod& period);

// Slots 1..362 (slot 0 is never used). The periods stand in slots 1.. up to the end
// marker; the marker's slot is the end index. At most 361 periods fit.
//
// The slots are open to the screen that edits them; whoever moves the end marker does
// it through PlaceEndMarker so that the end index follows.
class PeriodList {
 public:
  static constexpr int kLastSlot = 362;
  static constexpr int kMaxPeriods = kMaxExtraPeriods;
  static constexpr std::string_view kEndMarker = "999999";
  static constexpr std::string_view kClearedText = "            ";

  // An empty list: the end marker in slot 1.
  PeriodList();

  // Slot 1..362. Throws std::out_of_range for any other number.
  ExtraPaymentPeriod& slot(int number);
  const ExtraPaymentPeriod& slot(int number) const;

  // Recognised by the first four characters of the dates text being "9999".
  bool IsEndMarker(int number) const;
  // Both texts twelve spaces.
  bool IsCleared(int number) const;
  int end_index() const { return end_index_; }
  bool empty() const { return IsEndMarker(1); }

  // ClearSchedule: every slot empty, the end marker in slot 1, end index 1.
  void Clear();
  // Puts the end marker (with an empty amount) into `number` and makes it the end index.
  void PlaceEndMarker(int number);
  // Makes the slot a cleared entry (twelve spaces in both texts).
  void ClearEntry(int number);

  // SortSchedule: repeated passes until one changes nothing. A pass runs from slot 1
  // towards the end marker, swaps neighbouring periods whose from-dates are out of
  // order and closes up cleared entries (each closing-up moves the rest of the list,
  // the end marker included, one slot down); after each pass the end index follows
  // the marker when it moved.
  void Sort();

  // The periods in slot order, up to the end marker (cleared entries included).
  std::vector<ExtraPaymentPeriod> Periods() const;

 private:
  void SyncEndIndex();
  // One spare slot past the last so that a pass may look at slot k + 1 of slot 362.
  std::array<ExtraPaymentPeriod, kLastSlot + 2> slots_;
  int end_index_ = 1;
};

}  // namespace morvale
