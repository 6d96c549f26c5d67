/*
 * Lists saved loans, one entry per file, as an aligned text table, CSV or JSON. The three writers
 * walk the same rows and share the helpers for the rate and the payoff month. A row whose error is
 * not empty is reported with its number, file and error alone, without using its summary, and the
 * loop goes on to the next loan. Savings that are absent are written as zero, dates that are
 * absent as "-", an empty cell or null.
 */
#include "export/loans_export.h"

#include <cstdio>
#include <optional>
#include <ostream>

#include "export/formats.h"
#include "export/json_writer.h"
#include "export/summary_json.h"

namespace morvale {
namespace {

std::string ExtrasText(const SavedLoanRow& loan) {
  const int periods = loan.periods;
  if (periods == 0) return "none";
  return std::to_string(periods) + (periods == 1 ? " period" : " periods");
}

std::string RateText(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", rate);
  return text;
}

// The accelerated schedule decides whenever there is one, so a loan with extras shows its earlier
// payoff. If that schedule has no date the result is empty, with no return to the regular one.
std::optional<CalendarMonth> PaidOff(const LoanSummary& s) {
  return s.accelerated ? s.accelerated->last_date : s.regular.last_date;
}

std::string Padded(std::string text, std::size_t width, bool right) {
  // Text that is too long is not cut: the rest of its line moves right, but no digit of an amount
  // is lost.
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string LoansText(std::span<const SavedLoanRow> loans) {
  // Only the text output has a message for an empty list; the CSV is then just its header and the
  // JSON holds an empty "loans" array.
  if (loans.empty()) return "No loan files (LOANnn.DAT) in the current directory\n";
  // The widths and sides here are repeated in the row code below and must be changed in both
  // places.
  std::string text = "NN " + Padded("description", 20, false) + " " + Padded("amount", 13, true) +
                     " " + Padded("rate", 7, true) + " " + Padded("term", 4, true) + " " +
                     Padded("first", 7, true) + " " + Padded("extras", 11, false) + " " +
                     Padded("paid off", 8, true) + " " + Padded("saved", 5, true) + " " +
                     Padded("interest saved", 17, true) + "\n";
  for (const SavedLoanRow& loan : loans) {
    char number[8];
    // Two digits at least, to fill the NN column: loan 7 is shown as 07.
    std::snprintf(number, sizeof number, "%02d", loan.number);
    if (!loan.error.empty()) {
      text += std::string(number) + " " + loan.file + " not read: " + loan.error + "\n";
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    text += std::string(number) + " " + Padded(loan.description, 20, false) + " " +
            Padded(GroupedMoney(s.amount), 13, true) + " " + Padded(RateText(s.rate), 7, true) +
            " " + Padded(std::to_string(s.term_months), 4, true) + " " +
            Padded(s.start ? MonthYearText(*s.start) : "-", 7, true) + " " +
            Padded(ExtrasText(loan), 11, false) + " " +
            Padded(paid_off ? MonthYearText(*paid_off) : "-", 8, true) + " " +
            Padded(std::to_string(s.months_saved.value_or(0)), 5, true) + " " +
            Padded(GroupedMoney(s.interest_saved.value_or(0)), 17, true) + "\n";
  }
  return text;
}

void WriteLoansCsv(std::ostream& out, std::span<const SavedLoanRow> loans) {
  out << CsvRecord({"number", "file", "description", "amount", "rate", "term_months", "start",
                    "periods", "paid_off", "payments_saved", "interest_saved", "arithmetic",
                    "error"});
  for (const SavedLoanRow& loan : loans) {
    if (!loan.error.empty()) {
      // Ten empty cells stand between file and error, so that this record has the header's 13
      // fields and the error falls in the last one.
      out << CsvRecord({std::to_string(loan.number), loan.file, "", "", "", "", "", "", "", "", "",
                        "", loan.error});
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    // Amounts go through MoneyText rather than GroupedMoney, whose thousands separators are commas
    // and would make CsvField quote them.
    out << CsvRecord({std::to_string(loan.number), loan.file, loan.description, MoneyText(s.amount),
                      RateText(s.rate), std::to_string(s.term_months),
                      s.start ? DateText(*s.start) : "", std::to_string(loan.periods),
                      paid_off ? DateText(*paid_off) : "",
                      std::to_string(s.months_saved.value_or(0)),
                      MoneyText(s.interest_saved.value_or(0)), std::string(s.arithmetic), ""});
  }
}

void WriteLoansJson(std::ostream& out, std::span<const SavedLoanRow> loans) {
  // Depth 2 opens the outer object and the "loans" array, which puts each loan object on a line of
  // its own.
  JsonWriter json(out, 2);
  json.BeginObject();
  json.Key("loans").BeginArray();
  for (const SavedLoanRow& loan : loans) {
    json.BeginObject();
    json.Key("number").Integer(loan.number);
    json.Key("file").String(loan.file);
    if (!loan.error.empty()) {
      json.Key("error").String(loan.error);
      // The object has to be closed before the loop moves on, or the next loan would be nested
      // inside this one.
      json.EndObject();
      continue;
    }
    const LoanSummary& s = loan.summary;
    const std::optional<CalendarMonth> paid_off = PaidOff(s);
    // Written as null for a loan that was read, so a reader can test the same key on each entry.
    json.Key("error").Null();
    json.Key("description").String(loan.description);
    WriteLoanTermsMembers(json, s);
    json.Key("periods").Integer(loan.periods);
    json.Key("paid_off");
    DateOrNull(json, paid_off);
    json.Key("payments_saved").Integer(s.months_saved.value_or(0));
    json.Key("interest_saved").Money(s.interest_saved.value_or(0));
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Finish();
}

}  // namespace morvale
