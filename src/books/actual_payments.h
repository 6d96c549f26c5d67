// The payments really made on a loan, read from CSV. Three shapes are recognised by
// their header row (names in any case, quoted or not):
//   a bank's export     date,amount (in either order)
//   hledger register    "txnidx","date","code","description","account","amount","total"
//                       (hledger register ACCOUNT -O csv)
//   bean-query          date,position[,...] (bean-query -f csv ... "SELECT date, position ...")
// Another header is refused, naming what was seen.
//
// Dates are YYYY-MM-DD, MM/DD/YYYY (or DD/MM/YYYY) or DD.MM.YYYY. Which of month and day
// comes first in a slash date is told by `order`, or else by the file itself (a first
// number above 12 is a day, a second one a month); a file whose slash dates could be
// read either way is refused. Dot dates are day first unless `order` says otherwise.
//
// An amount is a number with at most two decimals and commas between groups of three,
// with an optional sign and an optional currency before or after it ("-1,056.78",
// "$877.57", "877.57 USD"). The payments of a file all have one sign: money leaving an
// account (negative, as a bank or the paying account's register shows it) or paid
// into the loan (positive); either way they are kept as positive cents.
//
// A CSV record is one line (CR LF or LF); blank lines are skipped; a quoted field may
// hold commas and doubled quotes but not a line break.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "books/booked_loan.h"

namespace morvale {

enum class DateOrder { kFromFile, kMonthFirst, kDayFirst };

enum class ActualSource { kBank, kHledgerRegister, kBeanQuery };

struct ActualPayment {
  Day day;
  std::int64_t cents = 0;  // not negative
  int line = 0;            // of the file, 1 for the header
};

struct ActualPayments {
  ActualSource source = ActualSource::kBank;
  std::vector<ActualPayment> payments;  // in file order
};

// A file that cannot be read: the line (1-based) and why, in one line.
class BadActualFile : public std::runtime_error {
 public:
  BadActualFile(int line, const std::string& why)
      : std::runtime_error("line " + std::to_string(line) + ": " + why), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Throws BadActualFile.
ActualPayments ReadActualPayments(std::string_view text, DateOrder order);

}  // namespace morvale
