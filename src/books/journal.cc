/*
 * Writes a booked loan as journal text and checks the names that go into it. The names are put
 * into the text without any escaping, so JournalNamesFault has to pass before JournalText is
 * called; it runs the separate checks in turn and stops at the first fault. Each check returns the
 * reason as text, or nothing when the name will do. The loan is a liability: what is owed is
 * written negative, principal and extra positive, and the postings of each entry add up to zero.
 * Both writers lay out their lines with Posting and take the amounts straight from the booked
 * payments.
 */
#include "books/journal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "export/formats.h"

namespace morvale {
namespace {

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the test for below 0x20;
  // without the cast the letters of UTF-8 names would count as control characters.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }

bool HasControl(std::string_view text) {
  for (char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 5> kBeancountRoots = {"Assets", "Liabilities", "Equity",
                                                             "Income", "Expenses"};

// Whether `text` is well-formed UTF-8: each lead byte followed by its continuation bytes.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    // How many continuation bytes the lead byte asks for, or -1 when no character can start with
    // it: 0x80 to 0xbf are continuation bytes themselves, 0xc0 and 0xc1 could only spell ASCII in
    // two bytes, and 0xf5 and up lie beyond U+10FFFF. So 0xc3 asks for one more and 0xe2 for two.
    const int more = lead < 0x80   ? 0
                     : lead < 0xc2 ? -1
                     : lead < 0xe0 ? 1
                     : lead < 0xf0 ? 2
                     : lead < 0xf5 ? 3
                                   : -1;
    // The length is tested before the loop reads on, so a character cut off at the end of the text
    // is refused, not read past. Here i already stands after the lead byte and is at most size(),
    // so the subtraction cannot wrap.
    if (more < 0 || text.size() - i < static_cast<std::size_t>(more)) return false;
    for (int k = 0; k < more; ++k) {
      if ((static_cast<unsigned char>(text[i++]) & 0xc0) != 0x80) return false;
    }
  }
  return true;
}

// Beancount takes any character beyond ASCII (in UTF-8) where it takes a letter.
bool IsBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

std::optional<std::string> BeancountAccountFault(std::string_view name) {
  if (!IsUtf8(name)) return std::string("not UTF-8 text");
  const std::size_t colon = name.find(':');
  // Without a colon this is the whole name, so a bare "Assets" passes the test of the root and is
  // refused afterwards for having no second part.
  const std::string_view root = name.substr(0, colon);
  bool known_root = false;
  for (std::string_view r : kBeancountRoots) known_root = known_root || r == root;
  if (!known_root) {
    return "a beancount account starts with Assets, Liabilities, Equity, Income or Expenses";
  }
  if (colon == std::string_view::npos)
    return "a beancount account needs a part after " + std::string(root) + ":";
  std::string_view rest = name.substr(colon + 1);
  // The end is tested only after the part has been checked, so a colon at the end leaves one more
  // part, an empty one, and is refused: "Assets:Bank:" gives "Bank" and then "".
  while (true) {
    const std::size_t next = rest.find(':');
    const std::string_view part = rest.substr(0, next);
    if (part.empty()) return std::string("an empty part between colons");
    if (!IsUpper(part.front()) && !IsDigit(part.front()) && !IsBeyondAscii(part.front())) {
      return "each part starts with a capital letter or a digit: '" + std::string(part) + "'";
    }
    // Goes over the first character again, which does no harm, as whatever may start a part may
    // also stand inside it. A '-' passes here but not in front.
    for (char c : part) {
      if (!IsLetter(c) && !IsDigit(c) && c != '-' && !IsBeyondAscii(c)) {
        return "only letters, digits and '-' in a part: '" + std::string(part) + "'";
      }
    }
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }
  return std::nullopt;
}

std::optional<std::string> PlainAccountFault(std::string_view name) {
  if (HasControl(name)) return std::string("no control characters or tabs");
  // front() and back() need a name that is not empty; AccountNameFault sees to that before it
  // calls this.
  if (name.front() == ' ' || name.back() == ' ') return std::string("no leading or trailing space");
  // Two spaces end an account name in a posting: the amount would start there.
  if (name.find("  ") != std::string_view::npos) return std::string("no two spaces in a row");
  if (name.find(';') != std::string_view::npos) return std::string("no ';' (it starts a comment)");
  if (name.front() == '(' || name.front() == '[') {
    return std::string("no '(' or '[' first (a virtual posting)");
  }
  // Three places where a part can be empty: before the first colon, after the last one, and
  // between two in a row.
  if (name.front() == ':' || name.back() == ':' || name.find("::") != std::string_view::npos) {
    return std::string("an empty part between colons");
  }
  return std::nullopt;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Amount(std::int64_t cents, const std::string& currency) {
  return MoneyText(CentsToMoney(cents)) + " " + currency;
}

// One posting line: the account, then the amount with its number ending in column 50
// (at least two spaces after the account), so that the decimal points line up.
std::string Posting(JournalFormat format, const std::string& account, const std::string& amount,
                    std::string_view tail = {}) {
  std::string line = format == JournalFormat::kBeancount ? "  " : "    ";
  line += account;
  // The position of the space is the width of the number, 7 for "-877.57 USD". It relies on Amount
  // putting a space before the currency.
  const std::size_t number = amount.find(' ');
  const std::size_t end = 50;
  // Columns are characters: the continuation bytes of UTF-8 take none.
  const auto continuation = static_cast<std::size_t>(std::ranges::count_if(
      account, [](char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }));
  const std::size_t used = line.size() - continuation + number;
  // Pads so that the number ends in column 50. In beancount "Assets:Checking" takes 2 + 15 columns
  // and "-877.57" takes 7, so used is 24 and 26 spaces go between. When used reaches 48 the column
  // is given up and two spaces stay, since a single space would not end the account name in ledger
  // and hledger.
  line += std::string(used + 2 < end ? end - used : 2, ' ');
  line += amount;
  line += tail;
  line += '\n';
  return line;
}

std::string Narration(const BookedPayment& payment, const BookedLoan& loan) {
  // The total counts the payments booked up to the payoff, so extras that shorten the loan lower
  // it below the term.
  return "payment " + std::to_string(payment.number) + " of " +
         std::to_string(loan.payments.size());
}

std::string PlainJournal(JournalFormat format, const JournalNames& names, const BookedLoan& loan) {
  const std::string& cur = names.currency;
  std::string out = "; " + std::string(JournalFormatName(format)) +
                    " journal of the loan, projected in cents by morvale\n\n";
  // Declared, so that the strict checks (hledger check --strict, ledger --pedantic) pass.
  for (const std::string* account : {&names.loan, &names.interest, &names.from, &names.opening}) {
    out += "account " + *account + "\n";
  }
  out += "commodity " + cur + "\n\n";
  out += IsoDay(loan.opened) + " " + names.payee + "  ; the loan\n";
  // The assertion equals the posting itself, as this is the first entry on the loan account.
  out += Posting(format, names.loan, Amount(-loan.loan, cur) + " = " + Amount(-loan.loan, cur));
  out += Posting(format, names.opening, Amount(loan.loan, cur));
  for (const BookedPayment& p : loan.payments) {
    out += "\n" + IsoDay(p.day) + " ! " + names.payee + "  ; " + Narration(p, loan) + "\n";
    if (p.extra != 0) out += Posting(format, names.loan, Amount(p.extra, cur), "  ; extra");
    // Written even when the principal is 0, because it carries the assertion; zero extra and
    // interest are left out without upsetting the sum. With 100000 owed, extra 50, principal 100
    // and interest 500, the loan account goes to -99950 and then to the asserted -99850, and 650
    // leaves the paying account.
    out += Posting(format, names.loan, Amount(p.principal, cur) + " = " + Amount(-p.balance, cur));
    if (p.interest != 0) out += Posting(format, names.interest, Amount(p.interest, cur));
    out += Posting(format, names.from, Amount(-p.Paid(), cur));
  }
  return out;
}

// Adds the quotes but escapes nothing: a '"' or '\' in the text has to be refused beforehand, as
// PayeeFault and CurrencyFault do.
std::string BeancountString(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string BeancountJournal(const JournalNames& names, const BookedLoan& loan) {
  const JournalFormat format = JournalFormat::kBeancount;
  const std::string& cur = names.currency;
  std::string out = "; beancount journal of the loan, projected in cents by morvale\n";
  out += "option \"operating_currency\" " + BeancountString(cur) + "\n\n";
  const std::string opened = IsoDay(loan.opened);
  for (const std::string* account : {&names.loan, &names.interest, &names.from, &names.opening}) {
    // Dated the day of the opening entry, because beancount refuses a posting to an account that
    // is not open yet. The currency after the account limits it to that one.
    out += opened + " open " + *account + " " + cur + "\n";
  }
  out += "\n" + opened + " * " + BeancountString(names.payee) + " \"the loan\"\n";
  out += Posting(format, names.loan, Amount(-loan.loan, cur));
  out += Posting(format, names.opening, Amount(loan.loan, cur));
  out += IsoDay(NextDay(loan.opened)) + " balance " + names.loan + "  " + Amount(-loan.loan, cur) +
         "\n";
  for (const BookedPayment& p : loan.payments) {
    out += "\n" + IsoDay(p.day) + " ! " + BeancountString(names.payee) + " " +
           BeancountString(Narration(p, loan)) + "\n";
    if (p.extra != 0) out += Posting(format, names.loan, Amount(p.extra, cur), "  ; extra");
    // Carries no assertion, unlike the plain journal; the balance directive after the entry does
    // that work. A payment on 2024-02-29 is checked on 2024-03-01.
    out += Posting(format, names.loan, Amount(p.principal, cur));
    if (p.interest != 0) out += Posting(format, names.interest, Amount(p.interest, cur));
    out += Posting(format, names.from, Amount(-p.Paid(), cur));
    out +=
        IsoDay(NextDay(p.day)) + " balance " + names.loan + "  " + Amount(-p.balance, cur) + "\n";
  }
  return out;
}

// These names also appear in the heading of the plain journal and in the messages of
// JournalNamesFault.
constexpr EnumName<JournalFormat> kFormatNames[] = {
    {JournalFormat::kLedger, "ledger"},
    {JournalFormat::kHledger, "hledger"},
    {JournalFormat::kBeancount, "beancount"},
};

}  // namespace

std::string_view JournalFormatName(JournalFormat format) { return NameIn(kFormatNames, format); }

// The values are matched to the fields of JournalNames by position alone: loan, interest, from,
// opening, payee, currency. All are strings, so a changed order would still compile and put names
// in the wrong roles.
JournalNames DefaultJournalNames(JournalFormat format) {
  if (format == JournalFormat::kBeancount) {
    return {"Liabilities:Mortgage",    "Expenses:Interest:Mortgage", "Assets:Checking",
            "Equity:Opening-Balances", "Mortgage payment",           "USD"};
  }
  return {"liabilities:mortgage",    "expenses:interest:mortgage", "assets:checking",
          "equity:opening-balances", "Mortgage payment",           "USD"};
}

std::optional<std::string> AccountNameFault(JournalFormat format, std::string_view name) {
  // Has to come first, since the checks below look at the first and last character.
  if (name.empty()) return std::string("an account name cannot be empty");
  if (format == JournalFormat::kBeancount) return BeancountAccountFault(name);
  return PlainAccountFault(name);
}

std::optional<std::string> PayeeFault(JournalFormat format, std::string_view payee) {
  if (payee.empty()) return std::string("a payee cannot be empty");
  if (HasControl(payee)) return std::string("no control characters or tabs");
  if (format == JournalFormat::kBeancount) {
    // The payee stands inside a quoted string, where a '"' would end it early and a '\' would
    // start an escape.
    if (payee.find_first_of("\"\\") != std::string_view::npos) {
      return std::string("no '\"' or '\\' in a beancount string");
    }
    return std::nullopt;
  }
  if (payee.find(';') != std::string_view::npos) return std::string("no ';' (it starts a comment)");
  if (payee.find('|') != std::string_view::npos) {
    return std::string("no '|' (it separates payee and note)");
  }
  // The opening entry puts the payee right after the date, where these characters would be read as
  // a mark of the entry and not as part of the name.
  if (payee.front() == '!' || payee.front() == '*' || payee.front() == '(') {
    return std::string("no '!', '*' or '(' first (a status or a code)");
  }
  if (payee.front() == ' ' || payee.back() == ' ')
    return std::string("no leading or trailing space");
  return std::nullopt;
}

std::optional<std::string> CurrencyFault(JournalFormat format, std::string_view currency) {
  if (currency.empty()) return std::string("a currency cannot be empty");
  if (format != JournalFormat::kBeancount) {
    for (char c : currency) {
      // The currency is written without quotes after the number, and ledger and hledger want
      // quotes around a commodity symbol that holds digits or signs.
      if (!IsLetter(c)) return std::string("letters only (A to Z)");
    }
    return std::nullopt;
  }
  const auto inner = [](char c) {
    return IsUpper(c) || IsDigit(c) || c == '\'' || c == '.' || c == '_' || c == '-';
  };
  if (currency.size() > 24) return std::string("at most 24 characters");
  if (!IsUpper(currency.front())) return std::string("a beancount currency starts with A to Z");
  // A single capital is both first and last character and has already passed, so only longer names
  // are tested here.
  if (currency.size() > 1 && !IsUpper(currency.back()) && !IsDigit(currency.back())) {
    return std::string("a beancount currency ends with A to Z or a digit");
  }
  for (char c : currency) {
    if (!inner(c)) return std::string("capitals, digits and ' . _ - only");
  }
  return std::nullopt;
}

std::optional<std::string> JournalNamesFault(JournalFormat format, const JournalNames& names) {
  // The middle of each message, so that one reads: --currency: 'US1' is no currency for hledger:
  // letters only (A to Z).
  const std::string grammar = " for " + std::string(JournalFormatName(format)) + ": ";
  // The opening's account must stay last, because the test for doubled accounts below knows it by
  // that position.
  const std::pair<std::string_view, const std::string*> accounts[] = {
      {"--account-loan", &names.loan},
      {"--account-interest", &names.interest},
      {"--account-from", &names.from},
      {"opening's equity", &names.opening}};
  for (const auto& [option, name] : accounts) {
    if (auto fault = AccountNameFault(format, *name)) {
      return std::string(option) + ": " + Quoted(*name) + " is no account name" + grammar + *fault;
    }
  }
  // One account in two roles would post a payment against itself (and open twice).
  for (std::size_t i = 1; i < std::size(accounts); ++i) {
    // Compares each pair once, byte by byte, so names that differ only in case count as two
    // accounts. If the paying account equals the loan's, i is 2 and j is 0, and --account-from is
    // reported as already the --account-loan account.
    for (std::size_t j = 0; j < i; ++j) {
      if (*accounts[i].second != *accounts[j].second) continue;
      // The opening's equity account is no option: the option is the one to change.
      const bool opening = i + 1 == std::size(accounts);
      const auto& [option, name] = opening ? accounts[j] : accounts[i];
      const std::string_view other = opening ? accounts[i].first : accounts[j].first;
      return std::string(option) + ": " + Quoted(*name) + " is already the " + std::string(other) +
             " account";
    }
  }
  if (auto fault = PayeeFault(format, names.payee)) {
    return "--payee: " + Quoted(names.payee) + " is no payee" + grammar + *fault;
  }
  if (auto fault = CurrencyFault(format, names.currency)) {
    return "--currency: " + Quoted(names.currency) + " is no currency" + grammar + *fault;
  }
  return std::nullopt;
}

std::string JournalText(JournalFormat format, const JournalNames& names, const BookedLoan& loan) {
  if (format == JournalFormat::kBeancount) return BeancountJournal(names, loan);
  // Serves both ledger and hledger, whose journals differ only in the name in the heading.
  return PlainJournal(format, names, loan);
}

}  // namespace morvale
