// The two identities of a schedule in exact cents: each end balance is the previous one
// less the month's principal, and the principal paid adds up to the loan.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace morvale::testing {

inline std::int64_t Cents(double money) { return std::llround(money * 100.0); }

// Checks `rows` (row 0 unused) of a loan of `loan_cents` until its balance is 0.
template <typename Rows>
void ExpectRepaidExactly(const Rows& rows, std::int64_t loan_cents, const char* which) {
  std::int64_t balance = loan_cents;
  std::int64_t principal = 0;
  for (std::size_t m = 1; m < rows.size() && balance > 0; ++m) {
    balance -= Cents(rows[m].principal);
    principal += Cents(rows[m].principal);
    ASSERT_EQ(Cents(rows[m].end_balance), balance) << which << " payment " << m;
  }
  EXPECT_EQ(balance, 0) << which << " " << loan_cents;
  EXPECT_EQ(principal, loan_cents) << which << " " << loan_cents;
}

}  // namespace morvale::testing
