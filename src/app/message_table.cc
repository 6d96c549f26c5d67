/*
 * Keeps the message texts in one array indexed by message number, with an empty entry 0 so that no
 * offset is needed.
 */
#include "app/message_table.h"

#include <cassert>

namespace morvale {

// Position is the number: inserting or moving a text renumbers those after it. The month limit,
// for example, must stay at index 16, which ComputePayment's refusal uses.
MessageTable::MessageTable()
    : texts_{"",
             "MORTGAGE AMOUNT MUST BE ENTERED",
             "INTEREST RATE MUST BE ENTERED",
             "YEARS OR MONTHS MUST BE ENTERED",
             "AMOUNT EXTRA PER MONTH MUST BE ENTERED",
             "FROM/TO DATE OVERLAPS PREVIOUS FROM/TO DATE",
             "AMOUNT EXTRA GREATER THAN PRINCIPAL",
             "ALREADY AT SCREEN 1",
             "AT MAXIMUM SCREEN NUMBER",
             "FROM DATE GREATER THAN TO DATE",
             "AMT=               RATE=        MTHS=     FROM MM/YY TO MM/YY",
             "FROM/DATE NOT WITHIN START DATE MM/DD AND END DATE MM/DD ",
             "AMOUNT EXTRA ENTERED WITHOUT A FROM DATE",
             "FROM OR TO DATE ENTERED WITHOUT AN AMOUNT",
             "START MONTH MUST BE ENTERED",
             "START YEAR MUST BE ENTERED",
             "IF YEARS ENTERED MONTHS MUST BE < 12",
             "LOAN NUMBER MUST BE ENTERED",
             "NO VALUES ENTERED",
             "DISPLAY BY MUST BE MUST BE ENTERED",
             std::string(24, ' ')} {}

const std::string& MessageTable::Text(int n) const {
  assert(n >= 1 && n <= kCount);
  return texts_[static_cast<size_t>(n)];
}

// Returns the stored string itself, so whatever a caller writes replaces that text for later
// readers of the same table.
std::string& MessageTable::Text(int n) {
  assert(n >= 1 && n <= kCount);
  return texts_[static_cast<size_t>(n)];
}

}  // namespace morvale
