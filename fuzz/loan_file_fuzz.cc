// Feeds arbitrary bytes to the LOANnn.DAT reader and to a whole load of the schedule,
// then runs the extra payment screen's page steps over the result. Beyond not
// crashing, checks that what is read stays within the list and the fields, and that
// writing it and reading it again gives the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "schedule/extra_payment_schedule.h"
#include "schedule/loan_file.h"
#include "schedule/period_page.h"
#include "support/memory_files.h"

namespace {

using namespace morvale;

void Check(bool ok) {
  if (!ok) std::abort();
}

class Fields : public LoanEntryFields {
 public:
  std::string Text(LoanField f) const override {
    auto it = texts_.find(f);
    return it == texts_.end() ? std::string(" 7") : it->second;
  }
  void SetText(LoanField f, std::string_view text) override {
    Check(text.size() == static_cast<std::size_t>(LoanFieldWidth(f)));
    for (char c : text) Check(static_cast<unsigned char>(c) >= 32);
    texts_[f] = std::string(text);
  }
  void Redraw(LoanField, LoanField) override {}

 private:
  std::map<LoanField, std::string> texts_;
};

class Abandon : public ErrorHandler {
 public:
  Outcome Handle(ErrorCode, ErrorPlace) override { return Outcome::kAbandon; }
};

// A text as the file writes it: a quote as an apostrophe, a NUL as a space.
std::string Unquoted(std::string text) {
  for (char& c : text) {
    if (c == '"') c = '\'';
    if (c == '\0') c = ' ';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const DecodedLoanFile file = DecodeLoanFile(bytes);
  Check(file.periods.size() <= static_cast<std::size_t>(PeriodList::kMaxPeriods));
  for (const ExtraPaymentPeriod& p : file.periods) {
    Check(p.dates.size() == 12 && !p.dates.starts_with("9999"));
    Check(p.amount.size() <= 9);
  }
  const DecodedLoanFile again =
      DecodeLoanFile(EncodeLoanFile(file.header.value_or(LoanFileHeader{}), file.periods));
  Check(again.header.has_value());
  Check(again.periods == file.periods);
  if (file.header) {
    const LoanFileHeader& h = *file.header;
    Check(*again.header == (LoanFileHeader{Unquoted(h.amount), Unquoted(h.rate), Unquoted(h.years),
                                           Unquoted(h.start_date), Unquoted(h.description),
                                           Unquoted(h.display_by), Unquoted(h.months)}));
  }

  MemoryFileStore files;
  files.files()["LOAN07.DAT"] = std::string(bytes);
  Abandon errors;
  Fields fields;
  ExtraPaymentSchedule schedule(files, errors);
  schedule.LoadSchedule(fields);
  // A loan line that cannot be taken whole takes no period either.
  const std::size_t taken = schedule.load_fault().empty() ? file.periods.size() : 0;
  Check(schedule.periods().end_index() == static_cast<int>(taken) + 1);
  if (schedule.load_fault().empty()) Check(file.header && file.header_fault.empty());
  std::string information, range;
  schedule.CaptureLoanHeader(fields, 360, information, range);
  // What the extra payment screen does with the loaded list: show the first page,
  // store it back unchanged, sort and look for overlaps.
  const PeriodPage page = ShowPage(schedule.periods(), 1);
  for (const PeriodRow& row : page) {
    Check(row.from_month.size() == 2 && row.from_year.size() == 2);
    Check(row.to_month.size() == 2 && row.to_year.size() == 2 && row.amount.size() <= 12);
  }
  StorePage(schedule.periods(), 1, page,
            PeriodLimits{99999.99f, schedule.start_date(), schedule.end_date()});
  schedule.SortSchedule();
  FindOverlap(schedule.periods());
  Check(schedule.SaveSchedule());
  return 0;
}
