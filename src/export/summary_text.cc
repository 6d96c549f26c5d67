/*
 * Lays out a loan summary as lines of text, with the figures right-aligned in one or two columns.
 * SummaryText starts with the head, then takes one of two paths: a single column when there is no
 * accelerated schedule, or both columns with notes on what the extras save. Lines for insurance, a
 * periodic plan and the loan's events follow where the loan has them. Line does the aligning for
 * the table rows, while the longer sentences are joined by hand and ignore the columns.
 */
#include "export/summary_text.h"

#include <cstdio>
#include <string_view>

#include "export/formats.h"

namespace morvale {
namespace {

// Line lengths at which the figures end, counted from 1. The heading "regular" and "with extras"
// goes through Line as well, so it moves along when these change.
constexpr std::size_t kRegularEnd = 34;
constexpr std::size_t kExtrasEnd = 49;

// The label, then each text right-aligned to end in its column, then a note.
std::string Line(std::string_view label, std::string_view regular, std::string_view extras = {},
                 std::string_view note = {}) {
  std::string line(label);
  const auto align = [&line](std::string_view text, std::size_t end) {
    // An empty text adds no padding, so a row with an empty regular figure still gets its extras
    // figure in the right column.
    if (text.empty()) return;
    // The 1 is the space kept between label and figure. "Monthly payment" (15) and "877.57" (6)
    // need 22 of 34 columns, so 34 - 6 - 15 = 13 spaces go in. A text too long for its column
    // follows after one space and pushes the line out instead of being cut.
    const std::size_t width = line.size() + 1 + text.size();
    line.append(width <= end ? end - text.size() - line.size() : 1, ' ');
    line += text;
  };
  align(regular, kRegularEnd);
  align(extras, kExtrasEnd);
  if (!note.empty()) {
    line += "   ";
    line += note;
  }
  line += '\n';
  return line;
}

// "MM/YYYY", or "payment N" without a start date.
std::string EndText(const InsuranceEnd& end) {
  // Payment 0 must be caught before the date is looked at, or it could read as "payment 0".
  if (end.payment == 0) return "before the first payment";
  return end.date ? MonthYearText(*end.date) : "payment " + std::to_string(end.payment);
}

// The insurance's lines: what it cost on each side, and when it ends.
std::string InsuranceText(const InsuranceSummary& pmi) {
  // Without extras there is one cost and one end to tell; with them the second line compares both
  // ends and gives the saving.
  if (!pmi.accelerated) {
    return Line("PMI paid", GroupedMoney(pmi.regular.paid)) + "PMI ends " + EndText(pmi.regular) +
           "\n";
  }
  return Line("PMI paid", GroupedMoney(pmi.regular.paid), GroupedMoney(pmi.accelerated->paid)) +
         "PMI ends " + EndText(*pmi.accelerated) + " with the extras, " + EndText(pmi.regular) +
         " without; PMI saved " + GroupedMoney(pmi.saved.value_or(0)) + "\n";
}

}  // namespace

std::string SummaryHeadText(const LoanSummary& s) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.3f", s.rate);
  const std::string arithmetic = " (" + std::string(s.arithmetic) + ")\n";
  // The balance form prints the start month, so a loan under way without a start date falls
  // through to the form for a new loan.
  if (s.under_way && s.start) {
    return "Balance " + GroupedMoney(s.amount) + " on " + MonthYearText(*s.start) + ", payment " +
           GroupedMoney(s.payment) + ", " + Plural(s.regular.payments, "payment") + " left" +
           arithmetic + Line("Interest rate", std::string(rate) + " %");
  }
  std::string text =
      "Loan " + GroupedMoney(s.amount) + " at " + rate + " % for " + TermWords(s.term_months);
  // The start date is optional here, and without it the sentence simply goes on to the arithmetic.
  if (s.start) text += ", first payment " + MonthYearText(*s.start);
  text += arithmetic;
  text += Line("Monthly payment", GroupedMoney(s.payment));
  return text;
}

// The lines of the loan's events: each rate change, each payment it or a recast
// changes, and what the recasts cost. None for a loan without events.
std::string EventLines(const LoanSummary& s) {
  std::string text;
  // Events are named by month when the loan has dates and by payment number otherwise.
  const auto when = [](int payment, const std::optional<CalendarMonth>& month) {
    return month ? MonthYearText(*month) : "payment " + std::to_string(payment);
  };
  for (const SummaryRateChange& change : s.rate_changes) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.3f %%", change.rate);
    text += Line("Rate from " + when(change.from_payment, change.from), rate);
  }
  for (const SummaryRecast& recast : s.recasts) {
    // A recast has no figure of its own; the payment it leads to is shown by the payment changes
    // below.
    text += Line("Recast after " + when(recast.after_payment, recast.after), "");
  }
  for (const SummaryPaymentChange& change : s.payments_changed) {
    text +=
        Line("Payment from " + when(change.from_payment, change.from), GroupedMoney(change.regular),
             change.accelerated ? GroupedMoney(*change.accelerated) : std::string());
  }
  if (s.recast_cost) {
    // Zero or fewer months later reads as "as soon". Both branches bring the closing bracket, so
    // the text before them must not.
    const int later = s.recast_cost->months_later;
    // The interest saved that the lower payment gives up, and the months it adds.
    text += Line("Recast costs", "", GroupedMoney(s.recast_cost->interest_saved_less),
                 "(paid off " + (later > 0 ? Plural(later, "month") + " later)" : "as soon)"));
  }
  return text;
}

// The saving of a plan of payments every 2 weeks or every week, in one line.
std::string PeriodicLine(const LoanSummary& s) {
  // The caller must have checked both s.periodic and s.accelerated, as they are dereferenced here
  // without a test. SummaryText calls this after its return for loans without extras.
  const PeriodicPlan& plan = *s.periodic;
  std::string line = EveryWords(plan.every);
  if (plan.fraction_payment) {
    line += plan.every == PaymentEvery::kWeek ? ", a quarter of the monthly payment"
                                              : ", half the monthly payment";
  }
  // Two lines, so that the summary keeps to 80 columns.
  line += ":\n  paid off ";
  const ScheduleSummary& a = *s.accelerated;
  line += a.last_date ? MonthYearText(*a.last_date) : "in " + Plural(a.payments, "payment");
  // The sign picks the word: 3 reads "3 months sooner", -3 reads "3 months later", and 0 or no
  // value adds nothing.
  const int saved = s.months_saved.value_or(0);
  if (saved > 0) line += ", " + Plural(saved, "month") + " sooner";
  if (saved < 0) line += ", " + Plural(-saved, "month") + " later";
  line += ", interest saved " + GroupedMoney(s.interest_saved.value_or(0));
  return line + "\n";
}

std::string SummaryText(const LoanSummary& s) {
  std::string text = SummaryHeadText(s);
  if (s.periodic) {
    text += Line("Payment " + EveryWords(s.periodic->every), GroupedMoney(s.periodic->payment));
  }
  const ScheduleSummary& r = s.regular;
  // Everything after this block may dereference s.accelerated because the block returns. There is
  // no heading here, as a single column needs none.
  if (!s.accelerated) {
    text += Line("Payments", std::to_string(r.payments));
    if (r.last_date) text += Line("Paid off", MonthYearText(*r.last_date));
    text += Line("Last payment", GroupedMoney(r.last_payment));
    text += Line("Interest paid", GroupedMoney(r.interest));
    if (s.insurance) text += InsuranceText(*s.insurance);
    return text + EventLines(s);
  }
  const ScheduleSummary& a = *s.accelerated;
  text += Line("", "regular", "with extras");
  const int saved = s.months_saved.value_or(0);
  // The two counts of a periodic plan are in different units, monthly payments against weekly or
  // two-weekly ones, so the note names the rhythms and does not call one count fewer.
  if (s.periodic) {
    text += Line("Payments", std::to_string(r.payments), std::to_string(a.payments),
                 "(monthly; " + EveryWords(s.periodic->every) + ")");
  } else {
    // With monthly payments on both sides, months saved equal payments saved: 360 against 231
    // gives "(129 fewer)".
    text += Line("Payments", std::to_string(r.payments), std::to_string(a.payments),
                 saved > 0 ? "(" + std::to_string(saved) + " fewer)" : "(as many)");
  }
  // The row compares two dates, so it is left out unless both are there.
  if (r.last_date && a.last_date) {
    text += Line("Paid off", MonthYearText(*r.last_date), MonthYearText(*a.last_date));
  }
  text += Line("Last payment", GroupedMoney(r.last_payment), GroupedMoney(a.last_payment));
  text += Line("Interest paid", GroupedMoney(r.interest), GroupedMoney(a.interest));
  text += Line("Extra paid", "", GroupedMoney(a.extra));
  // Stays empty when there is no saving per extra, and Line then adds no note.
  std::string note;
  if (s.saved_per_extra) note = "(" + GroupedMoney(*s.saved_per_extra) + " for every 1.00 extra)";
  text += Line("Interest saved", "", GroupedMoney(s.interest_saved.value_or(0)), note);
  if (s.insurance) text += InsuranceText(*s.insurance);
  if (s.periodic) text += PeriodicLine(s);
  return text + EventLines(s);
}

}  // namespace morvale
