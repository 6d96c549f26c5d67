#include "schedule/period_list.h"

#include <stdexcept>
#include <utility>

#include "forms/field_text.h"
#include "schedule/text_number.h"

namespace morvale {

namespace {

int DatePart(std::string_view dates, std::size_t from) {
  // A text as short as the end marker has no second date, and substr throws when it starts past
  // the end. 202401202412 gives 202401 at 0 and 202412 at 6.
  if (dates.size() <= from) return 0;
  return static_cast<int>(LeadingNumber(dates.substr(from, 6)));
}

}  // namespace

int FromDate(const ExtraPaymentPeriod& period) { return DatePart(period.dates, 0); }
int ToDate(const ExtraPaymentPeriod& period) { return DatePart(period.dates, 6); }

double AmountValue(const ExtraPaymentPeriod& period) {
  return LeadingNumber(WithoutCommas(period.amount));
}

// The slots start empty; only the end marker needs placing.
PeriodList::PeriodList() { PlaceEndMarker(1); }

ExtraPaymentPeriod& PeriodList::slot(int number) {
  if (number < 1 || number > kLastSlot) throw std::out_of_range("PeriodList slot");
  return slots_[static_cast<std::size_t>(number)];
}

const ExtraPaymentPeriod& PeriodList::slot(int number) const {
  if (number < 1 || number > kLastSlot) throw std::out_of_range("PeriodList slot");
  return slots_[static_cast<std::size_t>(number)];
}

bool PeriodList::IsEndMarker(int number) const { return slot(number).dates.starts_with("9999"); }

bool PeriodList::IsCleared(int number) const {
  const ExtraPaymentPeriod& s = slot(number);
  return s.dates == kClearedText && s.amount == kClearedText;
}

void PeriodList::Clear() {
  for (ExtraPaymentPeriod& s : slots_) s = ExtraPaymentPeriod{};
  PlaceEndMarker(1);
}

void PeriodList::PlaceEndMarker(int number) {
  // A bad number throws here, before end_index_ changes. An older marker is not removed; StorePage
  // overwrites it with the new period.
  slot(number) = ExtraPaymentPeriod{std::string(kEndMarker), ""};
  end_index_ = number;
}

void PeriodList::ClearEntry(int number) {
  slot(number) = ExtraPaymentPeriod{std::string(kClearedText), std::string(kClearedText)};
}

void PeriodList::Sort() {
  // The whole dates text read as one number: 0 only for a cleared or empty slot.
  auto value = [this](int k) { return LeadingNumber(slots_[static_cast<std::size_t>(k)].dates); };
  auto from = [this](int k) { return FromDate(slots_[static_cast<std::size_t>(k)]); };
  // A slot written over the marker without PlaceEndMarker would leave the passes
  // without an end to stop at; start from where the marker really is.
  SyncEndIndex();
  bool changed = true;
  while (changed) {
    changed = false;
    // With 202405, a cleared entry, 202401 and the marker in slots 1 to 4, the first pass brings
    // 202401 to slot 2 and the marker to slot 3, the second swaps the two periods, and the third
    // changes nothing.
    for (int k = 1; k <= end_index_ && k <= kLastSlot; ++k) {
      if (IsEndMarker(k)) break;
      auto& here = slots_[static_cast<std::size_t>(k)];
      auto& next = slots_[static_cast<std::size_t>(k + 1)];
      // Strictly greater, so periods with equal from-dates keep their order and are not swapped
      // back and forth for ever.
      if (value(k) > 0 && value(k + 1) > 0 && from(k) > from(k + 1)) {
        std::swap(here, next);
        changed = true;
      } else if (value(k) == 0) {
        here = next;
        next = ExtraPaymentPeriod{std::string(kClearedText), std::string(kClearedText)};
        changed = true;
      }
    }
    // The spare slot past the last is never part of the list.
    slots_[kLastSlot + 1] = ExtraPaymentPeriod{};
    // However many gaps a pass meets, it moves the marker by at most one slot, so one step back is
    // enough.
    if (end_index_ > 1 && IsEndMarker(end_index_ - 1)) --end_index_;
  }
}

void PeriodList::SyncEndIndex() {
  for (int k = 1; k <= kLastSlot; ++k) {
    if (IsEndMarker(k)) {
      end_index_ = k;
      return;
    }
  }
  for (int k = 1; k <= kLastSlot; ++k) {
    if (slot(k).dates.empty()) {
      PlaceEndMarker(k);
      return;
    }
  }
  // Reached when no slot holds a marker or empty dates; the marker then replaces the entry in the
  // last slot.
  PlaceEndMarker(kLastSlot);
}

std::vector<ExtraPaymentPeriod> PeriodList::Periods() const {
  std::vector<ExtraPaymentPeriod> out;
  for (int k = 1; k <= kLastSlot && !IsEndMarker(k); ++k) out.push_back(slot(k));
  return out;
}

}  // namespace morvale
