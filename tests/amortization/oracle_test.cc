// Cross-check of the schedules and of the printed report against an independent
// reference written from the rules alone (tests/oracle). Several hundred
// deterministic pseudo-random loans go through ProduceTable with a recording
// printer and through the reference; the stored figures must agree bit for bit
// and the printed lines and the screens at every prompt exactly. Some loans are
// printed on single sheets (the pages must not change) and some are listed twice
// with "view same values".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "amortization/calculation.h"
#include "console/clock.h"
#include "console/console.h"
#include "listing/screen_table.h"
#include "support/recording_printer.h"
#include "support/virtual_terminal.h"

// The reference is test-only code; it joins this program's translation unit.
#include "../oracle/reference_report.cc"

namespace morvale {
namespace {

namespace ref = reference;

class AbandonAll : public ErrorHandler {
 public:
  Outcome Handle(ErrorCode, ErrorPlace) override {
    ++calls;
    return Outcome::kAbandon;
  }
  int calls = 0;
};

// SplitMix64: the same sequence on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in lo..hi inclusive.
  long long In(long long lo, long long hi) {
    return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool OneIn(int n) { return In(1, n) == 1; }

 private:
  std::uint64_t state_;
};

// An amount in cents as the entry screen holds it: the float nearest the decimal value.
float Money(long long cents) { return static_cast<float>(static_cast<double>(cents) / 100.0); }

// Amounts spread over every magnitude from 0.01 up to `max_cents`.
long long AnyCents(Random& rng, long long max_cents) {
  const int digits = static_cast<int>(rng.In(1, 9));
  long long top = 1;
  for (int i = 0; i < digits; ++i) top *= 10;
  return rng.In(1, std::min(top, max_cents));
}

int Yyyymm(int four_digit_year, int month) { return four_digit_year * 100 + month; }

// Month `offset` months after (year, month); offset may be negative.
int MonthAfter(int year, int month, int offset) {
  const int index = year * 12 + (month - 1) + offset;
  return Yyyymm(index / 12, index % 12 + 1);
}

struct Case {
  TableRequest request;
  ref::RefLoan loan;
  std::string label;
  int listings = 1;  // 2: the table is listed again with "view same values"
};

// The case of a request, with its reference loan and a label that reproduces it.
Case FromRequest(const TableRequest& rq, int listings, const std::string& name) {
  Case c;
  c.request = rq;
  c.listings = listings;
  ref::RefLoan& l = c.loan;
  l.amount = rq.loan_amount;
  l.monthly_rate = rq.monthly_rate;
  l.years = rq.years;
  l.months = rq.term_months;
  l.fixed_extra = rq.fixed_extra;
  l.by = static_cast<ref::RefBy>(rq.display_by);
  l.start_month = rq.start_month;
  l.start_year = rq.start_year;
  l.variable = rq.variable_schedule;
  for (const ExtraPeriod& p : rq.periods) l.periods.push_back({p.from_date, p.to_date, p.amount});
  l.kind =
      rq.kind == TableKind::PlainTable ? ref::RefKind::kPlain : static_cast<ref::RefKind>(rq.kind);
  l.payment = rq.monthly_payment;

  std::ostringstream label;
  label.precision(10);
  label << name << ": amount " << rq.loan_amount << " rate " << rq.monthly_rate << "/month n "
        << rq.term_months << " years " << rq.years << " start " << rq.start_month << "/"
        << rq.start_year << " kind " << static_cast<int>(l.kind) << " by "
        << static_cast<int>(rq.display_by) << " extra " << rq.fixed_extra << " variable "
        << rq.variable_schedule << " single sheet " << rq.single_sheet << " listings " << listings
        << " periods";
  for (const ExtraPeriod& p : rq.periods)
    label << " " << p.from_date << "-" << p.to_date << ":" << p.amount;
  c.label = label.str();
  return c;
}

Case MakeCase(Random& rng, int number) {
  TableRequest rq;
  const long long amount_cents =
      rng.OneIn(10) ? 999999999
                    : (rng.OneIn(3) ? rng.In(100, 999999999) : AnyCents(rng, 999999999));
  rq.loan_amount = Money(amount_cents);
  const long long rate_thousandths = rng.OneIn(8) ? (rng.OneIn(2) ? 1 : 35000) : rng.In(1, 35000);
  const float annual = static_cast<float>(static_cast<double>(rate_thousandths) / 1000.0);
  rq.monthly_rate = annual / 1200.0f;
  if (rng.OneIn(2)) {
    rq.years = static_cast<std::int16_t>(rng.In(1, 30));
    const int rest = static_cast<int>(rng.OneIn(3) ? 0 : rng.In(1, 11));
    rq.term_months = static_cast<std::int16_t>(rq.years * 12 + rest);
  } else {
    rq.years = 0;
    rq.term_months =
        static_cast<std::int16_t>(rng.OneIn(6) ? rng.In(1, 3) : rng.In(1, kMaxTermMonths));
  }
  rq.start_month = static_cast<std::int16_t>(rng.In(1, 12));
  rq.start_year = static_cast<std::int16_t>(rng.OneIn(3) ? rng.In(97, 99) : rng.In(0, 99));
  rq.kind = static_cast<TableKind>(rng.In(1, 3));
  rq.display_by = static_cast<DisplayBy>(rng.In(1, 3));
  rq.print = true;
  // Single sheets pause before every page and print the same pages.
  rq.single_sheet = rng.OneIn(5);
  rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months);

  const int mode = static_cast<int>(rng.In(0, 5));
  if (rq.kind == TableKind::PlainTable) {
    rq.fixed_extra = 0;
  } else if (mode == 0) {
    rq.fixed_extra = 0;
  } else if (mode == 1) {
    rq.fixed_extra = 0.01f;
  } else if (mode == 2) {
    rq.fixed_extra = Money(AnyCents(rng, 999999));
  } else if (mode == 3) {
    // Enough to pay the loan off in the first month, or nearly so.
    rq.fixed_extra = Money(std::min<long long>(999999999, amount_cents + rng.In(-100, 100000)));
    if (rq.fixed_extra <= 0) rq.fixed_extra = 0.01f;
  } else {
    rq.variable_schedule = true;
    rq.fixed_extra = rng.OneIn(4) ? Money(AnyCents(rng, 100000)) : 0.0f;
  }
  if (rq.variable_schedule || (rq.kind == TableKind::PlainTable && rng.OneIn(4))) {
    rq.variable_schedule = true;
    // Periods from before the start to after the end of the term, sorted and apart.
    const int y4 = FourDigitYear(rq.start_year);
    int at = static_cast<int>(rng.In(-30, 6));
    const int count = static_cast<int>(rng.In(0, 7));
    for (int k = 0; k < count; ++k) {
      const int length = static_cast<int>(rng.OneIn(3) ? rng.In(1, 3) : rng.In(1, 120));
      ExtraPeriod p;
      p.from_date = MonthAfter(y4, rq.start_month, at);
      p.to_date = MonthAfter(y4, rq.start_month, at + length - 1);
      const int pick = static_cast<int>(rng.In(0, 5));
      p.amount = pick == 0   ? 0.01f
                 : pick == 1 ? Money(amount_cents / 2 + 1)
                             : Money(AnyCents(rng, pick == 2 ? 99999999 : 500000));
      rq.periods.push_back(p);
      at += length + static_cast<int>(rng.In(0, 40));
    }
  }

  return FromRequest(rq, !rq.single_sheet && rng.OneIn(4) ? 2 : 1,
                     "loan #" + std::to_string(number));
}

// Keeps the screen each time it is presented with a table prompt on row 25; a
// prompt presented again unchanged is kept once.
class PromptSnapshots : public VirtualTerminal {
 public:
  using VirtualTerminal::VirtualTerminal;
  void Present(const Screen& screen) override {
    VirtualTerminal::Present(screen);
    const std::string prompt_row = screen.RowText(25);
    if (prompt_row.rfind("Press ENTER to continue", 0) != 0 &&
        prompt_row.rfind("Enter 1 to Calc new values", 0) != 0) {
      return;
    }
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(screen.RowText(row));
    if (screens.empty() || screens.back() != rows) screens.push_back(std::move(rows));
  }
  std::vector<std::vector<std::string>> screens;
};

// Counts the screen-full pauses of a listing, to script the keys of a relisting.
class PauseCounter : public ListingSink {
 public:
  std::optional<TableReply> ScreenFull() override {
    ++pauses;
    return std::nullopt;
  }
  int pauses = 0;
};

// The printed lines of the request through ProduceTable: `listings` 1 leaves at the
// end of the table, 2 asks "view same values" once first. `header` receives screen
// rows 1-6 as the table leaves them, `screens` the screen at every prompt.
std::vector<std::string> PrintedByProgram(const TableRequest& rq, int listings, int& errors_seen,
                                          std::vector<std::string>& header,
                                          std::vector<std::vector<std::string>>& screens) {
  FakeClock clock;
  PromptSnapshots vt(clock);
  Console console(vt, clock);
  RecordingPrinter printer;
  AbandonAll errors;
  std::string keys;
  if (listings == 1) {
    // Enter at every screen-full and single-sheet prompt; at the end-of-table prompt
    // Enter means M.
    for (int i = 0; i < 80; ++i) keys += "{Enter}";
  } else {
    PauseCounter counter;
    ListingSink* sinks[] = {&counter};
    TableListing listing = ComputeTableListing(rq);
    listing.Run(sinks);
    std::string screens;
    for (int i = 0; i < counter.pauses; ++i) screens += "{Enter}";
    // The screens, "2", Enter at the advance-paper prompt, the screens again, M.
    keys = screens + "2{Enter}" + screens + "{Enter}";
  }
  vt.Type(keys);
  const TableReply reply = ProduceTable(rq, console, printer, errors);
  // Rows 1-6 keep the header to the end of the table.
  for (int row = 1; row <= 6; ++row) header.push_back(console.screen().RowText(row));
  screens = std::move(vt.screens);
  EXPECT_EQ(reply, "M");
  errors_seen = errors.calls;
  return printer.Lines();
}

// The first month whose stored figures differ bit for bit, with both rows; empty
// when the schedules agree.
std::string ScheduleDifference(const Case& c) {
  const ref::RefSchedules theirs = ref::RefCompute(c.loan);
  std::ostringstream out;
  out.precision(9);
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (c.loan.kind == ref::RefKind::kComparison) {
    const ComparisonSchedule ours = ComparisonScheduleOf(c.request);
    const char* names[] = {"regular", "accelerated"};
    const ScheduleRows* our_lists[] = {&ours.regular, &ours.accelerated};
    const std::vector<ref::RefScheduleRow>* their_lists[] = {&theirs.regular, &theirs.accelerated};
    for (int list = 0; list < 2; ++list) {
      if (our_lists[list]->size() != their_lists[list]->size()) return "row counts differ";
      for (size_t m = 0; m < our_lists[list]->size(); ++m) {
        const ScheduleRow& o = (*our_lists[list])[m];
        const ref::RefScheduleRow& t = (*their_lists[list])[m];
        if (!same(o.interest, t.interest) || !same(o.principal, t.principal) ||
            !same(o.end_balance, t.end_balance)) {
          out << names[list] << " month " << m << ": program " << o.interest << " " << o.principal
              << " " << o.end_balance << ", reference " << t.interest << " " << t.principal << " "
              << t.end_balance;
          return out.str();
        }
      }
    }
    if (ours.payoff.years != theirs.payoff_years || ours.payoff.months != theirs.payoff_months) {
      out << "payoff " << ours.payoff.years << "/" << ours.payoff.months << " against "
          << theirs.payoff_years << "/" << theirs.payoff_months;
    }
    return out.str();
  }
  const AmortizationRows ours = AmortizationSchedule(c.request);
  if (ours.size() != theirs.amortization.size()) return "row counts differ";
  for (size_t m = 0; m < ours.size(); ++m) {
    const AmortizationRow& o = ours[m];
    const ref::RefAmortizationRow& t = theirs.amortization[m];
    if (!same(o.interest, t.interest) || !same(o.principal, t.principal) ||
        !same(o.cumulative_interest, t.cumulative_interest) ||
        !same(o.cumulative_principal, t.cumulative_principal) ||
        !same(o.end_balance, t.end_balance)) {
      out << "amortization month " << m << ": program " << o.interest << " " << o.principal << " "
          << o.cumulative_interest << " " << o.cumulative_principal << " " << o.end_balance
          << ", reference " << t.interest << " " << t.principal << " " << t.cumulative_interest
          << " " << t.cumulative_principal << " " << t.end_balance;
      return out.str();
    }
  }
  return "";
}

std::string Context(const std::vector<std::string>& lines, size_t at) {
  std::string out;
  const size_t from = at >= 3 ? at - 3 : 0;
  for (size_t i = from; i < std::min(lines.size(), at + 3); ++i) {
    out += (i == at ? ">> " : "   ") + std::to_string(i + 1) + " |" + lines[i] + "|\n";
  }
  return out;
}

// What the cross-check found over a set of loans.
struct Tally {
  int loans = 0;
  int agreeing = 0;
  long long lines_compared = 0;
  int payment_mismatches = 0;
  int schedule_mismatches = 0;
  int header_mismatches = 0;
  int screen_mismatches = 0;
  int screens_skipped = 0;
  long long screens_compared = 0;

  void Report(const char* what) const {
    std::printf(
        "%s: %d of %d loans print alike, %lld printed lines compared, %d payment and %d "
        "schedule mismatches, %d screen headers differ; %lld screens compared, %d loans' "
        "screens differ, %d loans with rows wider than the screen not compared on screen\n",
        what, agreeing, loans, lines_compared, payment_mismatches, schedule_mismatches,
        header_mismatches, screens_compared, screen_mismatches, screens_skipped);
  }
};

// Payment, stored schedule figures, screens and printed lines of one loan, against
// the reference.
void CrossCheck(const Case& c, Tally& t) {
  ++t.loans;
  SCOPED_TRACE(c.label);
  const std::optional<float> ref_payment =
      ref::RefMonthlyPayment(c.loan.amount, c.loan.monthly_rate, c.loan.months);
  if (!ref_payment || *ref_payment != c.request.monthly_payment) {
    ++t.payment_mismatches;
    ADD_FAILURE() << "monthly payment " << c.request.monthly_payment << " against "
                  << (ref_payment ? *ref_payment : -1.0f);
  }
  const std::string schedule_difference = ScheduleDifference(c);
  if (!schedule_difference.empty()) {
    ++t.schedule_mismatches;
    ADD_FAILURE() << "schedules differ: " << schedule_difference;
  }
  int errors_seen = 0;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> screens;
  const std::vector<std::string> ours =
      PrintedByProgram(c.request, c.listings, errors_seen, header, screens);
  // The screens of one plain listing; prompts of single sheets and relistings
  // share row 25 and are left to the printed comparison.
  if (c.listings == 1 && !c.request.single_sheet) {
    const std::optional<std::vector<ref::RefScreen>> their_screens = ref::RefScreens(c.loan);
    if (!their_screens) {
      ++t.screens_skipped;
    } else {
      std::vector<ref::RefScreen> expected;
      for (const ref::RefScreen& sc : *their_screens) {
        if (expected.empty() || expected.back() != sc) expected.push_back(sc);
      }
      bool alike = expected.size() == screens.size();
      for (size_t k = 0; alike && k < expected.size(); ++k) {
        for (size_t row = 0; row < 25; ++row) {
          if (expected[k][row] == screens[k][row]) continue;
          alike = false;
          ADD_FAILURE() << "screen " << k + 1 << " row " << row + 1 << "\nprogram   |"
                        << screens[k][row] << "|\nreference |" << expected[k][row] << "|";
          break;
        }
        ++t.screens_compared;
      }
      if (expected.size() != screens.size()) {
        ADD_FAILURE() << "screens: program " << screens.size() << ", reference " << expected.size();
      }
      if (!alike) ++t.screen_mismatches;
    }
  }
  const std::vector<std::string> their_header = ref::RefScreenHeader(c.loan);
  for (size_t row = 0; row < 6; ++row) {
    if (header[row] != their_header[row]) {
      ++t.header_mismatches;
      ADD_FAILURE() << "screen row " << row + 1 << "\nprogram   |" << header[row]
                    << "|\nreference |" << their_header[row] << "|";
      break;
    }
  }
  EXPECT_EQ(errors_seen, 0);
  // Each listing is one printout, and the channel ends an unfinished last line when
  // it hands a printout over; the reference's stream is the paper without that.
  std::string paper;
  size_t listed = 0;
  for (int k = 1; k <= c.listings; ++k) {
    const std::string stream = ref::RefPrintedStream(c.loan, k);
    paper += stream.substr(listed);
    listed = stream.size();
    if (!paper.empty() && paper.back() != '\n') paper += '\n';
  }
  const std::vector<std::string> theirs = ref::RefPaperLines(paper);
  const size_t common = std::min(ours.size(), theirs.size());
  size_t first = common;
  for (size_t i = 0; i < common; ++i) {
    if (ours[i] != theirs[i]) {
      first = i;
      break;
    }
  }
  t.lines_compared += static_cast<long long>(common);
  if (first == common && ours.size() == theirs.size()) {
    ++t.agreeing;
    return;
  }
  ADD_FAILURE() << "first difference at printed line " << first + 1 << " of " << ours.size()
                << " (reference " << theirs.size() << ")\nprogram:\n"
                << Context(ours, first) << "reference:\n"
                << Context(theirs, first);
}

TEST(OracleTest, PrintedReportsAgreeWithTheIndependentReference) {
  constexpr int kLoans = 600;
  Random rng(20261220);
  Tally tally;
  for (int number = 1; number <= kLoans; ++number) {
    const Case c = MakeCase(rng, number);
    CrossCheck(c, tally);
  }
  tally.Report("oracle, random loans");
  EXPECT_EQ(tally.screen_mismatches, 0);
  EXPECT_EQ(tally.agreeing, kLoans);
}

TableRequest Request(float amount, float annual, int years, int months, int start_month,
                     int start_year, float extra) {
  TableRequest rq;
  rq.loan_amount = amount;
  rq.monthly_rate = annual / 1200.0f;
  rq.years = static_cast<std::int16_t>(years);
  rq.term_months = static_cast<std::int16_t>(months + 12 * years);
  rq.start_month = static_cast<std::int16_t>(start_month);
  rq.start_year = static_cast<std::int16_t>(start_year);
  rq.fixed_extra = extra;
  rq.print = true;
  rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months);
  return rq;
}

// Loans chosen for the rules they reach, each in every table and grouping.
TEST(OracleTest, ChosenLoansInEveryTableAndGrouping) {
  struct Chosen {
    const char* name;
    TableRequest request;
  };
  std::vector<Chosen> chosen = {
      {"100,000 at 10% over 30 years", Request(100000.0f, 10.0f, 30, 0, 1, 92, 100.0f)},
      {"largest loan at the highest rate for one month",
       Request(9999999.99f, 35.0f, 0, 1, 6, 99, 0.01f)},
      {"largest loan over 3 months, principal above 1,000,000",
       Request(9999999.99f, 12.0f, 0, 3, 11, 99, 0.0f)},
      {"interest above 99,999.99", Request(5000000.0f, 30.0f, 30, 11, 12, 98, 2500.0f)},
      {"extra that pays off in the first month", Request(250000.0f, 7.5f, 15, 0, 3, 64, 250000.0f)},
      {"payoff across 99 to 00", Request(20000.0f, 9.0f, 2, 6, 11, 98, 300.0f)},
      {"start in 1965", Request(12345.67f, 0.001f, 0, 371, 1, 65, 0.0f)},
  };
  TableRequest periods = Request(5000.0f, 12.0f, 1, 6, 9, 92, 0.0f);
  periods.variable_schedule = true;
  periods.periods = {{199210, 199303, 25.0f}, {199306, 199306, 1500.0f}, {200001, 200012, 10.0f}};
  chosen.push_back({"period 10/92-03/93 of 25 from 09/92", periods});
  TableRequest outside = Request(80000.0f, 6.0f, 10, 0, 7, 99, 0.0f);
  outside.variable_schedule = true;
  outside.periods = {{199001, 199812, 500.0f},
                     {199908, 200002, 40000.0f},
                     {201001, 201212, 5.0f},
                     {203001, 203012, 100.0f}};
  chosen.push_back({"periods before, across and after the term", outside});
  // Loans whose classic balances the float stores leave a few millionths from 0, with
  // the monthly rate worked out as the entry screen does (in double precision).
  const auto entered = [](double amount, double annual, int years, int months, int start_month,
                          int start_year, double extra) {
    TableRequest rq = Request(static_cast<float>(amount), static_cast<float>(annual), years, months,
                              start_month, start_year, static_cast<float>(extra));
    rq.monthly_rate = static_cast<float>(annual / 1200.0);
    rq.monthly_payment = *MonthlyPayment(rq.loan_amount, rq.monthly_rate, rq.term_months);
    return rq;
  };
  chosen.push_back({"amortization residue above 0", entered(100000, 4.5, 30, 0, 1, 92, 293)});
  chosen.push_back({"amortization residue below 0", entered(100000, 3, 30, 0, 1, 92, 256)});
  chosen.push_back({"amortization -0.01", entered(813000, 26.535, 1, 5, 4, 49, 90604.35)});
  chosen.push_back({"regular residue above 0", entered(2.60, 9.742, 19, 1, 3, 8, 0.01)});
  chosen.push_back({"regular residue below 0", entered(1638.03, 34.578, 18, 10, 1, 0, 0.01)});

  Tally tally;
  for (const Chosen& base : chosen) {
    for (int kind = 1; kind <= 3; ++kind) {
      for (int by = 1; by <= 3; ++by) {
        TableRequest rq = base.request;
        rq.kind = static_cast<TableKind>(kind);
        if (kind == 3) rq.fixed_extra = 0;
        rq.display_by = static_cast<DisplayBy>(by);
        CrossCheck(FromRequest(rq, 1, base.name), tally);
        CrossCheck(FromRequest(rq, 2, base.name), tally);
      }
    }
  }
  tally.Report("oracle, chosen loans");
  EXPECT_EQ(tally.screen_mismatches, 0);
  EXPECT_EQ(tally.agreeing, tally.loans);
}

}  // namespace
}  // namespace morvale
