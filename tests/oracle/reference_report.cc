/*
 * Computes loan schedules month by month in single precision and lays them out as printer text and
 * as snapshots of an 80-column screen. RefCompute fills the rows first; ComparisonStream or
 * AmortizationStream then formats them with RefFormat and hands the text to a Report, which counts
 * lines and starts pages, and to a ScreenModel, which keeps 25 rows and copies them at a prompt.
 * RefPrintedStream keeps the text and RefScreens the snapshots. In the comparison,
 * ComparisonTemplates carries state from row to row and from listing to listing, so rows must be
 * formatted in order.
 */
#include "reference_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvale::reference {
namespace {

using LD = long double;

// One numeric field of a picture.
std::string FormatField(const RefValue& value, int width, int decimals, bool grouping) {
  // Integers and floating values are both reduced to decimal digit strings, so rounding, grouping
  // and padding below work on text alone. The sign is kept apart and put back at the end, which is
  // why -0.001 with two decimals comes out as "-0.00".
  bool negative = false;
  std::string int_digits;
  std::string frac_digits;
  if (const long long* i = std::get_if<long long>(&value)) {
    negative = *i < 0;
    int_digits = std::to_string(negative ? -*i : *i);
  } else {
    const double v = std::get<double>(value);
    negative = v < 0;
    // The exact decimal expansion of the binary value (glibc prints it exactly);
    // rounding is then done by hand on those digits.
    char buf[512];
    // A float widened to double has at most 149 binary places, so 300 decimals hold it in full,
    // and its integer part of at most 39 digits leaves room in the buffer.
    std::snprintf(buf, sizeof buf, "%.300f", std::fabs(v));
    const std::string s = buf;
    const size_t dot = s.find('.');
    int_digits = s.substr(0, dot);
    frac_digits = s.substr(dot + 1);
  }
  // One digit more than is shown is kept, to decide the rounding. An integer has no fraction, so
  // it gets zeros here and is never rounded up.
  frac_digits.resize(static_cast<size_t>(decimals) + 1, '0');
  // Ties go away from zero: 0.125 with two decimals has '5' as its deciding digit and gives 0.13,
  // where printf would round the exact tie to even and give 0.12.
  const bool round_up = frac_digits[static_cast<size_t>(decimals)] >= '5';
  std::string digits = int_digits + frac_digits.substr(0, static_cast<size_t>(decimals));
  if (round_up) {
    // The carry runs left through the nines, across the place of the decimal point, because the
    // digits are still one string here. With two decimals 9.999 is "999", turns into "000" and
    // needs a new leading digit: "1000", later split into "10" and "00".
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k < 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[static_cast<size_t>(k)];
    }
  }
  // Splitting from the right keeps the decimals in place even when the carry has made the string
  // one digit longer.
  std::string ip = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  const std::string fp = digits.substr(digits.size() - static_cast<size_t>(decimals));
  while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
  if (ip.empty()) ip = "0";
  // Commas go in by threes counted from the right, wherever they stand in the picture; there they
  // only switch grouping on and widen the field. For 1234567 they fall before k = 1 and k = 4,
  // where six and three digits remain.
  if (grouping) {
    std::string g;
    const int len = static_cast<int>(ip.size());
    for (int k = 0; k < len; ++k) {
      if (k > 0 && (len - k) % 3 == 0) g += ',';
      g += ip[static_cast<size_t>(k)];
    }
    ip = g;
  }
  std::string text = (negative ? "-" : "") + ip;
  if (decimals > 0) text += "." + fp;
  // A value too long for its field is not cut: it gets a leading '%' and pushes the rest of the
  // row right. 123 in "##" gives "%123", two columns more than the field, and ScreenModel::Write
  // notices the longer row.
  const int over = static_cast<int>(text.size()) - width;
  if (over <= 0) return std::string(static_cast<size_t>(-over), ' ') + text;
  if (over <= 4) return "%" + text;
  // Exponent form: never reached with the entry limits; any marked form will do.
  char buf[64];
  const double v = std::holds_alternative<double>(value)
                       ? std::get<double>(value)
                       : static_cast<double>(std::get<long long>(value));
  std::snprintf(buf, sizeof buf, "%%%.*E", decimals, v);
  return buf;
}

void Append(std::string& out, std::string_view s) { out.append(s.data(), s.size()); }

std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The pivot is 65: 64 becomes 2064 and 65 becomes 1965. The periods hold four-digit years, so the
// two-digit start year must pass through here before they are compared.
int FourDigitYear(int y) { return y < 65 ? y + 2000 : y + 1900; }

// Place in the sorted periods together with the calendar month being computed. It only moves
// forward, so each schedule starts with a fresh one.
struct Cursor {
  size_t k = 0;  // index into the periods; periods.size() is the end marker
  int year = 0;
  int month = 0;
};

// Returns the extra for the cursor's month and moves the cursor on by one month, so it must be
// called exactly once per scheduled month, in order. Months are compared as yyyymm. With periods
// 202401-202403 and 202406-202412, April 2024 skips the first, lies before the second and gets 0.
float ExtraForMonth(Cursor& c, const std::vector<RefPeriod>& periods) {
  const int current = c.year * 100 + c.month;
  // Past the last period this gives 0, which stops the skipping loop and also fails the range
  // test, so periods is never indexed beyond its end.
  auto to = [&](size_t k) { return k < periods.size() ? periods[k].to : 0; };
  auto from = [&](size_t k) { return k < periods.size() ? periods[k].from : 0; };
  while (current > to(c.k) && to(c.k) > 0) ++c.k;
  float extra = 0;
  if (current >= from(c.k) && current <= to(c.k)) extra = periods[c.k].amount;
  if (++c.month > 12) {
    ++c.year;
    c.month = 1;
  }
  return extra;
}

// The wording follows the years as entered, not the length of the term: 36 months entered as
// months print as "Term  36 Months", while 7 years with a term of 90 months print as "Term  7 Yrs
// 6 Mths".
std::string TermText(const RefLoan& loan) {
  const int rest = loan.months % 12;
  if (loan.years > 0 && rest > 0) return RefFormat("Term ## Yrs ## Mths", {loan.years, rest});
  // The printed headers use the two-space form for whole years in both families.
  if (loan.years > 0) return RefFormat("Term  ## Years", {loan.years});
  return RefFormat("Term ### Months", {loan.months});
}

// What was paid beyond the level payment: interest 60 and principal 50 against a payment of 100
// give 10. A smaller closing payment, or a zero row after the payoff, would give a negative figure
// and counts as 0.
float ExtraPaid(float interest, float principal, float payment) {
  const float extra = static_cast<float>(static_cast<LD>(interest) + principal - payment);
  return extra < 0 ? 0.0f : extra;
}

// Sums are rounded to float at every step, so long totals carry the same rounding as a stored
// float: 16777216 + 1 stays 16777216. Summing wide and rounding once could print other cents.
float Add(float a, float b) { return static_cast<float>(static_cast<LD>(a) + b); }

// The heading and row pictures are exactly 80 columns wide. Most are sent without a line break and
// rely on the printer channel to wrap before column 81, so a picture of another width would shift
// what follows it on paper.
constexpr std::string_view kCmpHeading8 =
    "       **** Regular Amortization ****          *** Accelerated Amortization ****";
constexpr std::string_view kCmpHeadPn =
    "Pmt #  Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal";
constexpr std::string_view kCmpHeadDate =
    "Date   Interest  Principal    End Bal Xtra Pmt   Interest  Principal     End Bal";
constexpr std::string_view kCmpRowPn =
    "###  ###,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##";
constexpr std::string_view kCmpRowMonth =
    "##/## ##,###.## ###,###.## ###,###.## #,###.## ###,###.## ###,###.## ####,###.##";
constexpr std::string_view kCmpYearTotal =
    "TOT#####,###.## ###,###.##           ##,###.## ###,###.## ###,###.##            ";
constexpr std::string_view kCmpYearRow =
    "##   ###,###.## ###,###.## ###,###.## #####.## ###,###.## ###,###.## ####,###.##";
constexpr std::string_view kCmpTotals =
    "TOT#####,###.##    Pd off: ## Yrs ## Mths    #####,###.##   Saved:#####,###.##  ";

constexpr std::string_view kAccHead1 =
    "        ******** Interest *****           ********* Principal *****          End";
constexpr std::string_view kPlainHead1 =
    "             ******** Interest *****      ********* Principal *****          End";
constexpr std::string_view kAccHead2Date =
    "Date          Paid   Cumulative     Extra         Paid   Cumulative      Balance";
constexpr std::string_view kAccHead2Pn =
    "Pmt#          Paid   Cumulative     Extra         Paid   Cumulative      Balance";
constexpr std::string_view kPlainHead2Date =
    "Pmt#  Date         Paid   Cumulative              Paid   Cumulative      Balance";
constexpr std::string_view kPlainHead2Pn =
    "Pmt#          Paid   Cumulative                   Paid   Cumulative      Balance";
constexpr std::string_view kAccRowMonth =
    "##/##  ####,###.##  ####,###.## ##,###.##  ####,###.##  ####,###.##  ####,###.##";
constexpr std::string_view kAccRowPn =
    "####   ####,###.##  ####,###.## ##,###.##  ####,###.##  ####,###.##  ####,###.##";
constexpr std::string_view kPlainRowMonth =
    "###  ##/##  ####,###.##  ####,###.##       ####,###.##  ####,###.##  ####,###.##";
constexpr std::string_view kPlainRowPn =
    "####   ####,###.##  ####,###.##            ####,###.##  ####,###.##  ####,###.##";
constexpr std::string_view kAccYearTotal =
    "TOTAL #####,###.##              ##,###.##  ####,###.##                          ";
constexpr std::string_view kPlainYearTotal =
    "TOTAL      #####,###.##                    ####,###.##                          ";
constexpr std::string_view kPlainYearRow =
    "     ##    #####,###.##                    ####,###.##               ####,###.##";

// The plain year row with "##,###.##" laid over columns 33-41.
std::string AccYearRow() {
  // The offset counts from 0, so 32 is column 33. The plain row is blank there and the new text is
  // also nine characters long, which keeps the row at 80 columns.
  std::string t(kPlainYearRow);
  t.replace(32, 9, "##,###.##");
  return t;
}

// Builds the byte stream of one listing. Start must come before the first Send, and Count must
// follow each table line, since Send itself does not look at the page length. The loan is held by
// reference and has to outlive the report.
class Report {
 public:
  explicit Report(const RefLoan& loan) : loan_(loan) {}

  void Start() {
    page_ = 1;
    BeginPage();
  }

  // Count one line; a full page closes with three blank lines and a new header.
  void Count() {
    // BeginPage sets the counter to 6, so a page takes 52 counts. The new header is written as
    // soon as the page is full, even if no further row follows.
    if (++lines_ == 58) {
      ++page_;
      Append(out_, " \n \n \n");
      BeginPage();
    }
  }

  void Send(std::string_view s) { Append(out_, s); }
  std::string Take() { return std::move(out_); }

 private:
  void BeginPage() {
    const bool cmp = loan_.kind == RefKind::kComparison;
    // The rate is stored as float before it is formatted: a monthly 0.005 times 1200 is a little
    // under 6 when wide and becomes exactly 6, shown as 6.000.
    const float rate = static_cast<float>(static_cast<LD>(loan_.monthly_rate) * 1200);
    Append(out_, " \n \n \n");
    if (cmp) {
      out_ += Spaces(25) + "Accelerated Loan Comparison" + Spaces(18) +
              RefFormat("Page ####", {page_}) + "\n";
      out_ += Spaces(5) + RefFormat("Loan Amount  ##,###,###.##", {double{loan_.amount}});
    } else {
      out_ += loan_.kind == RefKind::kPlain ? Spaces(26) + "Loan Amortization Schedule"
                                            : Spaces(20) + "Accelerated Loan Amortization Schedule";
      out_ += Spaces(10) + RefFormat("Page ###", {page_}) + "\n";
      out_ += Spaces(5) + RefFormat("Loan Amount  ##,####,###.##", {double{loan_.amount}});
    }
    out_ += Spaces(8) + RefFormat("Interest Rate ##.###", {double{rate}}) + Spaces(4) +
            TermText(loan_) + "\n";
    out_ +=
        Spaces(5) + RefFormat(cmp ? "Monthly Payment####,###.##" : "Monthly Payment ####,###.##",
                              {double{loan_.payment}});
    // Read two ways: the 8 spaces belong to the line (taken here), or only come
    // with the extra text.
    out_ += Spaces(8);
    if (loan_.fixed_extra > 0) {
      out_ += RefFormat("####.## Extra Per Month", {double{loan_.fixed_extra}});
    }
    out_ += "\n";
    if (cmp) {
      out_ += " \n";
      Append(out_, kCmpHeading8);
      Append(out_, loan_.by == RefBy::kPaymentNumber ? kCmpHeadPn : kCmpHeadDate);
    } else {
      const bool plain = loan_.kind == RefKind::kPlain;
      const bool pn = loan_.by == RefBy::kPaymentNumber;
      Append(out_, plain ? kPlainHead1 : kAccHead1);
      Append(out_,
             plain ? (pn ? kPlainHead2Pn : kPlainHead2Date) : (pn ? kAccHead2Pn : kAccHead2Date));
    }
    lines_ = 6;
  }

  const RefLoan& loan_;
  std::string out_;
  long long page_ = 1;
  int lines_ = 0;
};

// Positions are columns counted from 1 and must lie inside the picture, as nothing checks them.
void SetAt(std::string& t, int position, char c) { t[static_cast<size_t>(position - 1)] = c; }

// The table screen: rows 1-25 of 80 cells. A snapshot is taken at every prompt.
class ScreenModel {
 public:
  explicit ScreenModel(std::vector<std::string> header) : rows_(25, std::string(80, ' ')) {
    for (size_t i = 0; i < header.size(); ++i) rows_[i] = header[i];
  }
  // Row and column count from 1. Text running past column 80 is cut, but the overflow mark stays
  // set for good, and RefScreens then gives no result at all.
  void Write(int row, int col, std::string_view text) {
    if (col - 1 + static_cast<int>(text.size()) > 80) overflow_ = true;
    std::string& r = rows_[static_cast<size_t>(row - 1)];
    r.replace(static_cast<size_t>(col - 1), text.size(), text);
    r.resize(80);
  }
  // The screen-full check after a row.
  void CheckFull(int& row_counter) {
    // Table rows fill 7 to 24, and row 25 is kept for the prompt. The test is for equality, so it
    // has to run after every step of the counter; a counter that slipped past 25 would write
    // outside the rows.
    if (row_counter != 25) return;
    Prompt("Press ENTER to continue  1- to calc new values  M- to return to Menu _          ");
    // Cleared only after the snapshot is taken. Rows 1 to 6 hold the headings and stay for the
    // next screen.
    for (int r = 7; r <= 25; ++r) Write(r, 1, std::string(80, ' '));
    row_counter = 7;
  }
  void Prompt(std::string_view text) {
    Write(25, 1, text);
    snapshots_.push_back(rows_);
  }
  bool Overflowed() const { return overflow_; }
  std::vector<std::vector<std::string>> Take() { return std::move(snapshots_); }

 private:
  std::vector<std::string> rows_;
  std::vector<std::vector<std::string>> snapshots_;
  bool overflow_ = false;
};

// The comparison templates lose separators as values grow; the changes outlive
// a listing and hold for every relisting of the same request.
struct ComparisonTemplates {
  // Working copies of the pictures, by payment number, by month, year total and year row. The
  // comma of a given amount stands in the same column in those that show it, so one position can
  // be changed in several at once.
  std::string pn{kCmpRowPn}, rm{kCmpRowMonth}, yt{kCmpYearTotal}, yr{kCmpYearRow};
};

std::string ComparisonStream(const RefLoan& loan, const RefSchedules& s, ComparisonTemplates& t,
                             ScreenModel* screen) {
  Report report(loan);
  report.Start();
  // Stands in when only the printed text is wanted, so the code below can write to a screen
  // without testing for null.
  ScreenModel off({});
  ScreenModel& sc = screen != nullptr ? *screen : off;
  // These messages stay until table rows overwrite them, so a table ending above row 9 still shows
  // the second one in its snapshot.
  sc.Write(8, 10, "computing regular amortization amounts");
  sc.Write(9, 10, "computing accelerated payment amounts");
  sc.Write(25, 1, std::string(79, ' '));
  int row = 7;
  std::string& pn = t.pn;
  std::string& rm = t.rm;
  std::string& yt = t.yt;
  std::string& yr = t.yr;
  const float kInterestLimit = 99999.99f;
  const float kLimit = 1000000.0f;
  // Turning the comma into '#' keeps the field width but switches grouping off, which frees the
  // columns a larger number needs: 1000000.50 takes twelve columns with commas and exactly the ten
  // of the field without. Nothing puts these commas back, so later rows and listings stay
  // ungrouped too.
  auto four = [&](int position) {
    SetAt(pn, position, '#');
    SetAt(rm, position, '#');
    SetAt(yt, position, '#');
    SetAt(yr, position, '#');
  };
  // Unlike the others this works both ways: it runs every month, and the comma returns once the
  // balance is no longer above the limit. The year total is left out because it has no balance; a
  // '#' in its blank columns would be one more field and leave RefFormat without a value.
  auto balance_pos = [&](int position, bool above) {
    const char c = above ? '#' : ',';
    SetAt(pn, position, c);
    SetAt(rm, position, c);
    SetAt(yr, position, c);
  };
  int month = loan.start_month;
  int year = loan.start_year;
  float sri = 0, srp = 0, sai = 0, sap = 0, sx = 0;
  float total_r = 0, total_a = 0;
  const float pay = loan.payment;
  for (int m = 1; m <= loan.months; ++m) {
    const RefScheduleRow& r = s.regular[static_cast<size_t>(m)];
    const RefScheduleRow& a = s.accelerated[static_cast<size_t>(m)];
    // Only the month picture has the narrower "##,###.##" for regular interest, hence the lower
    // limit: 100000.50 fits its nine columns only without the comma.
    if (r.interest > kInterestLimit) SetAt(rm, 9, '#');
    if (r.principal > kLimit) four(20);
    if (a.interest > kLimit) four(51);
    if (a.principal > kLimit) four(62);
    balance_pos(31, r.end_balance > kLimit);
    balance_pos(74, a.end_balance > kLimit);
    // Uses the accelerated row, since the regular schedule has no extra payment.
    const float extra = ExtraPaid(a.interest, a.principal, pay);
    bool last = false;
    if (loan.by == RefBy::kPaymentNumber) {
      const std::string text = RefFormat(
          pn, {m, double{r.interest}, double{r.principal}, double{r.end_balance}, double{extra},
               double{a.interest}, double{a.principal}, double{a.end_balance}});
      sc.Write(row, 1, text);
      report.Send(text + "\n");
      report.Count();
      last = r.interest == 0;
      ++row;
      sc.CheckFull(row);
    } else {
      std::string text;
      if (loan.by == RefBy::kMonth) {
        text = RefFormat(
            rm, {month, year, double{r.interest}, double{r.principal}, double{r.end_balance},
                 double{extra}, double{a.interest}, double{a.principal}, double{a.end_balance}});
        sc.Write(row, 1, text);
        ++row;
      }
      sri = Add(sri, r.interest);
      srp = Add(srp, r.principal);
      sai = Add(sai, a.interest);
      sap = Add(sap, a.principal);
      sx = Add(sx, extra);
      sc.CheckFull(row);
      report.Send(text);
      // Counted even when listing by year, where the month sent no text. A full year then takes 13
      // counts, so a listing that starts in January begins a new page after four years.
      report.Count();
      // The year row comes out only after December, so the first one covers just the months since
      // the start month.
      if (++month == 13) {
        if (sri > kLimit) {
          SetAt(yt, 9, '#');
          SetAt(yr, 9, '#');
        }
        if (srp > kLimit) {
          SetAt(yt, 20, '#');
          SetAt(yr, 20, '#');
        }
        if (sai > kLimit) {
          SetAt(yt, 51, '#');
          SetAt(yr, 51, '#');
        }
        if (sap > kLimit) {
          SetAt(yt, 62, '#');
          SetAt(yr, 62, '#');
        }
        if (r.end_balance > kLimit) SetAt(yr, 31, '#');
        const std::string year_text =
            loan.by == RefBy::kMonth
                ? RefFormat(yt, {double{sri}, double{srp}, double{sx}, double{sai}, double{sap}})
                : RefFormat(yr, {year, double{sri}, double{srp}, double{r.end_balance}, double{sx},
                                 double{sai}, double{sap}, double{a.end_balance}});
        sc.Write(row, 1, year_text);
        report.Send(year_text);
        report.Count();
        ++row;
        sc.CheckFull(row);
        sri = srp = sai = sap = sx = 0;
        // Years have two digits here, so 99 is followed by 0.
        year = year == 99 ? 0 : year + 1;
        month = 1;
      }
    }
    // Added before the loop can end, so the closing month is part of the totals and of the saving.
    total_r = Add(total_r, r.interest);
    total_a = Add(total_a, a.interest);
    // The regular schedule decides the length of the listing; the accelerated one is usually paid
    // off earlier and shows zero rows from there on.
    if (last || r.end_balance == 0) break;
  }
  const float saved = static_cast<float>(static_cast<LD>(total_r) - total_a);
  const std::string totals =
      RefFormat(kCmpTotals,
                {double{total_r}, s.payoff_years, s.payoff_months, double{total_a}, double{saved}});
  sc.Write(row, 1, totals);
  report.Send(totals + "\n");
  sc.Prompt("Enter 1 to Calc new values  2 to View same values  M  Return to Menu _       ");
  return report.Take();
}

std::string AmortizationStream(const RefLoan& loan, const RefSchedules& s, ScreenModel* screen) {
  Report report(loan);
  report.Start();
  ScreenModel off({});
  ScreenModel& sc = screen != nullptr ? *screen : off;
  sc.Write(8, 20, "** Building Amortization Table **");
  int row = 7;
  const bool plain = loan.kind == RefKind::kPlain;
  const std::string acc_year_row = AccYearRow();
  int month = loan.start_month;
  int year = loan.start_year;
  float si = 0, sp = 0, sx = 0;
  for (int m = 1; m <= loan.months; ++m) {
    const RefAmortizationRow& r = s.amortization[static_cast<size_t>(m)];
    const float extra = ExtraPaid(r.interest, r.principal, loan.payment);
    const double i = r.interest, ci = r.cumulative_interest, p = r.principal,
                 cp = r.cumulative_principal, b = r.end_balance;
    // Stays empty when listing by year: nothing is written or sent for the month and the screen
    // row does not move, yet the report still counts it.
    std::string text;
    if (loan.by == RefBy::kMonth) {
      text = plain ? RefFormat(kPlainRowMonth, {m, month, year, i, ci, p, cp, b})
                   : RefFormat(kAccRowMonth, {month, year, i, ci, double{extra}, p, cp, b});
    } else if (loan.by == RefBy::kPaymentNumber) {
      text = plain ? RefFormat(kPlainRowPn, {m, i, ci, p, cp, b})
                   : RefFormat(kAccRowPn, {m, i, ci, double{extra}, p, cp, b});
    }
    if (!text.empty()) sc.Write(row, 1, text);
    si = Add(si, r.interest);
    sp = Add(sp, r.principal);
    sx = Add(sx, extra);
    report.Send(text);
    report.Count();
    if (loan.by != RefBy::kYear) ++row;
    sc.CheckFull(row);
    if (loan.by != RefBy::kPaymentNumber && ++month == 13) {
      const std::string year_text =
          loan.by == RefBy::kMonth
              ? (plain ? RefFormat(kPlainYearTotal, {double{si}, double{sp}})
                       : RefFormat(kAccYearTotal, {double{si}, double{sx}, double{sp}}))
              : (plain ? RefFormat(kPlainYearRow, {year, double{si}, double{sp}, b})
                       : RefFormat(acc_year_row, {year, double{si}, double{sx}, double{sp}, b}));
      sc.Write(row, 1, std::string(80, ' '));
      sc.Write(row, 1, year_text);
      report.Send(year_text);
      report.Count();
      ++row;
      sc.CheckFull(row);
      month = 1;
      year = year == 99 ? 0 : year + 1;
      si = sp = sx = 0;
    }
    // RefCompute stops filling rows at the payoff, so going on would print rows of zeros,
    // cumulative sums included.
    if (r.end_balance == 0) break;
  }
  sc.Prompt("Enter 1 to Calc new values  2 to View same values  M  Return to Menu _       ");
  return report.Take();
}

}  // namespace

std::string RefFormat(std::string_view picture, const std::vector<RefValue>& values) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  // Copies literals and formats each run of '#' as one field. A comma or the first point belongs
  // to the field only when a '#' follows it, so "##/## ##,###.##" is three fields: the slash and
  // the space end the first two. Values left over at the end are ignored.
  while (i < picture.size()) {
    if (picture[i] != '#') {
      out += picture[i++];
      continue;
    }
    size_t j = i;
    bool dot = false;
    bool grouping = false;
    int decimals = 0;
    while (j < picture.size()) {
      const char c = picture[j];
      if (c == '#') {
        if (dot) ++decimals;
      } else if (c == ',' && !dot && j + 1 < picture.size() && picture[j + 1] == '#') {
        grouping = true;
      } else if (c == '.' && !dot && j + 1 < picture.size() && picture[j + 1] == '#') {
        dot = true;
      } else {
        break;
      }
      ++j;
    }
    if (next >= values.size()) {
      std::abort();  // more fields than values: a fault in the caller
    }
    out += FormatField(values[next++], static_cast<int>(j - i), decimals, grouping);
    i = j;
  }
  return out;
}

float RefRoundToCents(float x) {
  // Half a cent is added and the rest cut off, on the float as stored: 1.005 is held as about
  // 1.004999995, gives 100.9999995 and ends as 1.00, not 1.01.
  const LD t = static_cast<LD>(x) * 100.0f + 0.5f;
  return static_cast<float>(std::trunc(t) / 100.0f);
}

std::optional<float> RefMonthlyPayment(float amount, float monthly_rate, int months) {
  // Written as negated comparisons so that a NaN amount or rate is turned away as well.
  if (!(amount > 0) || !(monthly_rate > 0) || months <= 0) return std::nullopt;
  // The annuity formula, amount x rate / (1 - (1 + rate)^-months). For 1200 at 0.01 over 12 months
  // the power is about 0.88745 and the payment 106.62.
  const LD q = 1.0L / (1.0L + monthly_rate);
  const LD power = std::pow(q, static_cast<LD>(months));
  const float payment = static_cast<float>(static_cast<LD>(amount) / (1.0L - power) * monthly_rate);
  return RefRoundToCents(payment);
}

RefSchedules RefCompute(const RefLoan& loan) {
  RefSchedules s;
  // Row 0 stands before the first payment, so a month number is also its index. All rows start at
  // zero, which is what the listings read for months after an early payoff.
  const size_t rows = static_cast<size_t>(loan.months) + 1;
  const float rate = loan.monthly_rate;
  auto interest_of = [&](float balance) {
    return RefRoundToCents(static_cast<float>(static_cast<LD>(rate) * balance));
  };
  // Both the -1 mark and the plain kind mean no fixed extra; without this the -1 would lower every
  // payment by one.
  const float fixed =
      loan.fixed_extra == -1.0f || loan.kind == RefKind::kPlain ? 0.0f : loan.fixed_extra;
  if (loan.kind == RefKind::kComparison) {
    s.regular.assign(rows, {});
    s.accelerated.assign(rows, {});
    float balance = loan.amount;
    float payment = loan.payment;
    for (int m = 1; m <= loan.months; ++m) {
      RefScheduleRow& row = s.regular[static_cast<size_t>(m)];
      row.interest = interest_of(balance);
      // True once the balance is below payment plus interest, so the closing payment can be larger
      // than the level one: balance 100, interest 1 and payment 99.50 give 101 and a principal of
      // 100. The loop then goes on with a zero balance, which makes the payment and all later rows
      // zero.
      if (static_cast<LD>(balance) - row.interest < payment) {
        payment = static_cast<float>(static_cast<LD>(row.interest) + balance);
      }
      row.principal = static_cast<float>(static_cast<LD>(payment) - row.interest);
      balance = static_cast<float>(static_cast<LD>(balance) - row.principal);
      // Below 0, or below half a cent and shown as 0.00: the loan is paid.
      if (balance < 0 || static_cast<double>(balance) * 100.0 < 0.5) balance = 0;
      row.end_balance = balance;
    }
    balance = loan.amount;
    payment = loan.payment;
    float extra = fixed;
    Cursor cursor{0, FourDigitYear(loan.start_year), loan.start_month};
    for (int m = 1; m <= loan.months; ++m) {
      RefScheduleRow& row = s.accelerated[static_cast<size_t>(m)];
      row.interest = interest_of(balance);
      // A variable schedule replaces the fixed extra in every month, also with 0 where no period
      // applies.
      if (loan.variable) extra = ExtraForMonth(cursor, loan.periods);
      const LD over = (static_cast<LD>(payment) - row.interest) + extra;
      // Cuts the extra so that the principal equals the balance: payment 100, interest 1, extra 50
      // and balance 120 give 149, 29 too much, so the extra becomes 21. With a balance of 80 it
      // becomes -19, which shortens the payment itself.
      if (over > balance) extra = static_cast<float>(extra - (over - balance));
      row.principal = static_cast<float>(static_cast<LD>(payment) - row.interest);
      row.principal = static_cast<float>(static_cast<LD>(row.principal) + extra);
      balance = static_cast<float>(static_cast<LD>(balance) - row.principal);
      // Below half a cent the balance is shown as 0.00: the loan is paid.
      if (balance < 0 || static_cast<double>(balance) * 100.0 < 0.5) balance = 0;
      row.end_balance = balance;
      if (balance == 0) {
        // Payoff in month 90 is 7 years and 6 months. Both stay 0 if the balance never reaches
        // zero within the term.
        s.payoff_years = m / 12;
        s.payoff_months = m % 12;
        break;
      }
    }
  } else {
    s.amortization.assign(rows, {});
    float balance = loan.amount;
    float payment = static_cast<float>(static_cast<LD>(loan.payment) + fixed);
    Cursor cursor{0, FourDigitYear(loan.start_year), loan.start_month};
    for (int m = 1; m <= loan.months; ++m) {
      RefAmortizationRow& row = s.amortization[static_cast<size_t>(m)];
      // For the first month this is the zero row 0, from which the cumulative sums start.
      const RefAmortizationRow& before = s.amortization[static_cast<size_t>(m - 1)];
      row.interest = interest_of(balance);
      // The plain table is the one without extras: it ignores the variable
      // schedule as it ignores the fixed extra (read two ways; taken so).
      if (loan.variable && loan.kind != RefKind::kPlain) {
        payment =
            static_cast<float>(static_cast<LD>(loan.payment) + ExtraForMonth(cursor, loan.periods));
      }
      // The closing payment covers the interest and the whole balance. With a variable schedule
      // the payment is set anew each month, so this test has to come after that.
      if (static_cast<LD>(row.interest) + payment > balance) {
        payment = static_cast<float>(static_cast<LD>(row.interest) + balance);
      }
      row.principal = static_cast<float>(static_cast<LD>(payment) - row.interest);
      balance = static_cast<float>(static_cast<LD>(balance) - row.principal);
      // Below 0, or below half a cent and shown as 0.00: the loan is paid.
      if (balance < 0 || static_cast<double>(balance) * 100.0 < 0.5) balance = 0;
      row.cumulative_interest = Add(before.cumulative_interest, row.interest);
      row.cumulative_principal = Add(before.cumulative_principal, row.principal);
      row.end_balance = balance;
      if (balance == 0) break;
    }
  }
  return s;
}

std::string RefPrintedStream(const RefLoan& loan, int listings) {
  const RefSchedules s = RefCompute(loan);
  // Declared outside the loop so that a repeated listing starts with the separators already lost
  // in the one before, while page numbers and totals start afresh.
  ComparisonTemplates templates;
  std::string out;
  for (int i = 0; i < listings; ++i) {
    out += loan.kind == RefKind::kComparison ? ComparisonStream(loan, s, templates, nullptr)
                                             : AmortizationStream(loan, s, nullptr);
  }
  return out;
}

std::optional<std::vector<RefScreen>> RefScreens(const RefLoan& loan) {
  const RefSchedules s = RefCompute(loan);
  ScreenModel screen(RefScreenHeader(loan));
  ComparisonTemplates templates;
  if (loan.kind == RefKind::kComparison) {
    // Only the snapshots matter here, so the returned text is dropped. The templates are new,
    // which makes this the first listing of a request.
    ComparisonStream(loan, s, templates, &screen);
  } else {
    AmortizationStream(loan, s, &screen);
  }
  if (screen.Overflowed()) return std::nullopt;
  return screen.Take();
}

std::vector<std::string> RefScreenHeader(const RefLoan& loan) {
  std::vector<std::string> rows(6, std::string(80, ' '));
  // Places text by row and column counted from 1. It replaces as many cells as the text is long,
  // so the columns after it do not move, and anything past column 80 is cut without a mark.
  auto at = [&](int row, int col, const std::string& text) {
    rows[static_cast<size_t>(row - 1)].replace(static_cast<size_t>(col - 1), text.size(), text);
    rows[static_cast<size_t>(row - 1)].resize(80);
  };
  const bool cmp = loan.kind == RefKind::kComparison;
  const float rate = static_cast<float>(static_cast<LD>(loan.monthly_rate) * 1200);
  const int rest = loan.months % 12;
  std::string term;
  if (loan.years > 0 && rest > 0) {
    term = RefFormat("Term ## Yrs ## Mths", {loan.years, rest});
  } else if (loan.years > 0) {
    // The comparison screen has one space here where TermText prints two, so the two wordings
    // cannot share one function as they stand.
    term = RefFormat(cmp ? "Term ## Years" : "Term  ## Years", {loan.years});
  } else {
    term = RefFormat("Term ### Months", {loan.months});
  }
  if (cmp) {
    at(1, 25, "Accelerated Loan Comparison");
    at(2, 5, RefFormat("Loan Amount  ##,###,###.##", {double{loan.amount}}));
    at(3, 5, RefFormat("Monthly Payment####,###.##", {double{loan.payment}}));
    if (loan.fixed_extra > 0)
      at(3, 40, RefFormat("####.## Extra Per Month", {double{loan.fixed_extra}}));
    at(5, 8, "**** Regular Amortization ****");
    at(5, 48, "*** Accelerated Amortization ****");
    at(6, 1, std::string(loan.by == RefBy::kPaymentNumber ? kCmpHeadPn : kCmpHeadDate));
  } else {
    const bool plain = loan.kind == RefKind::kPlain;
    const bool pn = loan.by == RefBy::kPaymentNumber;
    if (plain) {
      at(1, 26, "Loan Amortization Schedule");
    } else {
      at(1, 20, "Accelerated Loan Amortization Schedule");
    }
    at(2, 5, RefFormat("Loan Amount   ##,###,###.##", {double{loan.amount}}));
    at(3, 5, RefFormat("Monthly Payment ####,###.##", {double{loan.payment}}));
    if (loan.fixed_extra > 0)
      at(3, 40, RefFormat("#####.## Extra Per Month", {double{loan.fixed_extra}}));
    at(5, 1, std::string(plain ? kPlainHead1 : kAccHead1));
    at(6, 1,
       std::string(plain ? (pn ? kPlainHead2Pn : kPlainHead2Date)
                         : (pn ? kAccHead2Pn : kAccHead2Date)));
  }
  at(2, 40, RefFormat("Interest Rate ##.###", {double{rate}}));
  at(2, 62, term);
  return rows;
}

std::vector<std::string> RefPaperLines(std::string_view stream) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : stream) {
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      continue;
    }
    // The break waits for the next character, so a row of exactly 80 columns followed by "\n" is
    // one line, not a line and an empty one.
    if (line.size() == 80) {
      lines.push_back(std::move(line));
      // A moved-from string has no defined content, so it is emptied before it is used again.
      line.clear();
    }
    line += c;
  }
  lines.push_back(std::move(line));  // the unfinished line, empty after a break
  return lines;
}

}  // namespace morvale::reference
