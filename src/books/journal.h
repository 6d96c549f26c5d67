// The loan as a plain-text journal for ledger, hledger or beancount: the projected
// payments as entries with the interest split out, checked by those tools' own
// balance checks.
//
// ledger and hledger (one grammar here), after `account` directives for the four
// accounts and a `commodity` directive for the currency:
//   YYYY-MM-DD PAYEE  ; the loan               the opening, one month before payment 1
//       LOAN             -AMOUNT CUR = -AMOUNT CUR
//       equity:opening-balances  AMOUNT CUR
//   YYYY-MM-DD ! PAYEE  ; payment N of M       one per payment, pending: a projection
//       LOAN             EXTRA CUR             ; extra (only when one is paid)
//       LOAN             PRINCIPAL CUR = -BALANCE CUR
//       INTEREST         INTEREST CUR
//       FROM             -PAID CUR
// Both tools check balance assertions posting by posting, so the extra comes first and
// the principal's assertion is the balance after the whole payment.
// beancount: the same entries with `open` directives on the opening day, payees and
// narrations as strings, and instead of each assertion a `balance` directive dated the
// next day (beancount checks a balance at the start of its day).
// Amounts are whole cents with two decimals, the currency after the number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/booked_loan.h"

namespace morvale {

enum class JournalFormat { kLedger, kHledger, kBeancount };

std::string_view JournalFormatName(JournalFormat format);

struct JournalNames {
  std::string loan;
  std::string interest;
  std::string from;
  std::string opening;
  std::string payee;
  std::string currency;
};

// liabilities:mortgage, expenses:interest:mortgage, assets:checking,
// equity:opening-balances (beancount: Liabilities:Mortgage and so on), payee
// "Mortgage payment", currency USD.
JournalNames DefaultJournalNames(JournalFormat format);

// Why `name` cannot be an account of the format, or nothing. ledger/hledger: colon
// separated parts, none empty, no control character, tab, two spaces in a row, ';',
// leading or trailing space, and not in the brackets of a virtual posting; beancount:
// Assets, Liabilities, Equity, Income or Expenses, then one or more parts of a capital
// letter or digit followed by letters, digits and '-'.
std::optional<std::string> AccountNameFault(JournalFormat format, std::string_view name);
// The same for a payee: not empty, no control character; ledger/hledger also no ';'
// or '|' and no leading '!', '*' or '('; beancount no '"' or '\'.
std::optional<std::string> PayeeFault(JournalFormat format, std::string_view payee);
// And a currency: ledger/hledger letters only; beancount a capital letter, then up to
// 22 of capitals, digits, ' . _ -, ending in a capital or a digit.
std::optional<std::string> CurrencyFault(JournalFormat format, std::string_view currency);
// The first fault among the names, naming which of them (e.g. "--account-loan: ..."),
// or one account given two roles.
std::optional<std::string> JournalNamesFault(JournalFormat format, const JournalNames& names);

// The journal of the loan. The names must pass JournalNamesFault.
std::string JournalText(JournalFormat format, const JournalNames& names, const BookedLoan& loan);

}  // namespace morvale
